/*
 * Drives the end-of-run window of the shipped HUD from opening to leaving. EndRig starts the HUD,
 * plants a ModeProbe on the game mode's root to count NEXT, and pauses; the tests then call
 * UpdatePanel to open the window, SetupButtons to choose its buttons, and tap them by name.
 * Results are read from object visibility, the probe, log lines and analytics events. That order
 * matters, because an opening hides the buttons and the high score marker left from before.
 */
#include "game/hud/game_end_window.h"

#include <gtest/gtest.h>

#include "engine/input/input_system.h"
#include "engine/render/text_mesh.h"
#include "game/hud/game_end_button.h"
#include "game/services/ad_controller.h"
#include "hud_rig.h"

namespace pw {
namespace {

// The shipped end window at the end of a run: the game paused through the window manager, as the
// modes do, so taps are cast from the window camera.
struct EndRig : HudRig {
    GameEndWindow* end = nullptr;
    Ref<ModeProbe> mode;  // goes with the scene on a reload
    InputSystem* input = nullptr;

    // Call this first and assert on it: the pointers stay null until it has run, and it returns
    // false when the scene lacks a piece the tests rely on.
    bool Ready() {
        if (!Started()) return false;
        end = gui->gameEnd_window.Get();
        input = app->GetSystem<InputSystem>();
        if (!end || !sc->actual_gameMode_root || !input) return false;
        mode = &sc->actual_gameMode_root->AddComponent<ModeProbe>();
        windows->PauseGame();
        return true;
    }
    // NEXT is reached through its label: the object carrying button_txt is the one that gets shown
    // and hidden.
    GameObject* Next() const { return &end->button_txt->GetGameObject(); }
    // An empty or destroyed reference counts as not shown, and so does an active button inside a
    // hidden window, since the parents are looked at too.
    bool Shown(const Ref<GameObject>& o) const { return o && o->ActiveInHierarchy(); }
    // A tap through the touch input (a touch begin and end on the object, where its camera shows it).
    void Tap(const char* name) {
        input->Tap(name);
        app->RunFrames(3);
    }
};

TEST(GameEndWindow, TheShippedHudHoldsTheEndInfoAndLessonWindowsHidden) {
    HudRig r;
    ASSERT_TRUE(r.Load());
    EXPECT_EQ(r.app->ErrorCount(), 0) << "the windows' content loads cleanly";
    ASSERT_TRUE(r.gui->gameEnd_window && r.gui->inGameInfo && r.gui->infoWindow);
    EXPECT_EQ(r.gui->gameEnd_window->GetGameObject().name, "EndWindow");
    // ActiveSelf reads each window's own flag, so a window that is hidden merely by an inactive
    // parent would fail here.
    EXPECT_FALSE(r.gui->gameEnd_window->GetGameObject().ActiveSelf());
    EXPECT_FALSE(r.gui->inGameInfo->GetGameObject().ActiveSelf());
    EXPECT_FALSE(r.gui->infoWindow->GetGameObject().ActiveSelf());
}

TEST(GameEndWindow, OpeningShowsOnlyTheTextsAndRequestsOneAdARefillRequestsNone) {
    EndRig r;
    ASSERT_TRUE(r.Ready());
    r.app->Spawn<AdController>("AdController");
    auto* end = r.end;
    end->IsHighScore();  // left over from nothing: an opening hides it
    end->UpdatePanel("CRASHED", "The plane hit the ground at a speed far too high for its landing gear to take.");
    EXPECT_TRUE(end->GetGameObject().ActiveSelf());
    EXPECT_FALSE(r.Shown(end->highscore_txt));
    EXPECT_FALSE(r.Next()->ActiveSelf());
    EXPECT_FALSE(r.Shown(end->button_retry));
    EXPECT_FALSE(r.Shown(end->button_menu));
    EXPECT_EQ(r.app->LogCount("ShowInterstitialAd: "), 1);
    EXPECT_EQ(end->Openings(), 1);
    EXPECT_EQ(end->title->text, "CRASHED");
    EXPECT_NE(end->content->text.find('\n'), std::string::npos) << "a long content is wrapped";
    EXPECT_EQ(end->content->text, end->ContentShown());

    end->UpdatePanel("LANDED", "");
    EXPECT_EQ(end->title->text, "LANDED");
    EXPECT_EQ(end->content->text, "");
    EXPECT_EQ(r.app->LogCount("ShowInterstitialAd: "), 1) << "a refill of the open window asks for no ad";

    // Whether a call is an opening or a refill depends on the window being active beforehand, so
    // hiding it is enough to make the next UpdatePanel ask for an ad.
    end->GetGameObject().SetActive(false);  // as a retry that keeps the scene hides it
    end->UpdatePanel("CRASHED", "");
    EXPECT_EQ(r.app->LogCount("ShowInterstitialAd: "), 2) << "opening afresh asks again";
}

TEST(GameEndWindow, OpensWithoutAnAdService) {
    EndRig r;
    ASSERT_TRUE(r.Ready());
    // Makes sure the scene brings no ad service of its own, or the calls below would not exercise
    // the absent case.
    ASSERT_EQ(AdController::Instance(), nullptr);
    r.end->UpdatePanel("CRASHED", "");
    r.end->SetupButtons(0);
    EXPECT_TRUE(r.end->GetGameObject().ActiveSelf());
    EXPECT_EQ(r.app->LogCount("ShowInterstitialAd"), 0);
}

TEST(GameEndWindow, LayoutsOfSetupButtonsAndButtonCheck) {
    // buttonCheck and st are the inputs; the four flags after them say which buttons must be
    // visible and whether MENU has moved into NEXT's place.
    struct Case {
        const char* what;
        bool buttonCheck;
        int st;
        bool next, retry, menu, menuAtNext;
    } cases[] = {
        {"after a success with a next track", false, 1, true, true, true, false},
        {"otherwise", false, 0, false, true, true, true},
        {"ButtonCheck then 0 hides NEXT again", true, 0, false, true, true, true},
        {"ButtonCheck alone", true, 7, true, false, false, false},
        {"another value changes nothing", false, 2, false, false, false, false},
        {"nor does a negative one", false, -1, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EndRig r;
        ASSERT_TRUE(r.Ready());
        // Both places are noted before any call, because SetupButtons(0) moves MENU to where NEXT
        // was.
        Vector3 nextAt = r.Next()->GetTransform().Position();
        Vector3 menuAt = r.end->button_menu->GetTransform().Position();
        r.end->UpdatePanel("TRACK COMPLETE", "");
        // A marker text, so that finding "NEXT" later proves the label was written during this
        // case.
        r.end->button_txt->text = "?";
        if (c.buttonCheck) r.end->ButtonCheck("GO ON");
        r.end->SetupButtons(c.st);
        EXPECT_EQ(r.Next()->ActiveSelf(), c.next);
        EXPECT_EQ(r.Shown(r.end->button_retry), c.retry);
        EXPECT_EQ(r.Shown(r.end->button_menu), c.menu);
        if (c.next) {
            // This holds for "ButtonCheck alone" as well: it passes "GO ON", and 7 changes nothing
            // afterwards, yet the label reads "NEXT".
            EXPECT_EQ(r.end->button_txt->text, "NEXT");
        }
        Vector3 menuNow = r.end->button_menu->GetTransform().Position();
        Vector3 expected = c.menuAtNext ? nextAt : menuAt;
        EXPECT_NEAR(Vector3::Distance(menuNow, expected), 0.0f, 1e-4f);
    }
}

TEST(GameEndWindow, TheHighScoreMarkerShowsOnRequest) {
    EndRig r;
    ASSERT_TRUE(r.Ready());
    r.end->UpdatePanel("NEW RECORD", "");
    // Has to follow UpdatePanel, since an opening hides the marker; SetupButtons afterwards leaves
    // it visible.
    r.end->IsHighScore();
    r.end->SetupButtons(0);
    EXPECT_TRUE(r.Shown(r.end->highscore_txt));
}

TEST(GameEndWindow, OneTapOnNextSendsNextOnce) {
    EndRig r;
    ASSERT_TRUE(r.Ready());
    r.end->UpdatePanel("TRACK COMPLETE", "");
    r.end->SetupButtons(1);
    r.Tap("EndNextButton");
    // Half a second outlasts the 0.3 s in which a button takes repeated signals as one tap, so the
    // next tap counts as new.
    r.app->RunFor(0.5);
    EXPECT_EQ(r.mode->nexts, 1) << "a tap reaches the button as \"FingerEnd\" and as the pointer's release";
    r.Tap("EndNextButton");
    EXPECT_EQ(r.mode->nexts, 2) << "a later tap acts again (the mode decides what NEXT does)";
}

TEST(GameEndWindow, OneTapOnRetryOrMenuActsOnceAndTapsAfterLeavingBeganAreIgnored) {
    struct Case {
        const char* button;
        bool fastRestart;
        int laterTapsIgnored;  // NEXT, RETRY and MENU tapped once each 0.2 s later
        bool reloads;
    } cases[] = {
        {"EndRetryButton", false, 0, true},  // the reload is asked for at once: the window goes with the scene
        {"EndMenuButton", false, 3, true},   // the menu waits 0.5 s first
        {"EndRetryButton", true, 3, false},  // the fast restart takes 1 s
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + (c.fastRestart ? " with a fast restart" : ""));
        EndRig r;
        ASSERT_TRUE(r.Ready());
        r.sc->fast_restart = c.fastRestart;
        r.end->UpdatePanel("CRASHED", "");
        // 1 shows NEXT, RETRY and MENU together, so each of them can be tapped later in the case.
        r.end->SetupButtons(1);
        r.Tap(c.button);
        if (c.laterTapsIgnored > 0) {
            // After 0.2 s the menu's 0.5 s wait and the 1 s restart are both still running, so the
            // taps that follow arrive while leaving is under way.
            r.app->RunFor(0.2);
            // The button first tapped comes last, past its own 0.3 s for one tap.
            for (const char* b : {"EndNextButton", "EndRetryButton", "EndMenuButton"})
                if (std::string(b) != c.button) r.Tap(b);
            r.Tap(c.button);
        }
        // The probe disappears with its scene on a reload; an empty reference is then read as no
        // NEXT received.
        EXPECT_EQ(r.mode ? r.mode->nexts : 0, 0) << "NEXT after leaving has begun";
        // Each ignored tap logs one line with this prefix. For MENU, the two other buttons and
        // then MENU itself give 3.
        EXPECT_EQ(r.app->LogCount("GameEndWindow: "), c.laterTapsIgnored);
        // The window has to hold repeated taps back itself: had one got through, the HUD would
        // have logged its own refusal.
        EXPECT_EQ(r.app->LogCount("MainGui     Retry()       ignored"), 0) << "one tap reaches the HUD once";
        EXPECT_EQ(r.app->LogCount("MainGui     LoadMenu()       ignored"), 0);
        if (c.reloads) {
            ASSERT_TRUE(r.app->RunUntilOrFail([&] { return r.app->ActiveSceneName() == "NeutralScene1"; }, 120, "the loader"));
            // Leaving through a reload reports the run complete once, while a fast restart keeps
            // the scene and reports nothing.
            EXPECT_EQ(CountEvents(*r.app, "missionComplete"), 1);
        } else {
            ASSERT_TRUE(r.app->RunUntilOrFail([&] { return r.sc->FastRestartsDone() == 1; }, 180, "the fast restart"));
            EXPECT_EQ(CountEvents(*r.app, "missionComplete"), 0);
        }
    }
}

TEST(GameEndWindow, RetryWithAFastRestartStaysAndTheWindowOpensAfreshAtTheNextEnd) {
    EndRig r;
    ASSERT_TRUE(r.Ready());
    ASSERT_TRUE(r.sc->fast_restart);
    r.app->Spawn<AdController>("AdController");
    r.end->UpdatePanel("CRASHED", "");
    r.end->SetupButtons(0);
    r.Tap("EndRetryButton");
    r.Tap("EndRetryButton");  // while the restart runs
    ASSERT_TRUE(r.app->RunUntilOrFail([&] { return !r.end->GetGameObject().ActiveSelf(); }, 180, "the window hidden"));
    // A count of 1 after two taps shows that the second neither queued nor started another
    // restart.
    EXPECT_EQ(r.sc->FastRestartsDone(), 1);
    EXPECT_EQ(r.app->ActiveSceneName(), "Airfield");
    // Pauses again as Ready() did, so that taps on the reopened window are cast from the window
    // camera.
    r.windows->PauseGame();
    r.end->UpdatePanel("CRASHED", "");
    r.end->SetupButtons(0);
    EXPECT_EQ(r.app->LogCount("ShowInterstitialAd: "), 2);
    // Works only if reopening has ended the state in which taps are ignored; otherwise the second
    // restart would never come and the wait below would fail.
    r.Tap("EndRetryButton");
    ASSERT_TRUE(r.app->RunUntilOrFail([&] { return r.sc->FastRestartsDone() == 2; }, 180, "a second fast restart"));
}

}  // namespace
}  // namespace pw
