// The menu hub on the shipped MainMenu: the list refresh from the stored choice, the game and
// lesson starts into the carrier, the match group, the notice, the back key and the camera moves.
#include <gtest/gtest.h>

#include "engine/ui/ui_tween_player.h"
#include "game/hud/black_panel.h"
#include "game/menu/important_info_window.h"
#include "game/shell/persistance_controller.h"
#include "menu_rig.h"

namespace pw {
namespace {

// Keeps the order of the items, so comparing the result checks the order on the panel as well as
// its content.
std::vector<std::string> Titles(const std::vector<SelectionContent>& items) {
    std::vector<std::string> out;
    for (const auto& i : items) out.push_back(i.title);
    return out;
}

using Names = std::vector<std::string>;

// Each row opens a fresh menu, edits its catalogue and keys after set-up, and then calls
// CheckStuff by hand so that the lists are rebuilt from the edited data.
TEST(SceneController_menu, CheckStuffFillsTheModeAndVehicleListsFromTheStoredChoice) {
    struct Case {
        const char* what;
        bool multiplayer;
        // Positions in the mode catalogue, shown in the order given: {1, 0} puts Airliner before
        // Free Flight. The multiplayer list is used only when multiplayer is on and the list is
        // not empty.
        std::vector<int> game_modes, multiplayer_gameModes;
        bool handles;          // the airliner's track_handles_helis
        bool emptyTrack;       // the airliner's first track lists no vehicles
        int scenario, main, track;
        Names modes, vehicles;
        // The last two rows put all three keys out of range but expect 2, so the count is not
        // simply one per bad key.
        int errors;            // bounded keys
    } cases[] = {
        {"an empty multiplayer list falls back to the single-player list", true, {1, 0}, {}, true, false, 0, 1, 0,
         {"Airliner", "Free Flight"}, {"Trainer", "Cub"}, 0},
        {"a multiplayer list", true, {1, 0}, {2}, true, false, 0, 1, 0, {"Combat Flight"}, {"Trainer", "Cub"}, 0},
        {"empty lists give all modes", false, {}, {}, true, false, 0, 1, 0, {"Free Flight", "Airliner", "Combat Flight"}, {"Trainer", "Cub"}, 0},
        {"the mode item's vehicles without track_handles_helis", false, {}, {}, false, false, 0, 1, 0,
         {"Free Flight", "Airliner", "Combat Flight"}, {"Floatplane"}, 0},
        {"a track without vehicles gives all vehicles", false, {}, {}, true, true, 0, 1, 0,
         {"Free Flight", "Airliner", "Combat Flight"}, {"Trainer", "Heli", "Aerobat", "Cub", "Floatplane", "Cub Gun", "Cub Bomber", "Cub Cannon", "Water Bomber",
          "Arcade Jet", "Quadcopter", "UFO", "VTOL", "Drone", "Cargo Plane", "Hook Heli"}, 0},
        {"out-of-range keys read as 0", false, {}, {}, true, false, 5, 9, 7,
         {"Free Flight", "Airliner", "Combat Flight"}, {"Trainer", "Heli", "Cub", "Floatplane", "Arcade Jet", "Quadcopter", "UFO", "VTOL", "Drone", "Cargo Plane", "Hook Heli"}, 2},
        {"negative keys read as 0", false, {}, {}, true, false, -1, -2, -3,
         {"Free Flight", "Airliner", "Combat Flight"}, {"Trainer", "Heli", "Cub", "Floatplane", "Arcade Jet", "Quadcopter", "UFO", "VTOL", "Drone", "Cargo Plane", "Hook Heli"}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MenuRig r;
        ASSERT_TRUE(r.Open());
        SceneController_menu& m = *r.menu;
        m.multiplayer_on = c.multiplayer;
        m.scenarios[0].game_modes = c.game_modes;
        m.scenarios[0].multiplayer_gameModes = c.multiplayer_gameModes;
        // Position 4 is the Floatplane, which the airliner's first track does not offer. The
        // vehicle list therefore shows whether it was taken from the mode item or from the track.
        m.gameModes[1].vehicles = {4};
        // This matters only in the rows whose main mode is 1. The rows with bad keys end up on
        // mode 0, whose track settings are left as shipped.
        m.advanced_scenarios[0].gameModes[1].track_handles_helis = c.handles;
        if (c.emptyTrack) m.advanced_scenarios[0].gameModes[1].tracks[0].vehicles.clear();
        // The keys are written after Open because the menu's set-up stores values of its own, such
        // as the first vehicle, and the last write must be the row's.
        r.app->Prefs().SetInt("scenario_choice", c.scenario);
        r.app->Prefs().SetInt("gameMode_choicemain_game_mode_id", c.main);
        r.app->Prefs().SetInt("track_choice", c.track);
        // Errors are compared as a difference, so anything logged while the menu came up does not
        // count against the row.
        const int before = r.app->ErrorCount();
        m.CheckStuff();
        EXPECT_EQ(Titles(r.Mode().selectableItems), c.modes);
        EXPECT_EQ(Titles(r.Vehicle().selectableItems), c.vehicles);
        EXPECT_EQ(r.app->ErrorCount() - before, c.errors);
        // Bounding applies to the value in use and not to the store: in the row with scenario 5
        // the lists come from scenario 0, while the key still holds 5.
        EXPECT_EQ(r.app->Prefs().GetInt("scenario_choice"), c.scenario) << "the stored keys are not changed";
    }
}

// The choice goes straight into StartGame as a GameChoice, so the rows do not depend on what the
// preference keys hold. The carrier is read right after the call, before any frame runs.
TEST(SceneController_menu, TheGameStartFillsTheCarrierFromTheStoredChoice) {
    struct Case {
        const char* what;
        int mode, track, vehicle;
        // With drone set, a track's drone title is preferred and its normal title is the fallback.
        // Track 2 gives "Three pads" for a drone and "Three runways" for a plane, while track 1
        // has no drone title and gives "Crosswind" even for a drone.
        bool drone, handles, noTracks;
        std::string trackName;
        Names easy1, pro1;  // the vehicles of track 1
    } cases[] = {
        {"a drone gets the drone title", 0, 2, 0, true, true, false, "Three pads", {"Trainer"}, {"Trainer"}},
        {"a plane the normal title", 0, 2, 0, false, true, false, "Three runways", {"Trainer"}, {"Trainer"}},
        {"a drone on a track without a drone title", 0, 1, 0, true, true, false, "Crosswind", {"Trainer"}, {"Trainer"}},
        {"the track lists whatever track_handles_helis says", 0, 0, 3, false, false, false, "Morning circuit", {"Trainer"}, {"Trainer"}},
        {"a mode without tracks leaves the track name unset", 2, 0, 5, false, true, true, "", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MenuRig r;
        ASSERT_TRUE(r.Open());
        SceneController_menu& m = *r.menu;
        // The flag is set on the chosen vehicle itself. The first two rows both use vehicle 0, so
        // the flag alone accounts for their different track names.
        m.helis[size_t(c.vehicle)].isDrone = c.drone;
        m.advanced_scenarios[0].gameModes[size_t(c.mode)].track_handles_helis = c.handles;
        // Track position 0 then points at nothing. The start must still succeed, with an empty
        // track name and no vehicle lists.
        if (c.noTracks) m.advanced_scenarios[0].gameModes[size_t(c.mode)].tracks.clear();
        ASSERT_TRUE(m.StartGame(GameChoice{0, c.mode, c.track, c.vehicle, false}));
        PersistanceController* p = PersistanceController::Instance();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->actual_trackName, c.trackName);
        if (c.noTracks) {
            EXPECT_TRUE(p->tracks_vehicles.empty());
        } else {
            // The carrier gets the lists of all the mode's tracks. Entry 1 is checked whichever
            // track the row chose, and also in the row where track_handles_helis is false.
            ASSERT_EQ(p->tracks_vehicles.size(), 3u);
            EXPECT_EQ(p->tracks_vehicles[1].easy_vehicles, c.easy1) << "Trainer and Aerobat, each in one list";
            EXPECT_EQ(p->tracks_vehicles[1].pro_vehicles, c.pro1);
        }
        // The expected number is read from the catalogue, because this key holds the mode's
        // gameMode_id and not its position.
        EXPECT_EQ(r.app->Prefs().GetInt("gameMode_choice_fix"), m.gameModes[size_t(c.mode)].gameMode_id);
        // Reaching the loader is enough to show that the start went through, as the carrier has
        // already been checked, so the rows do not wait for the game scene.
        ASSERT_TRUE(r.app->RunUntilOrFail([&] { return r.app->ActiveSceneName() == "NeutralScene1"; }, 60, "the loader"));
    }
}

// For the scenario, mode and track, CallStart replaces a bad key with position 0, logs it and
// still starts. The menu's start button behaves differently: a mode or vehicle outside the
// catalogue starts no game.
TEST(SceneController_menu, StoredKeysOutsideTheCatalogueAreBoundedAtTheStart) {
    MenuRig r;
    ASSERT_TRUE(r.Open());
    SceneController_menu& m = *r.menu;
    // The stored main mode -3 reads as 0. With this id moved to 5 no mode answers to 0, so the
    // position key is consulted; its 9 is out of range too, and the choice ends at position 0,
    // Free Flight.
    m.advanced_scenarios[0].gameModes[0].main_game_mode_id = 5;  // main mode 0 now matches no mode
    PreferenceStore& prefs = r.app->Prefs();
    prefs.SetInt("scenario_choice", 4);
    prefs.SetInt("gameMode_choice", 9);
    prefs.SetInt("gameMode_choicemain_game_mode_id", -3);
    prefs.SetInt("track_choice", 30);
    // The one key in range. It must come through unchanged as the Cub beside the others that are
    // bounded.
    prefs.SetInt("vehicle_choice", 3);
    m.CallStart();
    EXPECT_TRUE(r.app->HasLog("stored scenario under \"scenario_choice\" 4 is outside the catalogue"));
    EXPECT_TRUE(r.app->HasLog("mode position 9 is outside the catalogue"));
    EXPECT_TRUE(r.app->HasLog("stored track under \"track_choice\" 30 is outside the catalogue"));
    PersistanceController* p = PersistanceController::Instance();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->gameMode_resource, "FreeFlight");
    EXPECT_EQ(p->actual_trackName, "Morning circuit");
    EXPECT_EQ(p->vehicle_resource, "Cub");
    EXPECT_TRUE(r.app->RunUntilOrFail([&] { return r.app->ActiveSceneName() == "Airfield"; }, 600, "the game scene"));
}

TEST(SceneController_menu, AFirstVisitAndAReturnEachEndWithOneFreshCarrier) {
    MenuRig r;
    ASSERT_TRUE(r.Open());
    auto carriers = [&] { return r.app->FindObjectsOfType<PersistanceController>(true); };
    ASSERT_EQ(carriers().size(), 1u);
    ASSERT_TRUE(r.menu->StartGame(GameChoice{0, 0, 0, 0, false}));
    ASSERT_TRUE(r.app->RunUntilOrFail([&] { return r.app->ActiveSceneName() == "Airfield"; }, 600, "the game scene"));
    // A Ref turns false once its object is destroyed, which the check after the return relies on.
    // A plain pointer would stay non-null and dangle.
    Ref<PersistanceController> first = PersistanceController::Instance();
    ASSERT_TRUE(first);
    first->ReturnToMenu();
    ASSERT_TRUE(r.app->RunUntilOrFail([&] { return r.app->ActiveSceneName() == "MainMenu"; }, 600, "the menu again"));
    // Time for the new menu to finish its set-up, 0.1 s after it loads, before the carriers are
    // counted.
    r.app->RunFor(0.3);
    EXPECT_FALSE(first) << "the old carrier is destroyed";
    ASSERT_EQ(carriers().size(), 1u);
    EXPECT_EQ(carriers()[0]->main_menu_sceneName, "MainMenu");
}

// The rig is not used here because its Open runs on until start1, and the notice has been decided
// by then. The set-up data has to be changed between the menu's first frame and start1.
TEST(SceneController_menu, TheNoticeShowsOncePerVersionAndNeverWithAnEmptyText) {
    struct Case { const char* what; bool has; std::string text; float saved; bool shown; } cases[] = {
        {"a new version", true, "Hangar closed on Sunday", 1, true},
        {"the version already shown", true, "Hangar closed on Sunday", 2, false},
        {"an empty text", true, "", 0, false},
        {"no news", false, "Hangar closed on Sunday", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto app = MakeGameApp();
        // Holds the version of the last notice shown. Against the current version 2, a saved 1
        // lets the notice appear and a saved 2 holds it back.
        app->Prefs().SetFloat("ImportantInfo", c.saved);
        ASSERT_TRUE(app->LoadSceneNow("MainMenu"));
        app->RunFrames(1);
        auto* menu = app->FindObjectOfType<SceneController_menu>();
        ASSERT_NE(menu, nullptr);
        menu->gameSetup->hasImportantNews = c.has;
        menu->gameSetup->importantNews = c.text;
        menu->gameSetup->actual_version = 2;
        ASSERT_TRUE(app->RunUntilOrFail([&] { return menu->start1; }, 200, "start1"));
        GameObject* window = app->Find("MenuCamera/ImportantInfoWindow");
        EXPECT_EQ(window != nullptr, c.shown);
        EXPECT_EQ(menu->displayingInfo, c.shown);
        // Only a notice that was really shown marks its version as seen. With an empty text the
        // key stays at 0.
        EXPECT_FLOAT_EQ(app->Prefs().GetFloat("ImportantInfo"), c.shown ? 2.0f : c.saved);
        if (c.shown) {
            auto* w = window->GetComponent<ImportantInfoWindow>();
            EXPECT_EQ(w->message_disp->text, c.text);
            EXPECT_FLOAT_EQ(w->message_disp->GetTransform().LocalScale().x, 0.575f);
        }
    }
}

TEST(SceneController_menu, TheBackKeyOpensTheQuitDialogOnlyWhileNoPanelIsIn) {
    MenuRig r;
    ASSERT_TRUE(r.Open());
    auto back = [&] {
        std::vector<std::string> errors;
        // Script times count from application start, so the key press is placed 0.05 s ahead of
        // the present clock. The 0.3 s run afterwards covers both the press and the reaction to
        // it.
        const double at = r.app->GetTime().realtimeSinceStartup + 0.05;
        r.app->GetSystem<InputSystem>()->PlayScript(InputScript::Parse(std::to_string(at) + " back\n", errors));
        r.app->RunFor(0.3);
    };
    r.Tap("MenuPlay");
    ASSERT_EQ(r.Current(), "ScenarioPanel");
    back();
    EXPECT_FALSE(r.menu->quitDialog->ActiveSelf());
    EXPECT_EQ(r.Current(), "MainPanel") << "the panel's own back";
    // MainPanel is the current panel now, and it counts as no panel being in, so this press
    // reaches the menu itself. It only opens the dialog and does not ask the application to quit.
    back();
    EXPECT_TRUE(r.menu->quitDialog->ActiveSelf());
    EXPECT_FALSE(r.app->QuitRequested());
}

TEST(SceneController_menu, OnlyMoveCameraZeroMovesTheCameraAndStandardCameraOnlyAfterAMove) {
    MenuRig r;
    ASSERT_TRUE(r.Open());
    auto* player = r.menu->stageCamera->GetComponent<UITweenPlayer>();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->played, (Names{"Intro_mov", "Intro_rot"}));
    // Drops the two intro tweens, so that the list holds only what the calls below play.
    player->played.clear();
    r.menu->StandardCamera();
    r.menu->MoveCamera(1);
    r.menu->MoveCamera(-1);
    EXPECT_TRUE(player->played.empty());
    EXPECT_FALSE(r.menu->cam_hasMoved);
    r.menu->MoveCamera(0);
    EXPECT_TRUE(r.menu->cam_hasMoved);
    r.menu->StandardCamera();
    // The second call must add nothing: the first has already brought the camera back, so each
    // return tween appears once in the expected list.
    r.menu->StandardCamera();
    EXPECT_EQ(player->played, (Names{"PanelMove_pos", "PanelMove_rot", "BackToStandardPos", "BackToStandardRot"}));
}

// The ids are joined as decimal text, scenario first, and read as one number: 3 and 12 give 312,
// while 0 and 7 give "07", which is 7. A result that is negative or above 32 bits gives 0, which
// stands for no match.
TEST(SceneController_menu, TheMatchGroupJoinsTheTwoGroupIdsAndOffersNoMatchWhenTheyDoNotFit) {
    struct Case { int scenario, mode; uint32_t expected; bool error; } cases[] = {
        {1, 0, 10, false}, {0, 7, 7, false}, {3, 12, 312, false},
        {4294967, 296, 0, true},  // "4294967296" is one past the largest 32-bit value
        {-1, 5, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.scenario) + "|" + std::to_string(c.mode));
        MenuRig r;
        ASSERT_TRUE(r.Open());
        r.menu->gameSetup->scenarios[0].gameCenter_group_id = c.scenario;
        r.menu->gameSetup->gameModes[1].gameCenter_group_id = c.mode;
        // Selects gameModes[1], the mode whose group id was just set. With another main mode the
        // row's value would not be the one read.
        r.app->Prefs().SetInt("gameMode_choicemain_game_mode_id", 1);
        EXPECT_EQ(r.menu->GetGCMatchId(), c.expected);
        EXPECT_EQ(r.app->HasLog("does not fit 32 bits; no match for this choice"), c.error);
        if (!c.error) continue;
        // Only the rows that do not fit get this far. A match id of 0 must not block the start,
        // and the game runs as single player.
        ASSERT_TRUE(r.menu->StartGame(GameChoice{0, 1, 0, 0, false}));
        EXPECT_EQ(PersistanceController::Instance()->gc_match_id, 0u);
        EXPECT_TRUE(r.app->RunUntilOrFail([&] { return r.app->ActiveSceneName() == "Airfield"; }, 600, "the single-player game"));
    }
}

TEST(SceneController_menu, TheLessonStartFillsTheCarrierForTheTrainingScene) {
    MenuRig r;
    ASSERT_TRUE(r.Open());
    // The selection has to come before StartTraining. It writes the lesson's scenario and mode
    // into the menu's ordinary keys, replacing the player's last choice there.
    r.menu->SelectTraining();
    EXPECT_EQ(r.Key("scenario_choice"), 1);
    EXPECT_EQ(r.Key("gameMode_choice"), 8);
    EXPECT_EQ(r.Key("gameMode_choicemain_game_mode_id"), 8);
    r.menu->StartTraining();
    PersistanceController* p = PersistanceController::Instance();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->gameMode_resource, "House_training");
    EXPECT_EQ(p->scenario_resource, "Airfield");
    EXPECT_EQ(p->vehicle_resource, "Trainer");
    // The lesson gives the carrier key names of its own instead of track_choice,
    // gameMode_choice_fix and vehicle_choice, which a normal start uses.
    EXPECT_EQ(p->track_saveName, "tutorial_house_heli");
    EXPECT_EQ(p->gameMode_saveName, "tutorial_house_heli_fix");
    EXPECT_EQ(p->vehicle_saveName, "training_heli");
    EXPECT_EQ(p->nextScene, "Airfield");
    EXPECT_EQ(p->actual_levelUnlock_saveName, "Airfield_Free Flight_unlock");
    EXPECT_EQ(r.Key("tutorial_house_heli_fix"), 5);
    EXPECT_TRUE(r.menu->loadingScreen->GetGameObject().ActiveSelf());
    EXPECT_TRUE(r.app->RunUntilOrFail([&] { return r.app->ActiveSceneName() == "NeutralScene1"; }, 60, "the loader"));
}

TEST(SceneController_menu, AMatchChoiceIsBoundedToThisCatalogueBeforeItIsStored) {
    MenuRig r;
    ASSERT_TRUE(r.Open());
    // Each argument fails in its own way: an unknown scenario name, a mode past the end and a
    // negative track. All three must be stored as 0.
    r.menu->SetSelectionBasedOnMatchInfo("Nowhere", 12, -4);
    EXPECT_TRUE(r.menu->multiplayer_on);
    EXPECT_EQ(r.Key("scenario_choice"), 0);
    EXPECT_EQ(r.Key("gameMode_choicemain_game_mode_id"), 0);
    EXPECT_EQ(r.Key("track_choice"), 0);
    // The match already fixes scenario, mode and track, so the menu goes straight to the vehicle
    // panel.
    EXPECT_EQ(r.Current(), "HeliSelect");
    // Values in range and other than 0 show that a valid choice is stored as it came and not reset
    // along with the bad ones.
    r.menu->SetSelectionBasedOnMatchInfo("Airfield", 1, 2);
    EXPECT_EQ(r.Key("gameMode_choicemain_game_mode_id"), 1);
    EXPECT_EQ(r.Key("track_choice"), 2);
}

}  // namespace
}  // namespace pw
