// ImportantInfoWindow: the notice window of the menu, as far as the menu's start needs it: Display
// switches its object on and shows the text in `message_disp`. Its buttons come with the other
// menu windows.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"
#include "engine/render/text_mesh.h"

namespace pw {

class ImportantInfoWindow final : public Behaviour {
public:
    Ref<TextMesh> message_disp;

    static void Reflect(TypeBuilder<ImportantInfoWindow>& t) { PW_FIELD(t, message_disp); }
    void Display(const std::string& txt) {
        GetGameObject().SetActive(true);
        if (message_disp) message_disp->text = txt;
    }
};

}  // namespace pw
