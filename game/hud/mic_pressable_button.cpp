/*
 * Turns the release of a finger into a delayed toggle: the message handler starts a coroutine,
 * which holds the pressed face, puts the normal one back and only then flips the state.
 */
#include "game/hud/mic_pressable_button.h"

#include "game/hud/instrument_helpers.h"

namespace pw {

void MicPressableButton::Reflect(TypeBuilder<MicPressableButton>& t) {
    PW_FIELD(t, guiController);
    PW_FIELD(t, regular);
    PW_FIELD(t, pressed);
    PW_FIELD(t, on_icon);
    PW_FIELD(t, off_icon);
    PW_FIELD(t, mesh_);
    PW_FIELD(t, icon_mesh);
    PW_FIELD(t, status);
    PW_MESSAGE(t, FingerEnd);
}

void MicPressableButton::FingerEnd() {
    if (check_) return;
    StartCoroutine(PressCR());
}

Routine MicPressableButton::PressCR() {
    App& app = GetApp();
    // Set ahead of the wait loop, so that a FingerEnd arriving during it cannot start a second
    // routine that would flip the state straight back.
    check_ = true;
    press_time_ = app.GetTime().realtimeSinceStartup;
    ShowLook(mesh_.Get(), pressed.Get());
    while (app.GetTime().realtimeSinceStartup - press_time_ < 0.15) co_await NextFrame();
    ShowLook(mesh_.Get(), regular.Get());
    UpdateButton();
    check_ = false;
}

void MicPressableButton::UpdateButton() {
    // Flipped before the icon and the message, so both carry the new state: from false, the first
    // press sends true.
    status = !status;
    ShowLook(icon_mesh.Get(), status ? on_icon.Get() : off_icon.Get());
    if (guiController) guiController->SendMessage("HandleMic", status);
}

}  // namespace pw
