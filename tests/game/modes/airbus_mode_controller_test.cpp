/*
 * Plays the airliner route mode from the opening of its scene to the end window, with a rig that
 * opens a track, reports landings on strips by id and sends messages to the mode. The start runs
 * in a fixed order: start0, the release of the hold, the tips, then start2, and landings count
 * towards the route from there on. A landing on the current destination adds that entry's seconds
 * and moves the target on, and the last one completes the flight. Completion, time over and a
 * crash share one end state, so the first to come shuts out the others. Changes to a track must be
 * made before the mode reads them.
 */
#include "game/modes/airbus_mode_controller.h"

#include <gtest/gtest.h>

#include "game/hud/gui_controller.h"
#include "game/modes/airliner_rig.h"
#include "game/services/submit_local_score.h"
#include "game/shell/music_controller.h"

namespace pw {
namespace {

// Tests that use Play count this message from a baseline, because the plane's landing at the start
// has already logged it once.
constexpr const char* kWrongAirstrip = " <<<<<<<<<<<< Wrong Airstrip >>>>>>>>>>> ";

TEST(AirbusModeController, TheFirstTrackStartsOnItsStripShowsItsTipsThenCountsDown) {
    AirlinerRun run;
    ASSERT_TRUE(run.Open(0));
    // Both conditions are needed: start0 begins the mode's set-up, and the checks on the plane's
    // position need the vehicle to be there.
    ASSERT_TRUE(run.app->RunUntilOrFail([&] { return run.sc->start0 && run.sc->vehicle_ready; }, 600, "start0"));
    run.app->RunFrames(1);
    EXPECT_EQ(run.ScoreLine(1, 0), "TIME LEFT : ");
    EXPECT_EQ(run.ScoreLine(1, 1), "0");
    EXPECT_EQ(run.ScoreLine(2, 0), "TIME : ");
    EXPECT_EQ(run.ScoreLine(2, 1), "00 : 00 : 00");
    auto* manager = run.app->FindObjectOfType<AirstripManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->gameModeObj.Get(), &run.mode->GetGameObject()) << "landings reach the mode";
    ASSERT_TRUE(run.mode->plane_c);
    Vector3 spot = manager->airstrips[0]->start_pos[0]->Position();
    // The distance allows for the plane settling on its wheels after it is placed.
    EXPECT_LT((run.mode->plane_c->GetTransform().Position() - spot).Magnitude(), 1.0f) << "placed on Runway09's take-off spot";
    auto* music = run.app->FindObjectOfType<MusicController>();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->actual_inGame_playlist.size(), 2u) << "the mode's own playlist";

    run.sc->ReleaseStartHold();
    ASSERT_TRUE(run.app->RunUntilOrFail([&] { return run.mode->infoWindow.info_check; }, 120, "the tips"));
    EXPECT_FALSE(music->actual_track_adv.resource_name.empty()) << "the music starts with start1";
    EXPECT_EQ(run.mode->infoWindow.Title(), "AIRLINER ROUTES");
    EXPECT_EQ(run.mode->infoWindow.ControlObject(), &run.mode->GetGameObject());
    // Time alone must not start the countdown. It waits for the player to page through the two
    // tips.
    run.app->RunFor(6.0);
    EXPECT_FALSE(run.sc->start2) << "no countdown while the tips are open";
    run.Send("NextInfo");
    run.app->RunFrames(1);
    EXPECT_EQ(run.mode->infoWindow.Title(), "EXTRA TIME");
    // The second press leaves the last tip, which lets the countdown to start2 begin.
    run.Send("NextInfo");
    ASSERT_TRUE(run.app->RunUntilOrFail([&] { return run.sc->start2; }, 60 * 6, "the countdown"));
    run.app->RunFrames(1);
    EXPECT_TRUE(run.mode->canStart);
    EXPECT_TRUE(run.gui->countdownTimer_active);
    // endTime is a point in time, not a duration, so the present time is taken off to get the
    // seconds left. The margin covers the frames already run.
    EXPECT_NEAR(run.gui->countdownTimer.endTime - run.Now(), 150.0f, 0.5f);
    EXPECT_TRUE(run.gui->timer_active);
    // This is the strip's id from the first route entry. The position in the route is
    // next_airstrip, which is 0 at this point.
    EXPECT_EQ(run.mode->next_airstrip_id, 1);
    EXPECT_EQ(run.mode->arrowTarget.Get(), manager->airstrips[1]->start_pos[0].Get()) << "the arrow points at Runway27";
}

