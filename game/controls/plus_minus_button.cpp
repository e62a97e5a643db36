#include "game/controls/plus_minus_button.h"

#include "engine/core/app.h"
#include "game/controls/plus_minus_controller.h"

namespace pw {

void PlusMinusButton::Reflect(TypeBuilder<PlusMinusButton>& t) {
    t.Field("thisController", &PlusMinusButton::thisController);
    t.Field("isPlus", &PlusMinusButton::isPlus);
    t.Field("update_time", &PlusMinusButton::update_time);
    t.Message("FingerBegin", &PlusMinusButton::FingerBegin);
    t.Message("FingerStatic", &PlusMinusButton::FingerStatic);
    t.Message("FingerEnd", &PlusMinusButton::FingerEnd);
}

void PlusMinusButton::Start() { mod = isPlus ? 1.0f : -1.0f; }

void PlusMinusButton::RepeatCheck() {
    float now = float(GetApp().GetTime().time);
    if (now > next_update_time) {
        next_update_time = now + update_time;
        if (thisController) thisController->ButtonPress(mod);
    }
}

void PlusMinusButton::FingerBegin() {
    pressed = true;
    RepeatCheck();
}

void PlusMinusButton::FingerStatic() {
    if (pressed) RepeatCheck();
}

void PlusMinusButton::FingerEnd() { pressed = false; }

void PlusMinusButton::OnPointerDown() {
    if (!mouseCheck) {
        FingerBegin();
        mouseCheck = true;
    } else if (pressed) {
        RepeatCheck();
    }
}

void PlusMinusButton::OnPointerUp() {
    FingerEnd();
    mouseCheck = false;
}

}  // namespace pw
