#include "game/hud/options_menu_show_hide.h"

#include "engine/input/input.h"
#include "game/hud/options_menu.h"

namespace pw {

void OptionsMenuShowHide::Reflect(TypeBuilder<OptionsMenuShowHide>& t) {
    PW_FIELD(t, cont);
    PW_MESSAGE(t, FingerBegin);
}

void OptionsMenuShowHide::FingerBegin(Touch) {
    if (cont) cont->ShowHide();
}

void OptionsMenuShowHide::OnPointerUp() {
    // A lifted finger is a pointer release too, but its touch has already toggled at its begin.
    for (int i = 0; i < Input::TouchCount(); ++i) {
        TouchPhase phase = Input::GetTouch(i).phase;
        if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) return;
    }
    if (cont) cont->ShowHide();
}

}  // namespace pw