TEST(AirbusModeController, LandingsFollowTheRouteAddTimeAndTheLastCompletesIntoTheScoreTable) {
    AirlinerRun run;
    ASSERT_TRUE(run.Play(0));
    // Read afresh at each call, since every accepted landing before the last moves the end time.
    auto endTime = [&] { return run.gui->countdownTimer.endTime; };
    float before = endTime();
    const int wrong = run.app->LogCount(kWrongAirstrip);  // the landing at the start on Runway09

    // The route is strips 1, 3, 0. Strip 3 belongs to it but is not due yet, so the landing is
    // logged as wrong, and neither the time nor the route position moves.
    run.Land(3);  // the second strip of the route before the first
    EXPECT_EQ(run.app->LogCount(kWrongAirstrip), wrong + 1);
    EXPECT_EQ(endTime(), before);
    EXPECT_EQ(run.mode->next_airstrip, 0);

    run.Land(1);
    EXPECT_NEAR(endTime() - before, 60.0f, 0.01f);
    EXPECT_TRUE(run.app->HasLog("SUCCESSFULL LANDING !  /n NEW DESTINATION \n   + 60 SECONDS"));
    EXPECT_EQ(run.mode->next_airstrip_id, 3);
    run.Land(1);  // again: not the destination any more
    EXPECT_EQ(run.app->LogCount(kWrongAirstrip), wrong + 2);
    run.app->RunFor(1.5);
    run.Land(3);
    // The two accepted landings add 60 s each, measured from the same starting value.
    EXPECT_NEAR(endTime() - before, 120.0f, 0.01f);
    EXPECT_EQ(run.mode->next_airstrip_id, 0);
    run.app->RunFor(3.0);

    run.Land(0);
    EXPECT_TRUE(run.mode->end.finished);
    EXPECT_TRUE(run.app->HasLog("FLIGHT COMPLETED !!!"));
    EXPECT_EQ(run.Input()->control_mode, 3) << "controls off";
    EXPECT_FALSE(run.gui->timer_active);
    EXPECT_FALSE(run.gui->countdownTimer_active);
    // The result is in hundredths of a second: 1.5 s and 3.0 s of running give about 450, and the
    // bounds leave room for the frames spent around them.
    const int result = run.gui->gameTime.intTime;
    EXPECT_GT(result, 400) << "about 4.5 s of flight";
    EXPECT_LT(result, 700);
    EXPECT_NEAR(endTime() - before, 120.0f, 0.01f) << "the last entry adds nothing";
    // Completing track 0 stores level 1, the index of the track that follows.
    EXPECT_EQ(run.app->Prefs().GetInt(kAirlinerUnlockKey), 1);
    run.Land(0);
    EXPECT_EQ(run.app->LogCount(kWrongAirstrip), wrong + 3) << "after the last landing every landing is wrong";

    // The checks stand on both sides of the 0.5 s delay: 0.4 s is too early, and 0.6 s in all is
    // past it.
    run.app->RunFor(0.4);
    EXPECT_EQ(run.mode->scoreEntry.actual_board, -1) << "the table is looked up after 0.5 s";
    run.app->RunFor(0.2);
    // actual_board is a position in the catalogue and not a board id. The ids run 1, 2, 3, 11, so
    // board 11 is at index 3.
    EXPECT_EQ(run.mode->scoreEntry.actual_board, 3) << "board 11, the fourth of the catalogue";
    EXPECT_TRUE(run.mode->scoreEntry.isHighScore);
    // This makes 2.4 s since the landing, just short of the 0.5 s and 2 s delays together.
    run.app->RunFor(1.8);
    EXPECT_FALSE(run.mode->gameEnd_window.Shown()) << "the window opens 2 s later";
    EXPECT_EQ(run.app->GetTime().timeScale, 1.0f);
    ASSERT_TRUE(run.app->RunUntilOrFail([&] { return run.mode->gameEnd_window.Shown(); }, 30, "the end window"));
    EXPECT_EQ(run.app->GetTime().timeScale, 0.0f) << "paused";
    EXPECT_EQ(run.mode->gameEnd_window.Title(), "ROUTE COMPLETED");
    EXPECT_TRUE(run.mode->gameEnd_window.HighScoreShown());
    run.app->RunFrames(30);
    // Buttons() gives -1 while no buttons are shown, 0 for RETRY and MENU, and 1 when NEXT is
    // among them.
    EXPECT_EQ(run.mode->gameEnd_window.Buttons(), -1) << "the buttons wait for the name";
    EXPECT_TRUE(run.input->Keyboard().active);
    ASSERT_TRUE(run.EnterNameAndWaitForButtons("ACE"));
    EXPECT_EQ(run.mode->gameEnd_window.Buttons(), 1) << "NEXT: a further track exists";
    auto* table = run.sc->scoreSubmit.Get();
    ASSERT_NE(table, nullptr);
    // The table is asked by board id here, unlike actual_board above. The board was empty, so the
    // new result stands first.
    const auto& list = table->GetLocalScores(11, true);
    EXPECT_EQ(list[0].name, "ACE");
    EXPECT_EQ(list[0].score, result);
    EXPECT_EQ(list[0].posted, "false");
    EXPECT_EQ(list[0].times, SubmitLocalScore::ConvertTime(result));
}

