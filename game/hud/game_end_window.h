// GameEndWindow: the end-of-run window: a word-wrapped title and content, the high-score marker and
// the NEXT, RETRY and MENU buttons (GameEndButton, GameEndButton_retry, GameEndButton_Menu).
//
// How the game modes fill it at the end of a run, in this order:
//   UpdatePanel(title, content)   opens the window (texts only: no buttons, no marker) and asks the
//                                 ad service for an interstitial once per opening; a call while the
//                                 window is open only changes the texts
//   ButtonCheck(text)             optional: shows NEXT (its label always reads "NEXT")
//   IsHighScore()                 optional: shows the high-score marker
//   SetupButtons(st)              1: NEXT, RETRY and MENU; 0: RETRY and MENU, with MENU standing
//                                 where NEXT stands and NEXT hidden; anything else: no change.
//                                 Pass 1 only after a success where a next track exists.
// NEXT sends "Next" to the mode's root object; RETRY is MainGui::Retry, MENU MainGui::LoadMenu.
//
// Guarantees: once a way out of the scene has begun (a reload, the return to the menu, a fast
// restart that is still running) NEXT, RETRY and MENU are ignored, with one info line each, so a
// scene is never asked to load twice. Everything works while paused (the buttons use real time).
// Not here: the VR end window (the VR switch is off) and the objective arrow, which the window
// does not hide yet (the arrow is not built).
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class TextMesh;

class GameEndWindow final : public Behaviour {
public:
    // ---- scene data ----
    Ref<TextMesh> button_txt;          // NEXT's label; its object is the NEXT button
    Ref<GameObject> button_retry, button_menu;
    Ref<GameObject> highscore_txt;
    Ref<TextMesh> title, content;
    int line_length = 40;              // characters
    int title_length = 30;
    Ref<GameObject> vrMenu;            // the VR end window (only with the VR switch on)

    static void Reflect(TypeBuilder<GameEndWindow>& t);

    void Start() override;

    void UpdatePanel(const std::string& title_, const std::string& content_);
    void SetupButtons(int st);
    void ButtonCheck(const std::string& txt);
    void IsHighScore();
    // NEXT, MENU and RETRY, as their buttons call them.
    void ButtonPress();
    void MenuButtonPress();
    void RetryButtonPres();

    // The texts last shown (after wrapping), and how many times the window opened.
    const std::string& TitleShown() const { return title_t_; }
    const std::string& ContentShown() const { return content_t_; }
    int Openings() const { return openings_; }

private:
    Routine RetryCR();
    GameObject* NextButton() const;

    Ref<Component> sceneController_;   // the hub on "SceneController", taken at scene start
    std::string title_t_, content_t_;
    std::string cnt_, ttl_;            // the last texts that needed wrapping, before wrapping
    int openings_ = 0;
};

}  // namespace pw
