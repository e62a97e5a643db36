// The menu a player uses, in the real scene loop with taps on the shipped panels: scenario, mode,
// track and vehicle, then the game scene through the loader with the carrier filled; and the next
// visit's panels showing the stored scenario and mode again.
#include <gtest/gtest.h>

#include "game/game_scene/scene_controller_game.h"
#include "game/shell/persistance_controller.h"
#include "menu_rig.h"

namespace pw {
namespace {

// Every check after a tap relies on the 0.3 s of frames that Tap runs by default: a panel fills
// itself 0.1 s after it comes in, so reading a title sooner could find the old content.
TEST(MenuRoad, TapsThroughThePanelsStartTheAirlinerWithTheCubAndTheCarrierFilled) {
    MenuRig r;
    ASSERT_TRUE(r.Open());
    EXPECT_EQ(r.Current(), "MainPanel");
    EXPECT_EQ(r.Key("vehicle_choice"), 0) << "every visit begins with the first vehicle";
    r.Tap("MenuPlay");
    EXPECT_EQ(r.Current(), "ScenarioPanel");
    EXPECT_EQ(r.Scenario().title_display->text, "Airfield");
    EXPECT_EQ(r.Scenario().select_button_text->text, "SELECT");
    r.Tap("ScenarioSelect");
    ASSERT_EQ(r.Current(), "ModePanel");
    EXPECT_EQ(r.Mode().title_display->text, "Free Flight");
    r.Tap("ModeNext");
    EXPECT_EQ(r.Mode().title_display->text, "Airliner");
    EXPECT_EQ(r.Key("gameMode_choice"), 1) << "stored at once";
    // The first key holds the mode's position in the catalogue and this one its main mode id. For
    // the airliner both are 1, but they are separate values and the menu reads both back.
    EXPECT_EQ(r.Key("gameMode_choicemain_game_mode_id"), 1);
    r.Tap("ModeSelect");
    ASSERT_EQ(r.Current(), "TrackPanel");
    EXPECT_EQ(r.Track().title_display->text, "Three fields");
    EXPECT_EQ(r.Track().scoreList->Count(), 10);
    r.Tap("TrackSelect");
    ASSERT_EQ(r.Current(), "HeliSelect");
    EXPECT_EQ(r.Vehicle().selectableItems.size(), 2u) << "the track's vehicles";
    EXPECT_EQ(r.Vehicle().title_display->text, "Trainer");
    r.Tap("VehicleNext");
    EXPECT_EQ(r.Vehicle().title_display->text, "Cub");
    // The Cub is at position 1 of this two-item list. The key holds 3, its position in the full
    // vehicle catalogue, so the stored number does not depend on which track offered it.
    EXPECT_EQ(r.Key("vehicle_choice"), 3) << "the real id";
    // Panels that were left going forward, oldest first. The panel now showing is not in it, and
    // neither is MainPanel.
    EXPECT_EQ(r.menu->back_array, (std::vector<std::string>{"ScenarioPanel", "ModePanel", "TrackPanel"}));
    // No extra time is asked for here, because the wait that follows runs the frames through the
    // loader.
    r.Tap("VehicleSelect", 0.0);
    ASSERT_TRUE(r.app->RunUntilOrFail([&] { return r.app->ActiveSceneName() == "Airfield"; }, 600, "the game scene"));
    EXPECT_EQ(r.app->Prefs().GetInt("gameMode_choice_fix"), 1) << "the mode's gameMode_id";
    PersistanceController* p = PersistanceController::Instance();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->gameMode_resource, "Airbus");
    EXPECT_EQ(p->vehicle_resource, "Cub");
    EXPECT_EQ(p->actual_trackName, "Three fields");
    EXPECT_EQ(p->gameMode_saveName, "gameMode_choice_fix");
    EXPECT_EQ(p->vehicle_saveName, "vehicle_choice");
    EXPECT_EQ(p->track_saveName, "track_choice");
    EXPECT_EQ(p->chosen_gameMode, 1);
    EXPECT_EQ(p->nextScene, "Airfield");
    EXPECT_EQ(p->actual_levelUnlock_saveName, "Airfield_Airliner_unlock");
    // One entry for each track of the mode, not only for the chosen one.
    ASSERT_EQ(p->tracks_vehicles.size(), 3u);
    EXPECT_EQ(p->tracks_vehicles[0].easy_vehicles, (std::vector<std::string>{"Trainer", "Cub"}));
    const AnalyticsEvent* started = FindEvent(*r.app, "missionStarted");
    ASSERT_NE(started, nullptr);
}

TEST(MenuRoad, TheNextVisitShowsTheStoredScenarioAndModeAndTheFirstVehicle) {
    MenuRig r;
    ASSERT_TRUE(r.Open());
    r.Tap("MenuPlay");
    r.Tap("ScenarioSelect");
    r.Tap("ModeNext");
    r.Tap("ModeNext");   // Combat Flight
    r.Tap("ModeSelect");
    r.Tap("TrackSelect");
    // Moves off the first vehicle on purpose. Without this step the last check could not tell a
    // reset panel from one that restored its stored vehicle.
    r.Tap("VehicleNext");
    ASSERT_TRUE(r.app->LoadSceneNow("MainMenu"));
    r.app->RunFrames(1);
    // The rig's pointers were found in the scene that has just been replaced, so both must be
    // looked up again before Tap, Mode or Vehicle is used on the new menu.
    r.menu = r.app->FindObjectOfType<SceneController_menu>();
    r.panels = UIPanelManager::Instance(*r.app);
    ASSERT_TRUE(r.app->RunUntilOrFail([&] { return r.menu->start1; }, 200, "start1"));
    r.Tap("MenuPlay");
    r.Tap("ScenarioSelect");
    EXPECT_EQ(r.Mode().title_display->text, "Combat Flight");
    r.Tap("ModeSelect");
    r.Tap("TrackSelect");
    EXPECT_EQ(r.Vehicle().title_display->text, "Cub Gun") << "the vehicle panel shows its first item";
}

}  // namespace
}  // namespace pw
