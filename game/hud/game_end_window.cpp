/*
 * Opens and fills the end window and passes its buttons on: NEXT as a message to the mode's root
 * object, RETRY and MENU to MainGui. The window's own active flag tells an opening from a mere
 * change of text, so buttons and marker shown after the opening survive later UpdatePanel calls.
 * Each button handler asks Leaving before it acts.
 */
#include "game/hud/game_end_window.h"

#include "engine/core/app.h"
#include "engine/render/text_mesh.h"
#include "game/common/my_set_active_recursively.h"
#include "game/common/scene_hub.h"
#include "game/hud/hud_scene.h"
#include "game/hud/main_gui.h"
#include "game/hud/window_helpers.h"
#include "game/services/ad_controller.h"

namespace pw {

void GameEndWindow::Reflect(TypeBuilder<GameEndWindow>& t) {
    PW_FIELD(t, button_txt);
    PW_FIELD(t, button_retry);
    PW_FIELD(t, button_menu);
    PW_FIELD(t, highscore_txt);
    PW_FIELD(t, title);
    PW_FIELD(t, content);
    PW_FIELD(t, line_length);
    PW_FIELD(t, title_length);
    PW_FIELD(t, vrMenu);
    PW_MESSAGE(t, ButtonPress);
    PW_MESSAGE(t, MenuButtonPress);
    PW_MESSAGE(t, RetryButtonPres);
    PW_MESSAGE(t, IsHighScore);
}

// Looked up once here; ButtonPress searches again if this found nothing.
void GameEndWindow::Start() { sceneController_ = FindSceneHubComponent<IHudScene>(GetApp()); }

GameObject* GameEndWindow::NextButton() const { return button_txt ? &button_txt->GetGameObject() : nullptr; }

void GameEndWindow::UpdatePanel(const std::string& title_, const std::string& content_) {
    GameObject& self = GetGameObject();
    // Tests the object's own flag, not the hierarchy: a window switched on under a hidden parent
    // already counts as open.
    if (!self.ActiveSelf()) {
        // The whole tree goes on first and the optional parts off after it; in the other order the
        // recursive switch would show them again.
        MySetActiveRecursively(&self, true);
        MySetActiveRecursively(highscore_txt.Get(), false);
        MySetActiveRecursively(NextButton(), false);
        MySetActiveRecursively(button_retry.Get(), false);
        MySetActiveRecursively(button_menu.Get(), false);
        ++openings_;
        // Not forced: the ad service decides whether one is due.
        if (AdController* ads = AdController::Instance()) ads->ShowInterstitialAd(false);
    }
    title_t_ = FitText(title_, title_length, ttl_);
    content_t_ = FitText(content_, line_length, cnt_);
    if (title) title->text = title_t_;
    if (content) content->text = content_t_;
}

void GameEndWindow::SetupButtons(int st) {
    if (st != 0 && st != 1) return;
    MySetActiveRecursively(button_retry.Get(), true);
    MySetActiveRecursively(button_menu.Get(), true);
    GameObject* next = NextButton();
    if (st == 1) {
        if (button_txt) button_txt->text = "NEXT";
        MySetActiveRecursively(next, true);
        return;
    }
    // The position is copied rather than offset, so repeated calls with 0 leave MENU in the same
    // place.
    if (next && button_menu) button_menu->GetTransform().SetPosition(next->GetTransform().Position());
    MySetActiveRecursively(next, false);
}

void GameEndWindow::ButtonCheck(const std::string&) {
    if (!button_txt) return;
    button_txt->text = "NEXT";
    MySetActiveRecursively(NextButton(), true);
}

void GameEndWindow::IsHighScore() { MySetActiveRecursively(highscore_txt.Get(), true); }

namespace {
// True (with one info line) when a way out of the scene has begun: the window then stays quiet.
bool Leaving(const char* what) {
    MainGui* gui = MainGui::Instance();
    // Without a MainGui nothing counts as leaving, and the press goes on.
    if (!gui || !gui->Leaving()) return false;
    Log::Info(std::string("GameEndWindow: ") + what + " ignored: the scene is already restarting or closing");
    return true;
}
}  // namespace

void GameEndWindow::ButtonPress() {
    if (Leaving("NEXT")) return;
    // The hub is stored as a plain Component, so it is cast back to the interface; a null
    // reference or failed cast leads to a fresh search. With no hub or no mode root, NEXT has no
    // effect.
    auto* hub = dynamic_cast<IHudScene*>(sceneController_.Get());
    if (!hub) hub = FindSceneHub<IHudScene>(GetApp());
    if (GameObject* root = hub ? hub->GameModeRoot() : nullptr) root->SendMessage("Next");
}

void GameEndWindow::MenuButtonPress() {
    if (Leaving("MENU")) return;
    if (MainGui* gui = MainGui::Instance()) gui->LoadMenu();
}

void GameEndWindow::RetryButtonPres() {
    if (Leaving("RETRY")) return;
    // The coroutine is used only while the window is active in the hierarchy; otherwise MainGui is
    // called directly, so a hidden window can still retry.
    if (GetGameObject().ActiveInHierarchy()) StartCoroutine(RetryCR());
    else if (MainGui* gui = MainGui::Instance()) gui->Retry();
}

Routine GameEndWindow::RetryCR() {
    // Called before the wait, so hiding the window during that frame cannot cancel the retry.
    if (MainGui* gui = MainGui::Instance()) gui->Retry();
    co_await NextFrame();
}

}  // namespace pw
