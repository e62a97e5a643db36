/*
 * Mirrors each end-window call in its own fields before passing it to the HUD window, so the kept
 * state is right even without a HUD. Setup comes first, since it finds the window.
 */
#include "game/modes/end_window_call.h"

#include "engine/core/app.h"
#include "game/common/my_set_active_recursively.h"
#include "game/hud/main_gui.h"

namespace pw {

void EndWindowCall::Setup(App& app) {
    (void)app;
    MainGui* gui = MainGui::Instance();
    window_ = gui ? gui->gameEnd_window : Ref<GameEndWindow>();
    Hide();
}

void EndWindowCall::Hide() {
    shown_ = false;
    if (window_) MySetActiveRecursively(&window_->GetGameObject(), false);
}

void EndWindowCall::UpdatePanel(const std::string& title, const std::string& content) {
    // Only the opening call resets marker and buttons; a later update keeps them. IsHighScore and
    // SetupButtons therefore belong after UpdatePanel.
    if (!shown_) {
        shown_ = true;
        highScore_ = false;
        buttons_ = -1;
    }
    title_ = title;
    content_ = content;
    if (window_) window_->UpdatePanel(title, content);
    Log::Info("End window: \"" + title + "\"");
}

void EndWindowCall::IsHighScore() {
    highScore_ = true;
    if (window_) window_->IsHighScore();
}

void EndWindowCall::SetupButtons(int st) {
    if (st != 0 && st != 1) return;
    buttons_ = st;
    if (window_) window_->SetupButtons(st);
    Log::Info(st == 1 ? "End window: NEXT, RETRY, MENU" : "End window: RETRY, MENU");
}

}  // namespace pw
