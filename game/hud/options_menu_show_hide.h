// OptionsMenuShowHide: the key of the options menu: a touch on it (the touch dispatcher's
// "FingerBegin") or the mouse released over its collider shows or hides the menu; the release
// of a finger, which the input also reports as a pointer release, does not toggle it again.
#pragma once

#include "engine/core/component.h"
#include "engine/input/touch.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class OptionsMenu;

class OptionsMenuShowHide final : public Behaviour {
public:
    Ref<OptionsMenu> cont;

    static void Reflect(TypeBuilder<OptionsMenuShowHide>& t);

    void FingerBegin(Touch evt);
    void OnPointerUp() override;
};

}  // namespace pw
