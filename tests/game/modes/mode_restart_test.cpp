#include <gtest/gtest.h>

#include "game/modes/airliner_rig.h"

namespace pw {
namespace {

// The Airfield allows a fast restart (free flight restarts in place); a mode that does not
// restart in place is reloaded by NEXT and RETRY, so its track is read again and its end state
// starts fresh.

TEST(ModeRestart, AirlinerNextStoresTheNextTrackAndStartsItAndAfterTheLastTrackGoesToTheMenu) {
    AirlinerRun run;
    ASSERT_TRUE(run.Play(1));
    ASSERT_TRUE(run.sc->fast_restart) << "the Airfield allows a fast restart";
    run.app->RunFor(1.0);
    run.Land(1);
    ASSERT_TRUE(run.app->RunUntilOrFail([&] { return run.mode->gameEnd_window.Shown(); }, 60 * 4, "the end window"));
    ASSERT_TRUE(run.EnterNameAndWaitForButtons("ACE"));
    ASSERT_EQ(run.mode->gameEnd_window.Buttons(), 1);
    run.Send("Next");  // the end window's NEXT
    EXPECT_EQ(run.app->Prefs().GetInt(run.Carrier()->track_saveName), 2);
    EXPECT_EQ(run.Carrier()->actual_trackName, "Long haul");
    EXPECT_FALSE(run.mode->gameEnd_window.Shown());
    // A reload, not a restart in place: the new scene reads the new track and a fresh end state.
    ASSERT_TRUE(run.app->RunUntilOrFail([&] { return run.app->ActiveSceneName() == "NeutralScene1"; }, 120, "the loader"));
    ASSERT_TRUE(run.Arrived());
    ASSERT_TRUE(run.app->RunUntilOrFail([&] { return run.sc->start0 && run.sc->vehicle_ready; }, 600, "start0"));
    run.app->RunFrames(1);
    EXPECT_EQ(run.mode->actual_track, 2);
    EXPECT_EQ(run.mode->end.endStatus, 0);
    EXPECT_EQ(run.sc->BriefingTrack(), "Long haul");
    run.sc->ReleaseStartHold();
    ASSERT_TRUE(run.PageTipsAndCountDown());
    EXPECT_EQ(run.mode->next_airstrip_id, 3);

    // The last track: RETRY and MENU only, and a "Next" that still comes returns to the menu.
    for (const auto& entry : run.mode->Track().airstrip_list) run.Land(entry.id);
    ASSERT_TRUE(run.app->RunUntilOrFail([&] { return run.mode->gameEnd_window.Shown(); }, 60 * 4, "the end window"));
    ASSERT_TRUE(run.EnterNameAndWaitForButtons("ACE"));
    EXPECT_EQ(run.mode->gameEnd_window.Buttons(), 0);
    run.Send("Next");
    ASSERT_TRUE(run.app->RunUntilOrFail([&] { return run.app->ActiveSceneName() == "MainMenu"; }, 60 * 10, "the menu"));
}

TEST(ModeRestart, AirlinerRetryAfterAnEndReloadsTheSceneInsteadOfRestartingInPlace) {
    AirlinerRun run;
    ASSERT_TRUE(run.Play(1));
    run.Send("Crash");
    ASSERT_TRUE(run.app->RunUntilOrFail([&] { return run.mode->gameEnd_window.Shown(); }, 60 * 5, "the end window"));
    run.gui->Retry();
    EXPECT_EQ(run.gui->LeavesStarted(), 1) << "the scene reloads";
    EXPECT_FALSE(run.sc->FastRestartRunning()) << "no restart in place with the mode's end state kept";
    ASSERT_TRUE(run.app->RunUntilOrFail([&] { return run.app->ActiveSceneName() == "NeutralScene1"; }, 120, "the loader"));
}

}  // namespace
}  // namespace pw
