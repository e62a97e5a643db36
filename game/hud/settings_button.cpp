/*
 * Turns a touch message or a pointer release into one timed press: both go through Press, which
 * starts PressCR unless check says a press is still showing.
 */
#include "game/hud/settings_button.h"

#include "engine/core/app.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "game/hud/gui_audio_controller.h"
#include "game/hud/settings_controller.h"

namespace pw {

void Settings_button::Reflect(TypeBuilder<Settings_button>& t) {
    PW_FIELD(t, button_id);
    PW_FIELD(t, sound_id);
    PW_FIELD(t, settingsController);
    PW_FIELD(t, clickSound);
    PW_FIELD(t, button_mesh);
    PW_FIELD(t, buttonPressed);
    PW_FIELD(t, buttonRegular);
    PW_MESSAGE(t, FingerEnd);
}

// A press cut short by hiding the window (its routine stops) does not lock the button.
void Settings_button::OnEnable() { check = false; }

void Settings_button::FingerEnd() { Press(); }

void Settings_button::OnPointerUp() { Press(); }

void Settings_button::Press() {
    if (check) return;
    StartCoroutine(PressCR());
}

void Settings_button::ShowMesh(Mesh* m) {
    // With no mesh assigned for a state the button keeps its present look.
    if (!button_mesh || !m) return;
    button_mesh->SetSharedMesh(m);
}

Routine Settings_button::PressCR() {
    App& app = GetApp();
    // A press starting at 10.00 s ends on the first frame at or after 10.15 s.
    press_time = app.GetTime().realtimeSinceStartup;
    check = true;
    ShowMesh(buttonPressed.Get());
    if (auto* clicks = app.Instances().Get<Gui_Audio_Controller>().Get()) clicks->PlaySound(sound_id);
    ++pressesDone_;
    // The action runs before the wait, so hiding the window during the press does not lose it.
    if (settingsController) settingsController->ButtonPress(button_id);
    while (app.GetTime().realtimeSinceStartup < press_time + 0.15) co_await NextFrame();
    ShowMesh(buttonRegular.Get());
    check = false;
}

}  // namespace pw
