// EndWindowCall: how a mode fills the end-of-run window: title and content (UpdatePanel, which
// opens a hidden window with its marker and buttons hidden), the high-score marker (IsHighScore)
// and the buttons (SetupButtons: 1 NEXT, RETRY and MENU; 0 RETRY and MENU only; other values
// change nothing). The window is the HUD's end window (MainGui.gameEnd_window): each call goes on
// to it, and what it was asked to show is kept here too, for the log and the tests. The NEXT
// button sends "Next" to the mode root.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "game/hud/game_end_window.h"

namespace pw {

class App;

class EndWindowCall {
public:
    // Finds the scene's end window and hides it (the mode's HUD set-up).
    void Setup(App& app);
    void UpdatePanel(const std::string& title, const std::string& content);
    void IsHighScore();
    void SetupButtons(int st);
    void Hide();

    bool Shown() const { return shown_; }
    const std::string& Title() const { return title_; }
    const std::string& Content() const { return content_; }
    bool HighScoreShown() const { return highScore_; }
    // -1 until SetupButtons has set them, else 1 (NEXT, RETRY, MENU) or 0 (RETRY, MENU).
    int Buttons() const { return buttons_; }

private:
    Ref<GameEndWindow> window_;
    bool shown_ = false;
    std::string title_, content_;
    bool highScore_ = false;
    int buttons_ = -1;
};

}  // namespace pw
