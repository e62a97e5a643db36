/*
 * Runs the HUD of the "Airfield" scene inside a HudRig, advances the app by frames or seconds, and
 * checks what MainGui left behind: texts, active flags, materials, logged events and the active
 * scene. Each test, and each case that needs a fresh clock or match, builds its own rig, so no
 * state carries over. Tests that call Load() work on a HUD still waiting behind the start hold;
 * those that call Started() need its clocks, restarts or ways out. Setting the time scale to 0
 * stands for a pause, and RunFor still comes to an end then, so its seconds are not scaled game
 * time.
 */
#include "game/hud/main_gui.h"

#include <gtest/gtest.h>

#include "engine/input/input_system.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/text_mesh.h"
#include "game/common/my_set_active_recursively.h"
#include "engine/render/camera.h"
#include "game/controls/analog_stick.h"
#include "game/controls/fire_button.h"
#include "game/controls/plus_minus_controller.h"
#include "game/hud/game_end_window.h"
#include "game/multiplayer/multiplayer_network_controller.h"
#include "game/shell/persistance_controller.h"
#include "hud_rig.h"

namespace pw {
namespace {

// Counts the "FastRestart" broadcasts that reach its object.
struct RestartProbe : Behaviour {
    int restarts = 0;
    void FastRestart() { ++restarts; }
    // The restart arrives as a message looked up by name, so the method has to be registered here
    // for the probe to hear it.
    static void Reflect(TypeBuilder<RestartProbe>& t) { PW_MESSAGE(t, FastRestart); }
};

std::string ValueText(MainGui& g, int line) {
    auto& l = line == 1 ? g.scorePanelController.text_line_1 : g.scorePanelController.text_line_2;
    return l.size() > 1 && l[1] ? l[1]->text : "<missing>";
}

// Loads the scene by hand and runs a single frame, because the loading panel must be seen while it
// is still up.
TEST(MainGui, TheShippedHudIsFoundAndItsLoadingPanelGoesAtStart0) {
    HudRig r;
    ASSERT_TRUE(r.app->LoadSceneNow("Airfield"));
    r.app->RunFrames(1);
    MainGui* gui = r.app->Instances().Get<MainGui>().Get();
    ASSERT_NE(gui, nullptr);
    ASSERT_TRUE(gui->loadingPanel);
    EXPECT_TRUE(gui->loadingPanel->GetGameObject().ActiveSelf());
    ASSERT_TRUE(r.app->RunUntilOrFail([&] { return gui->loadingPanel->GetGameObject().ActiveSelf() == false; }, 60,
                                      "the loading panel hidden"));
    EXPECT_FALSE(gui->started);  // the start hold keeps start1 back
    EXPECT_EQ(r.app->ErrorCount(), 0);
    // Every text of the HUD has the renderer that draws it on the desktop, shown or hidden.
    int texts = 0;
    for (TextMesh* t : r.app->FindObjectsOfType<TextMesh>(true)) {
        ++texts;
        EXPECT_NE(t->GetGameObject().GetComponent<MeshRenderer>(), nullptr) << t->GetGameObject().name;
    }
    // Keeps the loop above from passing merely because it found no texts.
    EXPECT_GT(texts, 20);
}

// The text is minutes, seconds and the tenths digit, cut off and not rounded: 65.25 s is 1 min, 5
// s and 2 tenths, so "01 : 05 : 02". Minutes may grow past two digits. The score is whole seconds
// times 100 plus the tenths digit: 65 * 100 + 2 = 6502, and 5.79 s gives 5 * 100 + 7 = 507.
TEST(MainGui, ClockTextAndTimedScoreFromTheStoppedClock) {
    struct Case { float seconds; const char* text; int score; } cases[] = {
        {65.25f, "01 : 05 : 02", 6502}, {6000.0f, "100 : 00 : 00", 600000}, {5.79f, "00 : 05 : 07", 507}};
    for (auto c : cases) {
        SCOPED_TRACE(c.seconds);
        HudRig r;
        ASSERT_TRUE(r.Started());
        r.gui->SetupGameTimer(0);
        r.gui->StartGameTimer();
        // As if the clock had been started c.seconds ago (less the frame about to run).
        r.gui->gameTime.startTime = r.Clock() - c.seconds + float(r.app->GetTime().frameSeconds) * 0.5f;
        // This frame adds a full frame time, so the clock ends half a frame past c.seconds, clear
        // of float rounding just below it. The 5.79 case leaves under 0.01 s before the tenths
        // digit turns to 8, so it needs frames shorter than 0.02 s.
        r.app->RunFrames(1);
        EXPECT_EQ(ValueText(*r.gui, 1), c.text);
        r.gui->StopGameTimer();
        EXPECT_EQ(r.gui->gameTime.intTime, c.score);
    }
}

// Position 1 of SetupGameTimer is the second score line, as position 0 is the first.
TEST(MainGui, TheClockStandsStillWhilePausedAndIsRewrittenAtMostEvery03Seconds) {
    HudRig r;
    ASSERT_TRUE(r.Started());
    r.gui->SetupGameTimer(1);
    r.gui->StartGameTimer();
    r.app->RunFrames(1);
    // The first text is written in the first frame, without waiting for the rewrite interval.
    EXPECT_EQ(ValueText(*r.gui, 2), "00 : 00 : 00");
    r.app->RunFor(1.0);
    float played = r.gui->gameTime.playTime;
    EXPECT_GT(played, 0.9f);
    r.app->SetTimeScale(0);
    // Three seconds pass for the app while game time stands still, so a clock fed from real time
    // would show up here.
    r.app->RunFor(3.0);
    EXPECT_FLOAT_EQ(r.gui->gameTime.playTime, played);
    r.app->SetTimeScale(1);
    // The text lags the numbers by less than 0.3 s.
    r.app->RunFor(0.5);
    std::string shown = ValueText(*r.gui, 2);
    r.app->RunFrames(1);
    EXPECT_EQ(ValueText(*r.gui, 2), shown) << "rewritten in two frames in a row";
}

// Rounds to the nearest second, so 44.6 gives "45" and 0.4 gives "0". Values below zero are the
// delicate ones: -0.01 rounds to a negative zero, which would print as "-0", and -0.6 would round
// to -1. Both must read "0", since the last frame of a countdown usually overshoots.
TEST(MainGui, CountdownTextIsWholeSecondsAndNeverMinusZero) {
    struct Case { float left; const char* text; } cases[] = {
        {30.0f, "30"}, {44.6f, "45"}, {0.4f, "0"}, {-0.01f, "0"}, {-0.6f, "0"}};
    for (auto c : cases) {
        SCOPED_TRACE(c.left);
        EXPECT_EQ(MainGui::FormatCountdown(c.left), c.text);
    }
}

TEST(MainGui, CountdownSendsTimeEndOnceAndShowsZeroInItsTimeOutFrame) {
    HudRig r;
    ASSERT_TRUE(r.Started());
    ASSERT_TRUE(r.sc->actual_gameMode_root);
    // TimeEnd is delivered to the object of the running game mode, so the probe has to sit on that
    // root to count it.
    auto& probe = r.sc->actual_gameMode_root->AddComponent<ModeProbe>();
    r.gui->SetupCountdownTimer(0);
    r.gui->StartCountdownTimer(3);
    r.app->RunFrames(1);
    EXPECT_EQ(ValueText(*r.gui, 1), "3");
    // The countdown now covers 3 + 2 = 5 s, less the frame already run. The 4.5 s of play below
    // therefore leave a little under half a second, and TimeEnd must not have come yet.
    r.gui->CountdownTimerAdd(2);  // bonus time
    r.app->SetTimeScale(0);
    r.app->RunFor(10.0);          // paused: nothing runs out
    EXPECT_EQ(probe.timeEnds, 0);
    r.app->SetTimeScale(1);
    r.app->RunFor(4.5);
    EXPECT_EQ(probe.timeEnds, 0);
    // Stops as soon as the message has been counted, so the checks that follow see the HUD as it
    // was in that very frame: time left at or below zero, text already "0" and the timer switched
    // off.
    ASSERT_TRUE(r.app->RunUntilOrFail([&] { return probe.timeEnds > 0; }, 60, "TimeEnd"));
    EXPECT_LE(r.gui->CountdownTimerGetTimeLeft(), 0.0f);
    EXPECT_EQ(ValueText(*r.gui, 1), "0");
    EXPECT_FALSE(r.gui->countdownTimer_active);
    // Time left stays at or below zero from here on, so a timer that was not switched off would
    // send TimeEnd again.
    r.app->RunFor(2.0);
    EXPECT_EQ(probe.timeEnds, 1);
}

// The bone's z is max_pos * actual / maximum: with max_pos 2, 50 of 100 gives 1.0 and 19.9 of 100
// gives 0.398. The bar turns red below a fifth of the maximum, and exactly a fifth (20 of 100) is
// still green. A maximum of zero or less gives an empty red bar whatever the actual value is.
TEST(MainGui, DamageBarLengthAndColourAndNoMaximum) {
    HudRig r;
    ASSERT_TRUE(r.Load());
    auto& bar = r.gui->damage_bar_obj;
    ASSERT_TRUE(bar.bone && bar.bar_renderer && bar.green_mat && bar.red_mat);
    // Fixes the full length so that the expected positions do not depend on the value set in the
    // scene.
    bar.max_pos = 2.0f;
    struct Case { float actual, maxD, z; bool red; } cases[] = {
        {100, 100, 2.0f, false}, {50, 100, 1.0f, false}, {20, 100, 0.4f, false}, {19.9f, 100, 0.398f, true},
        {5, 0, 0.0f, true}, {5, -3, 0.0f, true}, {0, 0, 0.0f, true}};
    for (auto c : cases) {
        SCOPED_TRACE(testing::Message() << c.actual << " of " << c.maxD);
        r.gui->UpdateDamage(c.actual, c.maxD);
        float z = bar.bone->LocalPosition().z;
        // Dividing by a zero maximum would give infinity for 5 of 0 and NaN for 0 of 0, and either
        // would end up in the bone's position.
        EXPECT_TRUE(std::isfinite(z));
        EXPECT_NEAR(z, c.z, 1e-4f);
        // Compares the material objects themselves, so the bar has to use the shared materials and
        // not copies of them.
        EXPECT_EQ(bar.bar_renderer->SharedMaterial(), c.red ? bar.red_mat.Get() : bar.green_mat.Get());
    }
}

// Three slots are filled in order, and a message that finds none free is dropped. It neither waits
// nor replaces an older one, so slot 2 still holds "three" after "lost" was asked for.
TEST(MainGui, MessagesTakeTheFreeSlotsAndFreeThemAfterTheirLife) {
    HudRig r;
    ASSERT_TRUE(r.Load());
    ASSERT_EQ(r.gui->onScreenMessages.size(), 3u);
    for (const char* m : {"one", "two", "three", "lost"}) r.gui->OnScreenMessageDisplay(m, 0, true);
    for (size_t i = 0; i < 3; ++i) {
        auto& slot = r.gui->onScreenMessages[i];
        EXPECT_TRUE(slot.busy);
        EXPECT_TRUE(slot.obj->ActiveSelf());
    }
    EXPECT_EQ(r.gui->onScreenMessages[2].contr->txt->text, "three");
    float y0 = r.gui->onScreenMessages[0].obj->GetTransform().LocalPosition().y;
    r.app->RunFor(1.0);
    EXPECT_GT(r.gui->onScreenMessages[0].obj->GetTransform().LocalPosition().y, y0);  // drifts upwards
    r.app->SetTimeScale(0);
    r.app->RunFor(5.0);
    EXPECT_TRUE(r.gui->onScreenMessages[0].busy) << "a message's life is game time";
    r.app->SetTimeScale(1);
    // One second of life was used before the pause, so a full life more takes all three messages
    // past their end. The 5 s of pause count for nothing.
    r.app->RunFor(r.gui->onScreenMsg_life);
    for (auto& slot : r.gui->onScreenMessages) {
        EXPECT_FALSE(slot.busy);
        EXPECT_FALSE(slot.obj->ActiveSelf());
    }
    // All slots are free again, and the search starts from the first, so this message lands in
    // slot 0.
    r.gui->OnScreenMessageDisplay("again", 0, false);
    EXPECT_TRUE(r.gui->onScreenMessages[0].busy);
    EXPECT_EQ(r.gui->onScreenMessages[0].contr->txt->text, "again");
}

// The line is lit at the start and at 0.3 s, dark at 0.5 s and lit again at 0.9 s, all in game
// time. The checks stand between the switches, so small shifts of a frame do not matter.
TEST(MainGui, RedWarningBlinksForItsTimeAndDropsASecondOne) {
    HudRig r;
    ASSERT_TRUE(r.Load());
    GameObject* line = r.gui->onScreenMessagesRed.obj.Get();
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(line->ActiveSelf());
    r.gui->OnScreenMessageRedDisplay("LOW BATTERY", 3.0f);
    EXPECT_TRUE(line->ActiveSelf());
    EXPECT_EQ(r.gui->onScreenMessagesRed.textMesh->text, "LOW BATTERY");
    // The line is busy, so this call must change neither the text nor the running blink.
    r.gui->OnScreenMessageRedDisplay("SECOND", 3.0f);
    EXPECT_EQ(r.gui->onScreenMessagesRed.textMesh->text, "LOW BATTERY");
    r.app->RunFor(0.3);
    EXPECT_TRUE(line->ActiveSelf());
    r.app->RunFor(0.2);  // 0.5 s
    EXPECT_FALSE(line->ActiveSelf());
    r.app->SetTimeScale(0);
    r.app->RunFor(2.0);
    EXPECT_FALSE(line->ActiveSelf()) << "the blinking stands still while paused";
    r.app->SetTimeScale(1);
    r.app->RunFor(0.4);  // 0.9 s
    EXPECT_TRUE(line->ActiveSelf());
    // Adds up to 0.3 + 0.2 + 0.4 + 2.6 = 3.5 s of game time, past the 3 s asked for.
    r.app->RunFor(2.6);  // 3.5 s
    EXPECT_FALSE(line->ActiveSelf());
    // A blink still running would light the line again within this second.
    r.app->RunFor(1.0);
    EXPECT_FALSE(line->ActiveSelf());
    // Once its time is over the line must accept a new warning, or the first one would block all
    // later ones.
    r.gui->OnScreenMessageRedDisplay("NEXT", 1.0f);
    EXPECT_TRUE(line->ActiveSelf());
    EXPECT_EQ(r.gui->onScreenMessagesRed.textMesh->text, "NEXT");
}

// An info line has three texts: label, value and a centred one. The last argument chooses between
// the pair and the centred text, and each choice must hide the other, as they would otherwise be
// drawn together.
TEST(MainGui, InfoLinesShowLabelAndValueOrOneCentredText) {
    HudRig r;
    ASSERT_TRUE(r.Load());
    auto& l = r.gui->infoPanelController.text_line_1;
    ASSERT_EQ(l.size(), 3u);
    r.gui->UpdateInfo(1, "TARGETS", "3/5", false);
    EXPECT_TRUE(l[0]->GetGameObject().ActiveSelf());
    EXPECT_TRUE(l[1]->GetGameObject().ActiveSelf());
    EXPECT_FALSE(l[2]->GetGameObject().ActiveSelf());
    EXPECT_EQ(l[0]->text, "TARGETS");
    EXPECT_EQ(l[1]->text, "3/5");
    r.gui->UpdateInfo(1, "ALL DOWN", "", true);
    EXPECT_FALSE(l[0]->GetGameObject().ActiveSelf());
    EXPECT_FALSE(l[1]->GetGameObject().ActiveSelf());
    EXPECT_TRUE(l[2]->GetGameObject().ActiveSelf());
    EXPECT_EQ(l[2]->text, "ALL DOWN");
    // Bad line numbers and positions are ignored.
    r.gui->UpdateInfo(3, "x", "y", false);
    r.gui->UpdateScore(0, "x", "y");
    // A valid call straight after the bad ones shows that they left the line usable.
    r.gui->UpdateScore(2, "SCORE", "120");
    EXPECT_EQ(r.gui->scorePanelController.text_line_2[0]->text, "SCORE");
    EXPECT_EQ(ValueText(*r.gui, 2), "120");
    // Positions 0 and 1 are the two score lines. Position 2 has no line, so the timer is left
    // without a text to write to.
    r.gui->SetupGameTimer(2);
    EXPECT_FALSE(r.gui->gameTime.text_disp);
}

// Without fast restart, Retry leaves the scene. The first request to leave wins, and later ones,
// whether RETRY or MENU, are ignored.
TEST(MainGui, RetryWithoutFastRestartReloadsOnceThoughAskedAgain) {
    HudRig r;
    ASSERT_TRUE(r.Started());
    r.sc->fast_restart = false;
    r.gui->Retry();
    r.gui->Retry();     // a second RETRY in the same frame
    r.gui->LoadMenu();  // and MENU
    // Checked before any frame runs, so Retry must send the event within the call itself, unlike
    // LoadMenu, which sends it after a wait.
    EXPECT_EQ(CountEvents(*r.app, "missionComplete"), 1);
    EXPECT_EQ(r.gui->LeavesStarted(), 1);
    // The reload goes through the loader scene, so that is the scene that turns up first.
    ASSERT_TRUE(r.app->RunUntilOrFail([&] { return r.app->ActiveSceneName() == "NeutralScene1"; }, 5, "the loader"));
    EXPECT_EQ(CountEvents(*r.app, "missionComplete"), 1);
}

TEST(MainGui, MenuAndTheBackKeyWithinTheWaitLeaveOnce) {
    HudRig r;
    ASSERT_TRUE(r.Started());
    r.gui->LoadMenu();
    r.gui->LoadMenu();  // MENU twice in one frame
    // These three take effect within the call, while the event and the scene change come later.
    EXPECT_EQ(r.app->GetTime().timeScale, 1.0f);
    EXPECT_TRUE(r.gui->loadingPanel->GetGameObject().ActiveSelf());
    EXPECT_EQ(r.sc->persis->nextScene, "MainMenu");
    // The requests here fall at 0.2 s and the check at 0.4 s, both inside the 0.5 s wait. That is
    // when a second leave could start beside the first and send the event twice.
    r.app->RunFor(0.2);
    r.gui->LoadMenu();
    r.gui->Retry();
    r.app->GetSystem<InputSystem>()->PressBack();
    r.app->RunFor(0.2);
    EXPECT_EQ(CountEvents(*r.app, "missionComplete"), 0) << "sent after the 0.5 s wait";
    ASSERT_TRUE(r.app->RunUntilOrFail([&] { return r.app->ActiveSceneName() == "NeutralScene1"; }, 60, "the loader"));
    EXPECT_EQ(CountEvents(*r.app, "missionComplete"), 1);
    // Matches the log text exactly, spaces included, so rewording that message breaks this check.
    EXPECT_TRUE(r.app->HasLog("MainGui     LoadMenu()       >>>  step 2 <<<< "));
}

// A fast restart resets the game in place: no scene change and no "missionComplete". Requests are
// ignored only while one is running, so the guard has to be released when it is done.
TEST(MainGui, FastRestartRetryStaysInTheSceneAndCanBeAskedAgain) {
    HudRig r;
    ASSERT_TRUE(r.Started());
    ASSERT_TRUE(r.sc->fast_restart);
    ASSERT_TRUE(r.gui->gameEnd_window) << "the shipped HUD has its end window";
    GameObject& endWindow = r.gui->gameEnd_window->GetGameObject();
    // Brings up the end window as after a crash, so that the restart has something to put away.
    r.gui->gameEnd_window->UpdatePanel("CRASHED", "");
    auto& hudProbe = r.gui->GetGameObject().AddComponent<RestartProbe>();
    // The HUD and the windows sit on separate objects, and each must get the message exactly once.
    // Overlapping broadcasts would show as a count of 2.
    auto& windowProbe = r.windows->GetGameObject().AddComponent<RestartProbe>();
    r.gui->Retry();
    r.gui->Retry();  // ignored while the restart runs
    ASSERT_TRUE(r.app->RunUntilOrFail([&] { return r.sc->FastRestartsDone() == 1; }, 120, "the fast restart"));
    EXPECT_FALSE(r.gui->loadingPanel->GetGameObject().ActiveSelf());
    EXPECT_EQ(hudProbe.restarts, 1) << "the HUD hears the restart once";
    EXPECT_EQ(windowProbe.restarts, 1);
    // The window outlasts the restart itself and is hidden some frames later, so code that follows
    // the restart cannot count on its being gone.
    EXPECT_TRUE(endWindow.ActiveSelf());
    ASSERT_TRUE(r.app->RunUntilOrFail([&] { return !endWindow.ActiveSelf(); }, 90, "the end window hidden"));
    EXPECT_EQ(CountEvents(*r.app, "missionComplete"), 0);
    EXPECT_EQ(r.app->ActiveSceneName(), "Airfield");
    r.app->RunFrames(2);
    r.gui->Retry();
    ASSERT_TRUE(r.app->RunUntilOrFail([&] { return r.sc->FastRestartsDone() == 2; }, 120, "a second fast restart"));
    EXPECT_EQ(r.sc->FastRestartsDone(), 2);
}

// The back key means three things depending on state: nothing before the HUD has started, closing
// the pause menu while paused, and leaving for the menu otherwise. The count of LoadMenu start
// lines in the log tells them apart.
TEST(MainGui, BackKeyIsIgnoredBeforeStart1AndWhilePaused) {
    HudRig r;
    ASSERT_TRUE(r.Load());
    auto* input = r.app->GetSystem<InputSystem>();
    input->PressBack();
    r.app->RunFor(1.0);
    // The key press must not release the start hold either.
    EXPECT_TRUE(r.sc->gameStart_hold);
    r.sc->ReleaseStartHold();
    ASSERT_TRUE(r.app->RunUntilOrFail([&] { return r.gui->started; }, 60, "the HUD started"));
    r.windows->GuiAction(0);  // the pause menu
    ASSERT_TRUE(r.windows->gamePaused);
    input->PressBack();
    r.app->RunFor(1.0);
    EXPECT_EQ(r.app->LogCount("LoadMenu()       >>>  start"), 0);
    EXPECT_FALSE(r.windows->gamePaused) << "the back key closes the pause menu instead";
    // With the pause menu closed, the same key now leaves the scene.
    input->PressBack();
    r.app->RunFrames(2);
    EXPECT_EQ(r.app->LogCount("LoadMenu()       >>>  start"), 1);
    ASSERT_TRUE(r.app->RunUntilOrFail([&] { return r.app->ActiveSceneName() == "NeutralScene1"; }, 60, "the loader"));
    EXPECT_EQ(CountEvents(*r.app, "missionComplete"), 1);
}

TEST(MainGui, RetryWhilePausedClosesThePauseMenuAndResumes) {
    HudRig r;
    ASSERT_TRUE(r.Started());
    r.windows->GuiAction(0);
    r.windows->MoveWindow(0, false, 0);
    // The window comes in while the time scale is 0, so its movement cannot depend on game time.
    r.app->RunFor(0.7);
    ASSERT_TRUE(r.windows->windows[0].isActive);
    EXPECT_EQ(r.app->GetTime().timeScale, 0.0f);
    r.gui->Retry();  // fast restart in this scene
    // No frame has run since Retry, so the pause must be lifted within the call. Left at time
    // scale 0, the restarted game would stand still.
    EXPECT_FALSE(r.windows->gamePaused);
    EXPECT_FALSE(r.windows->pauseMenu);
    EXPECT_EQ(r.app->GetTime().timeScale, 1.0f);
    // The flags change at once, but the window's object takes some frames to be hidden.
    ASSERT_TRUE(r.app->RunUntilOrFail([&] { return !r.windows->windows[0].obj->ActiveSelf(); }, 60, "window 0 gone"));
}

// A match overrides the usual rule for Retry: even with fast_restart off it neither reloads nor
// restarts here, and only closes the pause menu. Menu still leaves the scene in both cases. What
// differs is the match: gameController is cleared for the player who was not invited and kept for
// the one who was.
TEST(MainGui, InAMatchRetryStaysInTheSceneAndMenuLeavesTheMatchUnlessInvited) {
    for (bool invited : {false, true}) {
        SCOPED_TRACE(invited);
        HudRig r;
        ASSERT_TRUE(r.Started());
        GameObject& mp = r.app->CreateObject("Match");
        auto& match = mp.AddComponent<MultiplayerNetworkController>();
        auto& mode = mp.AddComponent<ModeProbe>();  // stands in for the running two-player mode
        r.sc->multiplayerController = &match;
        match.gameController = &mode;
        match.beenInvited = invited;
        // Outside a match this setting would make Retry reload the scene, so staying put below is
        // due to the match alone.
        r.sc->fast_restart = false;
        r.windows->GuiAction(0);
        r.gui->Retry();
        EXPECT_FALSE(r.windows->gamePaused) << "the pause menu is closed";
        r.app->RunFor(1.5);
        EXPECT_EQ(r.app->ActiveSceneName(), "Airfield");
        EXPECT_EQ(CountEvents(*r.app, "missionComplete"), 0);
        EXPECT_EQ(r.sc->FastRestartsDone(), 0);
        r.gui->LoadMenu();
        // The match is left soon after the call, well before the scene changes.
        r.app->RunFor(0.1);
        EXPECT_EQ(bool(match.gameController), invited) << "an invited player keeps the match";
        ASSERT_TRUE(r.app->RunUntilOrFail([&] { return r.app->ActiveSceneName() == "NeutralScene1"; }, 60, "the loader"));
        EXPECT_EQ(CountEvents(*r.app, "missionComplete"), 1);
    }
}

// Counts the presses passed on by the magnet buttons linked to it.
struct HookProbe : MagnetButtonTarget {
    int presses = 0;
    void MagnetButton() override { ++presses; }
};

TEST(MainGui, TheShippedActionButtonsStartHiddenAndShowOnRequest) {
    HudRig r;
    ASSERT_TRUE(r.Load());
    MainGui& g = *r.gui;
    ASSERT_EQ(g.fire_buttons.size(), 2u);
    ASSERT_EQ(g.autoFire_buttons.size(), 1u);
    ASSERT_EQ(g.magnet_buttons.size(), 1u);
    for (auto* list : {&g.fire_buttons, &g.autoFire_buttons})
        for (auto& b : *list) {
            ASSERT_TRUE(b);
            EXPECT_FALSE(b->ActiveSelf()) << b->name;
        }
    ASSERT_TRUE(g.magnet_buttons[0]);
    EXPECT_FALSE(g.magnet_buttons[0]->GetGameObject().ActiveSelf());
    EXPECT_TRUE(g.left_stick && g.right_stick) << "taken from LeftStick and RightStick";
    EXPECT_EQ(g.left_stick->GetGameObject().name, "LeftStick");

    g.SetupCombatGui();
    EXPECT_TRUE(g.fire_button_status);
    for (auto& b : g.fire_buttons) EXPECT_TRUE(b->ActiveSelf()) << b->name;
    // SetupCombatGui does not stand in for this call: auto fire buttons have their own.
    g.ActivateAutoFireButtons();
    EXPECT_TRUE(g.autoFire_buttons[0]->ActiveSelf());
    g.FireButtonsOff();
    EXPECT_FALSE(g.fire_button_status);
    for (auto& b : g.fire_buttons) EXPECT_FALSE(b->ActiveSelf()) << b->name;

    // The magnet buttons are linked to the hook and left hidden (the hook shows them).
    auto& hook = r.app->CreateObject("Hook").AddComponent<HookProbe>();
    // Shows the button first, so that finding it hidden afterwards proves that SetupMagnetButtons
    // hid it.
    MySetActiveRecursively(&g.magnet_buttons[0]->GetGameObject(), true);
    g.SetupMagnetButtons(&hook);
    EXPECT_FALSE(g.magnet_buttons[0]->GetGameObject().ActiveSelf());
    // A press is reported when the finger lifts. Calling this directly avoids the need for a touch
    // on a hidden button.
    g.magnet_buttons[0]->FingerEnd();
    EXPECT_EQ(hook.presses, 1);
    EXPECT_EQ(r.app->ErrorCount(), 0);
}

// Steppers are addressed by id, and several may share one: both with id 5 are set up, shown and
// hidden together. ChangePlusMinusInterface moves to the next group and wraps round, here 0, 1, 2,
// 0, 1. Entry 0 is the off entry, which shows no stepper and no label.
TEST(MainGui, StepperGroupsShowTheirSetUpSteppersInTurn) {
    HudRig r;
    ASSERT_TRUE(r.Load());
    MainGui& g = *r.gui;
    // Makes a stepper under the HUD and adds it to the HUD's own list, since the lookups by id go
    // through that list.
    auto stepper = [&](const char* name, int id) {
        auto& c = r.app->CreateObject(name, &g.GetTransform()).AddComponent<PlusMinusController>();
        c.id = id;
        g.plusMinusControllers.emplace_back(&c);
        return &c;
    };
    PlusMinusController* a = stepper("A", 5);
    PlusMinusController* a2 = stepper("A2", 5);
    PlusMinusController* b = stepper("B", 6);
    PlusMinusController* c = stepper("C", 7);  // in a group, never set up
    auto& label = r.app->CreateObject("GroupName", &g.GetTransform()).AddComponent<TextMesh>();
    g.plusMinusInterface_name_disp = &label;
    g.plusMinusInterfaces = {{"", true, 0, {}}, {"PITCH", false, 1, {5}}, {"ROLL", false, 2, {6, 7}}};

    // A stepper that is not set up and an id that does not exist both read as 0, so callers cannot
    // tell the two apart by the value.
    EXPECT_EQ(g.GetPlusMinusValue(5), 0.0f) << "not set up yet";
    EXPECT_EQ(g.GetPlusMinusValue(42), 0.0f) << "no such stepper";
    g.SetupPlusMinusValue(5, 0.7f, 0.1f, &g.GetGameObject());
    g.SetupPlusMinusValue(6, 0.3f, 0.1f, &g.GetGameObject());
    g.SetupPlusMinusValue(42, 1.0f, 0.1f, &g.GetGameObject());  // nothing
    EXPECT_TRUE(a->IsSetup() && a2->IsSetup() && b->IsSetup());
    EXPECT_FALSE(c->IsSetup());
    EXPECT_NEAR(g.GetPlusMinusValue(5), 0.7f, 1e-5f);
    for (auto* s : {a, a2, b}) EXPECT_FALSE(s->GetGameObject().ActiveSelf()) << "hidden after set-up";

    struct Step { int group; const char* name; bool labelShown, aShown, bShown; } steps[] = {
        {1, "PITCH", true, true, false},
        {2, "ROLL", true, false, true},
        {0, "ROLL", false, false, false},  // the off entry: nothing shown
        {1, "PITCH", true, true, false},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.group);
        // Sent by name, so the method must stay registered under this name. The direct call at the
        // end covers the empty list.
        r.gui->GetGameObject().SendMessage("ChangePlusMinusInterface");
        EXPECT_EQ(g.CurrentPlusMinusInterface(), st.group);
        EXPECT_EQ(label.GetGameObject().ActiveSelf(), st.labelShown);
        // The off entry hides the label, so its text does not matter there and is not compared.
        if (st.labelShown) {
            EXPECT_EQ(label.text, st.name);
        }
        EXPECT_EQ(a->GetGameObject().ActiveSelf(), st.aShown);
        EXPECT_EQ(a2->GetGameObject().ActiveSelf(), st.aShown);
        EXPECT_EQ(b->GetGameObject().ActiveSelf(), st.bShown);
        if (st.group == 2) {
            EXPECT_FALSE(c->GetGameObject().ActiveSelf()) << "a stepper of the group not set up is not shown";
        }
    }
    g.plusMinusInterfaces.clear();
    g.ChangePlusMinusInterface();  // no groups: nothing happens
    // The index stays where the last step left it, as an empty list has no next entry.
    EXPECT_EQ(g.CurrentPlusMinusInterface(), 1);
}

// Walks the whole path from a finger on the screen to the stick: touch, button, group change,
// stepper, value and at last the stick's sensitivity.
TEST(MainGui, TheShippedSteppersShowByGroupAndStepTheirSticksSensitivity) {
    HudRig r;
    ASSERT_TRUE(r.Started());
    MainGui& g = *r.gui;
    ASSERT_EQ(g.plusMinusControllers.size(), 4u);
    ASSERT_EQ(g.plusMinusInterfaces.size(), 3u);
    // The sticks set up the steppers some time after the HUD has started, and until then their
    // values read as 0.
    ASSERT_TRUE(r.app->RunUntilOrFail(
        [&] {
            for (auto& c : g.plusMinusControllers)
                if (!c || !c->IsSetup()) return false;
            return true;
        },
        60, "the sticks set up their steppers"));
    // Looks at the whole chain of parents, so a stepper under a hidden parent counts as hidden
    // too.
    auto shown = [&](int i) { return g.plusMinusControllers[size_t(i)]->GetGameObject().ActiveInHierarchy(); };
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(shown(i)) << i;

    // Touches through the interface camera, as a player's finger.
    GameObject* camObj = r.app->Find("Camera_gui");
    ASSERT_NE(camObj, nullptr);
    Camera* cam = camObj->GetComponent<Camera>();
    auto* input = r.app->GetSystem<InputSystem>();
    auto tap = [&](GameObject& target) {
        Vector3 p = cam->WorldToScreenPoint(target.GetTransform().Position());
        input->BeginTouch(0, {p.x, p.y});
        // The touch is held over two frames, so the app sees it begin before it ends.
        r.app->RunFrames(2);
        input->EndTouch(0);
        r.app->RunFor(0.3);  // a button's pressed look lasts 0.15 s of real time
    };
    GameObject* sens = r.app->Find("SensButton");
    ASSERT_NE(sens, nullptr);
    TextMesh* name = g.plusMinusInterface_name_disp.Get();
    ASSERT_NE(name, nullptr);

    tap(*sens);
    EXPECT_EQ(g.CurrentPlusMinusInterface(), 1);
    EXPECT_TRUE(shown(0) && shown(1));
    EXPECT_FALSE(shown(2) || shown(3));
    EXPECT_TRUE(name->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(name->text, "LEFT STICK");

    // The left stick's first stepper, one step up: the value, its text and the stick follow.
    auto* stick = r.app->Find("LeftStick")->GetComponent<AnalogStick>();
    ASSERT_NE(stick, nullptr);
    // Taken before the tap, so the test checks a step of 0.1 and does not depend on the shipped
    // starting value.
    float before = g.GetPlusMinusValue(1);
    GameObject& plus = g.plusMinusControllers[0]->GetGameObject();
    Transform* key = plus.GetTransform().Find("Plus");
    ASSERT_NE(key, nullptr);
    tap(key->GetGameObject());
    EXPECT_NEAR(g.GetPlusMinusValue(1), before + 0.1f, 1e-4f);
    EXPECT_NEAR(stick->y_sens, before + 0.1f, 1e-4f);

    tap(*sens);
    EXPECT_FALSE(shown(0) || shown(1));
    EXPECT_TRUE(shown(2) && shown(3));
    EXPECT_EQ(name->text, "RIGHT STICK");
    // There are three entries, so the third tap wraps back to the first one.
    tap(*sens);  // the off entry
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(shown(i)) << i;
    EXPECT_FALSE(name->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(r.app->ErrorCount(), 0);
}

}  // namespace
}  // namespace pw
