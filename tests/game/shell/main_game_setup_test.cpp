/*
 * Checks how Derive() turns a catalogue and the stored preferences into a flat list of boards,
 * locks on tracks and off flags on vehicles, modes and scenarios. Most tests fill a small
 * catalogue by hand, store their preferences and then call Derive(), repeating the call after a
 * preference changes. The last test loads the shipped menu scene instead and lets the component
 * derive its data by itself.
 */
#include "game/shell/main_game_setup.h"

#include <gtest/gtest.h>

#include "game/game_test_app.h"

namespace pw {
namespace {

AdvancedTrack Track(std::string title, int unlock, int board) {
    AdvancedTrack t;
    t.title = std::move(title);
    t.unlock_level = unlock;
    t.board_id = board;
    return t;
}

// Two scenarios: A (modes B with three tracks, C with none) and D (mode B with one track).
void FillCatalogue(MainGameSetup& g) {
    // The first and third lists describe the same two scenarios by index: a scenario rule switches
    // off an entry of scenarios, a mode rule one inside advanced_scenarios.
    g.scenarios.resize(2);
    g.helis.resize(2);
    g.advanced_scenarios.resize(2);
    // References into the lists are taken after the resize, since a resize that reallocates would
    // leave them dangling.
    auto& a = g.advanced_scenarios[0];
    a.title = "A";
    a.gameModes.resize(2);
    a.gameModes[0].title = "B";
    a.gameModes[0].main_game_mode_id = 4;
    a.gameModes[0].tracks = {Track("t0", 0, 10), Track("t1", 1, 11), Track("t3", 3, 12)};
    a.gameModes[1].title = "C";
    a.gameModes[1].main_game_mode_id = 5;
    auto& d = g.advanced_scenarios[1];
    d.title = "D";
    d.gameModes.resize(1);
    d.gameModes[0].title = "B";
    d.gameModes[0].main_game_mode_id = 4;
    d.gameModes[0].tracks = {Track("d0", 0, 20)};
}

// Members are destroyed in reverse order, so the scope closes before the app it refers to is gone.
// Keep app declared first.
struct Fixture {
    std::unique_ptr<TestApp> app = MakeGameApp();
    App::Scope scope{*app};
    MainGameSetup* g = nullptr;
    Fixture() {
        GameObject& go = app->CreateObject("GameSetup");
        // The object is made inactive before the component is added, so that the test decides when
        // Derive() runs, once the catalogue is filled.
        go.SetActive(false);
        g = &go.AddComponent<MainGameSetup>();
        FillCatalogue(*g);
    }
};

TEST(MainGameSetup, BoardsFollowScenarioModeAndTrackOrder) {
    Fixture f;
    f.g->Derive();
    std::vector<int> ids;
    for (auto& b : f.g->boards) ids.push_back(b.boardId);
    // Scenario A gives 10, 11 and 12 from mode B and nothing from the empty mode C; scenario D
    // then adds 20.
    EXPECT_EQ(ids, (std::vector<int>{10, 11, 12, 20}));
    EXPECT_EQ(f.g->boards[0].name, "t0");
}

TEST(MainGameSetup, TracksUnlockFromTheStoredLevel) {
    Fixture f;
    f.g->Derive();
    // This reference is used again after the second Derive(), which therefore has to update the
    // tracks in place.
    auto& tracks = f.g->advanced_scenarios[0].gameModes[0].tracks;
    // The preference key joins the scenario title and the mode title, here A and B, so renaming
    // either one loses the stored progress.
    EXPECT_EQ(f.g->advanced_scenarios[0].gameModes[0].unlock_level_save_name, "A_B_unlock");
    EXPECT_FALSE(tracks[0].locked);
    EXPECT_TRUE(tracks[1].locked);
    EXPECT_TRUE(tracks[2].locked);
    // A track opens when its unlock_level is at most the stored level: 3 opens the tracks at 1 and
    // 3, while the earlier missing value counted as 0 and opened just the first.
    f.app->Prefs().SetInt("A_B_unlock", 3);
    f.g->Derive();
    EXPECT_FALSE(tracks[1].locked);
    EXPECT_FALSE(tracks[2].locked);
    EXPECT_TRUE(f.g->advanced_scenarios[1].gameModes[0].tracks[0].locked == false);
}

TEST(MainGameSetup, ANegativeStoredUnlockLevelReadsAsZero) {
    // The lowest int is written as a subtraction because 2147483648 doesn't fit an int before the
    // minus sign is applied.
    struct Case { int stored, level, errors; bool t0, t1; } cases[] = {
        {-1, 0, 1, false, true}, {-2147483647 - 1, 0, 1, false, true}, {0, 0, 0, false, true}, {1, 1, 0, false, false}};
    for (auto c : cases) {
        SCOPED_TRACE(c.stored);
        Fixture f;
        f.app->Prefs().SetInt("A_B_unlock", c.stored);
        f.g->Derive();
        auto& mode = f.g->advanced_scenarios[0].gameModes[0];
        EXPECT_EQ(mode.actual_unlock_level, c.level);
        EXPECT_EQ(mode.tracks[0].locked, c.t0) << "a track with unlock_level 0 is always open";
        EXPECT_EQ(mode.tracks[1].locked, c.t1);
        EXPECT_EQ(f.app->LogCount("\"A_B_unlock\" is negative; reading it as 0"), c.errors);
    }
}

TEST(MainGameSetup, DeviceRulesHideTheirItemsAndSkipBadIds) {
    Fixture f;
    f.g->device_dep_onOff.resize(2);
    // A rule holds three pairs of flag and number, for scenario, mode and vehicle. A mode rule
    // also uses the scenario number, although the scenario flag is false: this one means main mode
    // 4 in scenario 0.
    DeviceDependentInfo vehicle{false, 0, false, 0, true, 1};
    DeviceDependentInfo mode{false, 0, true, 4, false, 0};
    DeviceDependentInfo scenario{true, 1, false, 0, false, 0};
    // Vehicle 7, scenario -1 and scenario 9 lie outside the lists of two.
    DeviceDependentInfo badVehicle{false, 0, false, 0, true, 7};
    DeviceDependentInfo badScenario{true, -1, false, 0, false, 0};
    DeviceDependentInfo badModeScenario{false, 9, true, 4, false, 0};
    // Bad rules stand between good ones, so a bad one that ended the loop would leave later items
    // switched on.
    f.g->device_dep_onOff[1].stuff_to_switch_off = {badVehicle, vehicle, badScenario, mode, badModeScenario, scenario};
    // The stored class is the index into device_dep_onOff, so this selects the entry filled above.
    f.app->Prefs().SetInt("device_settings", 1);
    f.g->Derive();
    EXPECT_TRUE(f.g->helis[1].off);
    EXPECT_FALSE(f.g->helis[0].off);
    EXPECT_TRUE(f.g->advanced_scenarios[0].gameModes[0].off);   // main mode 4 in scenario 0
    EXPECT_FALSE(f.g->advanced_scenarios[0].gameModes[1].off);  // main mode 5
    EXPECT_FALSE(f.g->advanced_scenarios[1].gameModes[0].off);  // other scenario untouched
    EXPECT_TRUE(f.g->scenarios[1].off);
    EXPECT_EQ(f.app->LogCount("rule skipped"), 3);
}

TEST(MainGameSetup, AStoredDeviceClassWithoutRulesAppliesNone) {
    // The list has one entry, so 5 is past its end and -2 before its start. The rule in entry 0
    // would hide vehicle 0, which exposes a fallback to that entry.
    for (int stored : {5, -2}) {
        SCOPED_TRACE(stored);
        Fixture f;
        f.g->device_dep_onOff.resize(1);
        f.g->device_dep_onOff[0].stuff_to_switch_off = {DeviceDependentInfo{false, 0, false, 0, true, 0}};
        f.app->Prefs().SetInt("device_settings", stored);
        f.g->Derive();
        EXPECT_FALSE(f.g->helis[0].off);
        EXPECT_EQ(f.app->LogCount("no device rules applied"), 1);
    }
}

TEST(MainGameSetup, DroneTitleOnlyWhenSet) {
    AdvancedTrack t = Track("plain", 0, 0);
    // Without a droneTitle the drone variant falls back to the plain title.
    EXPECT_EQ(t.GetTitle(true), "plain");
    t.droneTitle = "drone";
    EXPECT_EQ(t.GetTitle(true), "drone");
    EXPECT_EQ(t.GetTitle(false), "plain");
}

TEST(MainGameSetup, TheShippedMenuCatalogueDerivesBoardsAndLocks) {
    auto app = MakeGameApp();
    // Stored before the scene loads, because the component derives its locks while the menu
    // starts. Level 1 leaves the third track locked.
    app->Prefs().SetInt("Airfield_Free Flight_unlock", 1);
    ASSERT_TRUE(app->LoadSceneNow("MainMenu"));
    app->RunFrames(2);
    auto* g = app->FindObjectOfType<MainGameSetup>();
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->boards.size(), 9u)
        << "three free-flight tracks, three airliner routes, the target range, the Valley's free flight, then the turret range's track";
    EXPECT_EQ(g->boards[6].name, "Target range");
    EXPECT_EQ(g->boards[7].name, "Over the valley");
    EXPECT_EQ(g->boards[8].name, "Turret range");
    EXPECT_EQ(g->boards[8].boardId, 41);
    EXPECT_EQ(g->boards[3].name, "Three fields");
    EXPECT_EQ(g->boards[3].boardId, 11);
    EXPECT_TRUE(g->boards[3].times) << "an airliner route keeps its flight times";
    auto& tracks = g->advanced_scenarios.at(0).gameModes.at(0).tracks;
    EXPECT_FALSE(tracks[0].locked);
    EXPECT_FALSE(tracks[1].locked);
    EXPECT_TRUE(tracks[2].locked);
    EXPECT_EQ(app->ErrorCount(), 0);
}

}  // namespace
}  // namespace pw