TEST(AirbusModeController, LandingsBeforeTheStartOfPlayAreIgnored) {
    AirlinerRun run;
    ASSERT_TRUE(run.Open(1));
    ASSERT_TRUE(run.app->RunUntilOrFail([&] { return run.sc->start0; }, 600, "start0"));
    run.app->RunFrames(1);
    // This strip would complete the route if the landing counted. It is logged as wrong instead,
    // and the flight must still be open after the countdown.
    run.Land(1);  // the route's only strip
    EXPECT_EQ(run.app->LogCount(kWrongAirstrip), 1);
    run.sc->ReleaseStartHold();
    ASSERT_TRUE(run.PageTipsAndCountDown());
    EXPECT_FALSE(run.mode->end.finished);
}

TEST(AirbusModeController, ARouteOfOneStripCompletesOnTheFirstLandingWithNoTimeAdded) {
    AirlinerRun run;
    ASSERT_TRUE(run.Play(1));
    float before = run.gui->countdownTimer.endTime;
    run.app->RunFor(1.0);
    // The first entry is also the last, so completion takes the place of the message and the added
    // time.
    run.Land(1);
    EXPECT_TRUE(run.mode->end.finished);
    EXPECT_EQ(run.gui->countdownTimer.endTime, before);
    EXPECT_FALSE(run.app->HasLog("SUCCESSFULL LANDING"));
    // The stored level is the track index plus one, so track 1 gives 2.
    EXPECT_EQ(run.app->Prefs().GetInt(kAirlinerUnlockKey), 2);
}

