#include "game/hud/pro_inverted_button.h"

#include "engine/core/app.h"
#include "game/controls/input_controller.h"
#include "game/hud/instrument_helpers.h"

namespace pw {

void ProInvertedButton::Reflect(TypeBuilder<ProInvertedButton>& t) {
    PW_FIELD(t, inputController);
    PW_FIELD(t, meshes);
    PW_FIELD(t, thisMesh);
    PW_FIELD(t, pressed);
    PW_MESSAGE(t, FingerEnd);
}

void ProInvertedButton::FingerEnd() {
    pressed = !pressed;
    // The HUD template cannot name the scene's input controller: take the scene's one.
    if (!inputController) inputController = GetApp().Instances().Get<InputController>();
    if (inputController) inputController->pro_inverted_button = pressed;
    ShowLook(thisMesh.Get(), meshes, pressed ? 1 : 0);
}

}  // namespace pw
