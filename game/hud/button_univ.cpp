/*
 * Funnels the triggers into Press, which starts PressCR as a coroutine. The effect comes after the
 * pressed face has been shown, and is chosen only then from isAction, isManaged and isBoth. check_
 * is the lock between the two: set as the routine begins, cleared as its last step, and also
 * cleared by OnEnable.
 */
#include "game/hud/button_univ.h"

#include "engine/core/app.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "game/hud/gui_audio_controller.h"
#include "game/hud/gui_controller.h"

namespace pw {

void Button_univ::Reflect(TypeBuilder<Button_univ>& t) {
    PW_FIELD(t, this_id);
    PW_FIELD(t, send_id);
    PW_FIELD(t, isAction);
    PW_FIELD(t, isBoth);
    PW_FIELD(t, isManaged);
    PW_FIELD(t, script_obj_name);
    PW_FIELD(t, functionToCall);
    PW_FIELD(t, script_obj);
    PW_FIELD(t, window_id);
    PW_FIELD(t, action_id);
    PW_FIELD(t, sound_id);
    PW_FIELD(t, close_window);
    PW_FIELD(t, close_window_id);
    PW_FIELD(t, mesh_);
    PW_FIELD(t, regular);
    PW_FIELD(t, pressed);
    PW_MESSAGE(t, FingerEnd);
}

void Button_univ::OnEnable() {
    check_ = false;  // a press cut short by hiding the button does not lock it
    // The lookup by name fills only an empty reference, so an object bound earlier through Setup
    // is kept.
    if (isManaged && !script_obj && !script_obj_name.empty()) script_obj = GetApp().Find(script_obj_name);
}

void Button_univ::FingerEnd() { Press(); }

void Button_univ::OnPointerUp() { Press(); }

void Button_univ::Press() {
    if (check_) return;
    StartCoroutine(PressCR());
}

void Button_univ::ShowFace(Mesh* m) {
    if (!mesh_ || !m) return;
    mesh_->SetSharedMesh(m);
}

Routine Button_univ::PressCR() {
    App& app = GetApp();
    check_ = true;
    press_time_ = app.GetTime().realtimeSinceStartup;
    ShowFace(pressed.Get());
    if (auto* clicks = app.Instances().Get<Gui_Audio_Controller>().Get()) clicks->PlaySound(sound_id);
    while (app.GetTime().realtimeSinceStartup - press_time_ < 0.15) co_await NextFrame();
    ShowFace(regular.Get());
    GuiController* gui = GuiController::Instance();
    if (!isAction) {
        // Here the window moves before the action runs; in the unmanaged action branch below, the
        // action comes first.
        if (gui) gui->MoveWindow(window_id, close_window, close_window_id);
        if (isBoth && gui) gui->GuiAction(action_id);
    } else if (isManaged) {
        if (script_obj) {
            if (send_id) script_obj->SendMessage(MessageId(std::string_view(functionToCall)), this_id);
            else script_obj->SendMessage(MessageId(std::string_view(functionToCall)));
        }
    } else {
        if (gui) gui->GuiAction(action_id);
        if (isBoth && gui) gui->MoveWindow(window_id, close_window, close_window_id);
    }
    // Counts finished presses, including those that found no GuiController or script_obj to act
    // on.
    ++pressesDone_;
    // Released after the effect, so a trigger raised while the effect runs is dropped too, unless
    // re-enabling the button has cleared the lock.
    check_ = false;
}

}  // namespace pw