TEST(AirbusModeController, TimeEndAndCrashEndShowTheFailureWindowUnlockNothingAndShutLaterEnds) {
    // `wait` is the delay in seconds from the end to its window, longer after a crash. A null
    // message means that no log text is checked for that end.
    struct Case { const char* end; const char* message; const char* title; double wait; } cases[] = {
        {"TimeEnd", "Time Over !!!", "TIME OVER", 2.0},
        {"Crash", nullptr, "YOU CRASHED", 4.0},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.end);
        AirlinerRun run;
        ASSERT_TRUE(run.Play(0));
        // One good landing first puts the route under way, with strip 3 next, so the landings
        // after the end are ones that would otherwise be accepted.
        run.Land(1);
        if (std::string(c.end) == "TimeEnd") {
            // Let the real countdown run out between two landings.
            run.gui->CountdownTimerAdd(-(run.gui->countdownTimer.endTime - run.Now()) + 0.5f);
            ASSERT_TRUE(run.app->RunUntilOrFail([&] { return run.mode->end.endStatus == 1; }, 120, "the countdown's end"));
        } else {
            run.Send("Crash");
            EXPECT_TRUE(run.mode->end.crashed);
        }
        if (c.message) {
            EXPECT_TRUE(run.app->HasLog(c.message));
        }
        EXPECT_EQ(run.Input()->control_mode, 3);
        // Stops 0.2 s before the window is due, so a window that opens too early is caught.
        run.app->RunFor(c.wait - 0.2);
        EXPECT_FALSE(run.mode->gameEnd_window.Shown()) << "the window waits " << c.wait << " s";
        // Later ends and the route's next landing change nothing.
        run.Send("Crash");
        run.Send("TimeEnd");
        const float endTime = run.gui->countdownTimer.endTime;
        // Strips 3 and 0 are the rest of the route in order. If the end did not shut it, they
        // would add 60 s and then complete the flight.
        run.Land(3);
        run.Land(0);
        EXPECT_EQ(run.gui->countdownTimer.endTime, endTime) << "no time added after the end";
        EXPECT_EQ(run.app->LogCount("SUCCESSFULL LANDING"), 1) << "only the landing before the end";
        ASSERT_TRUE(run.app->RunUntilOrFail([&] { return run.mode->gameEnd_window.Shown(); }, 60, "the end window"));
        run.app->RunFrames(2);
        EXPECT_EQ(run.mode->gameEnd_window.Title(), c.title);
        EXPECT_EQ(run.mode->gameEnd_window.Buttons(), 0) << "RETRY and MENU only";
        EXPECT_FALSE(run.mode->gameEnd_window.HighScoreShown());
        EXPECT_EQ(run.app->GetTime().timeScale, 0.0f);
        EXPECT_FALSE(run.mode->end.finished);
        EXPECT_EQ(run.mode->end.crashed, std::string(c.end) == "Crash");
        // Asks for the key itself and not its value, so a stored 0 would count as a write too.
        EXPECT_FALSE(run.app->Prefs().HasKey(kAirlinerUnlockKey)) << "nothing unlocked";
        EXPECT_EQ(run.sc->scoreSubmit->GetLocalScores(11, true)[0].score, 0) << "nothing stored";
        EXPECT_FALSE(run.app->HasLog("FLIGHT COMPLETED !!!"));
        run.app->RunFor(5.0);
        // The extra 5 s are longer than both delays, so a second window set off by the later ends
        // would have been logged by now.
        EXPECT_EQ(run.app->LogCount("End window: \""), 1) << "one end only";
    }
}

TEST(AirbusModeController, TheLevelUnlockOnlyRises) {
    // The level becomes the larger of the stored value and the track index plus one. Track 2 with
    // 5 stored keeps 5, and track 2 with 2 stored rises to 3.
    struct Case { int track; int stored; int expected; } cases[] = {{2, 5, 5}, {1, 1, 2}, {1, 0, 2}, {2, 2, 3}};
    for (auto c : cases) {
        SCOPED_TRACE(c.track);
        AirlinerRun run;
        run.app->Prefs().SetInt(kAirlinerUnlockKey, c.stored);
        ASSERT_TRUE(run.Play(c.track));
        // Lands on the strips in route order with no time between them, so the track completes
        // whatever the length of its route.
        for (const auto& entry : run.mode->Track().airstrip_list) run.Land(entry.id);
        EXPECT_TRUE(run.mode->end.finished);
        EXPECT_EQ(run.app->Prefs().GetInt(kAirlinerUnlockKey), c.expected);
    }
}

