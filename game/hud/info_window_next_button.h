// InfoWindowNextButton: the next button of the lesson window. "FingerEnd", the pointer's release
// and a VR click each call the window's MyNext; its one-second cool-down keeps a tap to one
// "NextInfo".
#pragma once

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"
#include "game/common/i_vr_button.h"
#include "game/hud/info_window.h"

namespace pw {

class InfoWindowNextButton final : public Behaviour, public IVRButton {
public:
    Ref<InfoWindow> infoWindow;

    static void Reflect(TypeBuilder<InfoWindowNextButton>& t) {
        PW_FIELD(t, infoWindow);
        PW_MESSAGE(t, FingerEnd);
    }

    void FingerEnd() {
        if (auto* w = infoWindow.Get()) w->MyNext();
    }
    void OnPointerUp() override { FingerEnd(); }
    void OnVrInput() override { FingerEnd(); }
};

}  // namespace pw