TEST(AirbusModeController, ATrackWhoseBoardIdNamesNoBoardShowsNoMarkerAndStoresNothing) {
    AirlinerRun run;
    ASSERT_TRUE(run.Play(1));
    // The id is changed during play, which is early enough because the board is looked up after
    // the flight ends.
    run.mode->tracks[1].board_id = 99;
    run.app->RunFor(1.0);
    run.Land(1);
    // No name is typed in this test, so the buttons must appear without waiting for one.
    ASSERT_TRUE(run.app->RunUntilOrFail([&] { return run.mode->gameEnd_window.Buttons() != -1; }, 60 * 4, "the buttons"));
    EXPECT_FALSE(run.mode->gameEnd_window.HighScoreShown());
    EXPECT_FALSE(run.input->Keyboard().active) << "no name entry";
    EXPECT_TRUE(run.app->HasLog("no score board with id 99"));
    // Looks at the first place of all six boards, in case the result was stored on some other
    // board in place of the unknown one.
    for (int id : {1, 2, 3, 11, 12, 13}) EXPECT_EQ(run.sc->scoreSubmit->GetLocalScores(id, true)[0].score, 0) << id;
}

// An entry is a strip id and the seconds it adds. Entries whose id is not on the map are dropped,
// and the rest make up a shorter route with the same order and times.
TEST(AirbusModeController, RouteEntriesOffTheMapAreLoggedAndSkipped) {
    using Entry = AirbusModeController::AirstripGameInfo;
    struct Case {
        const char* what;
        std::vector<Entry> route;
        // A route with at least one usable strip logs an error for each entry dropped. An empty
        // route, or one with no usable strip, logs a single error in all.
        int errors;          // route errors at set-up
        int firstTarget;     // -1: no destination
        std::vector<int> landings;
        bool completes;
    } cases[] = {
        {"first and last off the map", {{7, 10}, {1, 20}, {9, 0}}, 2, 1, {1}, true},
        {"one in the middle", {{2, 15}, {-1, 5}, {0, 0}}, 1, 2, {2, 0}, true},
        {"empty", {}, 1, -1, {0, 1, 2}, false},
        {"wholly off the map", {{4, 10}, {-2, 0}}, 1, -1, {0, 1, 2}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AirlinerRun run;
        ASSERT_TRUE(run.Open(1));
        run.mode->tracks[1].airstrip_list = c.route;  // before the set-up at start0
        ASSERT_TRUE(run.app->RunUntilOrFail([&] { return run.sc->start0 && run.sc->vehicle_ready; }, 600, "start0"));
        run.app->RunFrames(1);
        // The text counted is the common beginning of the route errors, so the number covers their
        // different wordings.
        EXPECT_EQ(run.app->LogCount("AirbusModeController: track 1"), c.errors);
        run.sc->ReleaseStartHold();
        ASSERT_TRUE(run.PageTipsAndCountDown());
        EXPECT_EQ(run.mode->next_airstrip_id, c.firstTarget);
        // Without a destination the arrow has no target, and the mode must still get through the
        // start.
        EXPECT_EQ(run.mode->arrowTarget.Get() != nullptr, c.firstTarget >= 0);
        float before = run.gui->countdownTimer.endTime;
        // In the last two rows no strip is a destination, so landings on three different strips
        // must leave the flight open.
        for (int strip : c.landings) run.Land(strip);
        EXPECT_EQ(run.mode->end.finished, c.completes);
        // Picks out the row with the bad entry in the middle. Strip 2 adds its 15 s, the dropped
        // entry's 5 s must not appear, and strip 0 ends the flight without adding time.
        if (c.route.size() == 3 && c.completes && c.landings.size() == 2) {
            EXPECT_NEAR(run.gui->countdownTimer.endTime - before, 15.0f, 0.01f) << "the landed entry's time";
        }
    }
}

// The seconds are written without trailing zeros: 15.0f gives 15 and 7.5f gives 7.5, where
// std::to_string would give 15.000000. The text is compared whole, so spaces and line breaks count
// as well.
TEST(AirbusModeController, TheLandingMessageShowsTheAddedSecondsInTheDefaultNumberFormat) {
    EXPECT_EQ(AirbusModeController::LandingMessage(15.0f), "SUCCESSFULL LANDING !  /n NEW DESTINATION \n   + 15 SECONDS");
    EXPECT_EQ(AirbusModeController::LandingMessage(7.5f), "SUCCESSFULL LANDING !  /n NEW DESTINATION \n   + 7.5 SECONDS");
}

}  // namespace
}  // namespace pw
