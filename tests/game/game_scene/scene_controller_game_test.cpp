/*
 * Checks the game scene's controller on whole apps: how it sets up mode, vehicle and briefing from
 * the carrier in persis, and how the start runs through start0, start1 and start2. The start hold
 * keeps start1 back until ReleaseStartHold, and the controls are enabled at start2. Most tests
 * load the Airfield directly and get the debug carrier; the first goes through the menu and the
 * loader. Preferences that steer the set-up have to be written before the scene loads. Other tests
 * cover fast restarts, pause broadcasts and the vehicle check, which writes its choice back into
 * the carrier.
 */
#include "game/game_scene/scene_controller_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "engine/runner/runner.h"
#include "game/controls/controls.h"

#include "engine/services/services_system.h"
#include "game/game_scene/stand_in_vehicle.h"
#include "game/register_game.h"
#include "game/game_test_app.h"
#include "game/menu/scene_controller_menu.h"
#include "game/modes/free_flight_controller.h"
#include "game/shell/main_game_setup.h"
#include "game/shell/main_audio_controller.h"
#include "game/shell/music_controller.h"
#include "game/shell/persistance_controller.h"

namespace pw {
namespace {

// Counts the pause broadcasts that reach its object.
struct PauseProbe : Behaviour {
    // Exact counts, so a broadcast that arrives twice is noticed as well as one that does not
    // arrive.
    int pauses = 0, unpauses = 0;
    void PauseGame() { ++pauses; }
    void UnPauseGame() { ++unpauses; }
    // Registers both methods as messages, which is how a broadcast finds them by name. Without
    // this the counters would stay at zero.
    static void Reflect(TypeBuilder<PauseProbe>& t) {
        PW_MESSAGE(t, PauseGame);
        PW_MESSAGE(t, UnPauseGame);
    }
};

// Ten seconds at 60 frames per second, used as the frame limit for waits that include loading a
// scene.
constexpr int64_t kFrames10s = 600;

// A missing key gives a text that matches no expected value, so the failure message shows what was
// wrong. The value must hold a string: std::get throws on another type.
std::string Str(const AnalyticsEvent& e, const char* key) {
    auto* v = Find(e, key);
    return v ? std::get<std::string>(*v) : "<missing>";
}

// Returns null when the object or its component is not there, so callers assert on it before use.
SceneController_game* Controller(App& app) {
    GameObject* go = app.Find("SceneController");
    return go ? go->GetComponent<SceneController_game>() : nullptr;
}

// Starts "Airfield" directly (its debug carrier) and runs until the controller exists.
SceneController_game* StartAirfield(TestApp& app) {
    // Not a fatal check, since this function returns a value. If the load fails, the callers' test
    // for a null controller ends the test.
    EXPECT_TRUE(app.LoadSceneNow("Airfield"));
    app.RunFrames(1);
    return Controller(app);
}

// From the menu through the loader into the game scene, with a filled carrier.
TEST(SceneController_game, StartedThroughTheLoaderSendsMissionStartedAndRunsTheStagedStart) {
    // Follows one start from the menu to the running game. The steps depend on their order, since
    // each stage is first shown not to have happened yet and then to happen in time.
    auto app = MakeGameApp();
    ASSERT_TRUE(app->LoadSceneNow("MainMenu"));
    app->RunFrames(2);
    auto* menu = app->FindObjectOfType<SceneController_menu>();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->StartGame(GameChoice{0, 0, 1, 0, false}));  // Airfield, free flight, "Crosswind", Trainer
    // The loader sits between the menu and the game, so the scene is waited for by name instead of
    // being expected after a fixed number of frames.
    ASSERT_TRUE(app->RunUntilOrFail([&] { return app->ActiveSceneName() == "Airfield"; }, kFrames10s, "the game scene"));
    // Fatal, because the next statement dereferences the event that FindEvent returns.
    ASSERT_EQ(CountEvents(*app, "missionStarted"), 1);
    const AnalyticsEvent& started = *FindEvent(*app, "missionStarted");
    EXPECT_EQ(Str(started, "scene"), "Airfield");
    EXPECT_EQ(Str(started, "mode"), "FreeFlight");
    EXPECT_EQ(Str(started, "track"), "Crosswind");
    EXPECT_EQ(Str(started, "plane"), "Trainer");
    for (const char* key : {"build", "platform", "date", "timestamp"}) EXPECT_NE(Find(started, key), nullptr) << key;

    app->RunFrames(1);
    SceneController_game* sc = Controller(*app);
    ASSERT_NE(sc, nullptr);
    EXPECT_TRUE(sc->persis);
    EXPECT_EQ(sc->persis->game_sceneName, "Airfield");
    EXPECT_TRUE(sc->actual_gameMode_root);  // "GameModes/FreeFlight"
    EXPECT_NE(sc->actual_gameMode_root->GetComponent<FreeFlightController>(), nullptr);
    ASSERT_TRUE(sc->v_instantiated);        // "Vehicles/Trainer"
    // The suffix shows that the vehicle is an instance of the template and not the template
    // itself.
    EXPECT_EQ(sc->v_instantiated->name, "Trainer(Clone)");
    EXPECT_EQ(sc->BriefingTitle(), "FREE FLIGHT");
    EXPECT_EQ(sc->BriefingTrack(), "Crosswind");
    EXPECT_EQ(sc->BriefingText(), "Take off from any runway and fly where you like.");
    // The carrier handed the catalogue's boards to the scene's score table.
    ASSERT_TRUE(sc->scoreSubmit);
    EXPECT_EQ(sc->scoreSubmit->boards.size(), 9u);

    // start0 comes 0.2 s after set-up.
    EXPECT_FALSE(sc->start0);
    // 0.15 s is just short of the delay. The wait that follows allows 10 more frames, about 0.17
    // s, so start0 is pinned to a narrow window.
    app->RunFor(0.15);
    EXPECT_FALSE(sc->start0);
    ASSERT_TRUE(app->RunUntilOrFail([&] { return sc->start0; }, 10, "start0"));
    // The start hold keeps start1 back.
    app->RunFor(3.0);
    EXPECT_FALSE(sc->start1);
    EXPECT_TRUE(sc->gameStart_hold);
    ASSERT_TRUE(sc->inputController);
    EXPECT_FALSE(sc->inputController->Enabled());
    // Added while the hold is still set, so the probe is in place when start1 sends its unpause
    // broadcast to the vehicle.
    auto* vehicle = &sc->v_instantiated->AddComponent<PauseProbe>();
    EXPECT_EQ(vehicle->unpauses, 0);
    sc->ReleaseStartHold();
    ASSERT_TRUE(app->RunUntilOrFail([&] { return sc->start1; }, 3, "start1"));
    EXPECT_EQ(vehicle->unpauses, 1);

    // The free-flight mode runs the 4 s countdown: a beep and a digit each second.
    auto* audio = sc->mainAudio.Get();
    ASSERT_NE(audio, nullptr);
    // After 3.5 s three sounds have played and start2 is still down. The fourth beep and the start
    // sound must both come within the next 60 frames.
    app->RunFor(3.5);
    EXPECT_FALSE(sc->start2);
    EXPECT_EQ(audio->PlayCount(), 3);
    ASSERT_TRUE(app->RunUntilOrFail([&] { return sc->start2; }, 60, "start2"));
    EXPECT_EQ(audio->PlayCount(), 5);  // four beeps and the start sound
    // The start sound has to be the last one played, after the beep for the final digit.
    EXPECT_EQ(audio->LastClip(), sc->stuffHolder->start_sound.Get());
    EXPECT_EQ(sc->Messages(), (std::vector<std::string>{"3", "2", "1", "0"}));
    EXPECT_TRUE(sc->inputController->Enabled());
    app->RunFrames(2);
    EXPECT_TRUE(sc->actual_gameMode_root->GetComponent<FreeFlightController>()->RunStarted());
    EXPECT_EQ(app->ErrorCount(), 0);
}

TEST(SceneController_game, CountdownOfZeroStartsAtOnceWithOnlyTheStartSound) {
    auto app = MakeGameApp();
    auto* sc = StartAirfield(*app);
    ASSERT_NE(sc, nullptr);
    ASSERT_TRUE(sc->inputController);
    EXPECT_FALSE(sc->inputController->Enabled());
    // Compared as a difference, so sounds played during set-up do not matter. No frame runs
    // between the two readings: a countdown of zero has to finish inside the call.
    int64_t before = sc->mainAudio->PlayCount();
    sc->StartCountdown(0);
    EXPECT_TRUE(sc->start2);
    EXPECT_EQ(sc->mainAudio->PlayCount(), before + 1);
    EXPECT_TRUE(sc->inputController->Enabled());
}

// Records, while the start hold is set, how far the control values and the vehicle moved.
struct HoldRecorder : Behaviour {
    // Kept apart from the component because the app inside pw::Run is gone when the results are
    // checked. The test owns the struct and the recorder writes through the pointer.
    struct Result {
        int holdFrames = 0;
        float maxThrust = 0;
        float maxTravel = 0;
        int controlModeSeen = 0;
    };
    Result* out = nullptr;
    Vector3 firstPos;
    bool havePos = false;
    // LateUpdate comes after the frame's updates, so it sees the control values that the frame
    // ended with.
    void LateUpdate() override {
        // Looked up in every frame, because the recorder is created before the game scene and
        // there is no controller to find at first.
        GameObject* go = GetApp().Find("SceneController");
        auto* sc = go ? go->GetComponent<SceneController_game>() : nullptr;
        if (!out || !sc || !sc->gameStart_hold || !sc->inputController) return;
        ++out->holdFrames;
        // Keeps the largest value seen, so a throttle that jumps up for a single frame and falls
        // back is still caught.
        out->maxThrust = std::max(out->maxThrust, std::fabs(sc->inputController->thrust_input));
        out->controlModeSeen = std::max(out->controlModeSeen, sc->inputController->control_mode);
        if (!sc->v_instantiated) return;
        Vector3 p = sc->v_instantiated->GetTransform().Position();
        // The first position seen under the hold is the reference, so placing the vehicle at its
        // start point does not count as travel.
        if (!havePos) {
            firstPos = p;
            havePos = true;
        }
        out->maxTravel = std::max(out->maxTravel, (p - firstPos).Magnitude());
    }
};

TEST(SceneController_game, AHeadlessRunWithAPadAndAHeldThrottleKeyMovesNothingDuringTheStartHold) {
    // On the desktop the keys are the controls; on a touch platform the pad's throttle would
    // switch the sticks to the keys.
    struct Case { const char* platform; int mode; } cases[] = {{"Linux", 2}, {"Android", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.platform);
        // Separate script, preferences and log names for each platform, so the second run cannot
        // pick up settings stored by the first.
        std::string dir = TempDir() + "/" + c.platform;
        std::string script = dir + "_input.txt";
        // The stream is a temporary and closes at the end of this statement, so the script is
        // complete on disk before the run reads it. The pad's stick is pushed and let go again,
        // while the w key goes down and is not released.
        std::ofstream(script) << "0.0 joystick add \"Xbox Wireless Controller\"\n"
                                 "0.6 pad stick left 0.0 1.0\n"
                                 "0.8 pad stick left 0.0 0.0\n"
                                 "0.6 key down w\n";
        RunOptions options;
        std::string error;
        ASSERT_TRUE(ParseCommandLine({"--headless", "--scene", "Airfield", "--input", script, "--frames", "240", "--prefs",
                                      dir + "_prefs.db", "--log", dir + "_log.txt", "--platform", c.platform},
                                     options, error))
            << error;
        // Declared outside the callback, since it has to outlive the run.
        HoldRecorder::Result result;
        int rc = pw::Run(options, RegisterGame, [&](App& app) {
            // One frame before the scene loads: the pad is connected when the scene's input
            // controller looks for it (as on the road from the boot scene).
            app.RunFrames(1);
            GameObject& g = app.CreateObject("HoldRecorder");
            // Without this the scene load that follows would remove the recorder along with the
            // other objects.
            app.DontDestroyOnLoad(g);
            g.AddComponent<HoldRecorder>().out = &result;
        });
        EXPECT_EQ(rc, 0);
        // Guards the checks below: with no held frames recorded, the largest thrust and travel
        // would be zero and pass without testing anything.
        EXPECT_GT(result.holdFrames, 200);
        EXPECT_EQ(result.maxThrust, 0);
        EXPECT_EQ(result.controlModeSeen, c.mode);  // the pad's throttle did not reach the controls
        EXPECT_LT(result.maxTravel, 0.2f);
    }
}

TEST(SceneController_game, TheStoredTransmitterLayoutHoldsFromStart0) {
    // layout, and whether the left stick is the throttle stick
    struct Case { int stored; int layout; bool leftThrottle; } cases[] = {{0, 2, true}, {1, 1, false}, {3, 3, false}, {4, 4, true}};
    for (auto c : cases) {
        SCOPED_TRACE(c.stored);
        auto app = MakeGameApp();
        // For 0 the key is left unset, so that row tests the default, which is layout 2. The value
        // is stored before the scene loads, as the layout is read during the start.
        if (c.stored) app->Prefs().SetInt("RemoteMode", c.stored);
        auto* sc = StartAirfield(*app);
        ASSERT_NE(sc, nullptr);
        ASSERT_TRUE(app->RunUntilOrFail([&] { return sc->start0; }, 60, "start0"));
        app->RunFrames(1);
        ASSERT_TRUE(sc->inputController);
        EXPECT_EQ(sc->inputController->remote_mode, c.layout);
        ASSERT_TRUE(sc->inputController->analogStick_left);
        // The stick that is not the throttle has isMiddle set. Layouts 2 and 4 have the throttle
        // on the left and 1 and 3 on the right, so exactly one of the two sticks has it.
        EXPECT_EQ(sc->inputController->analogStick_left->isMiddle, !c.leftThrottle);
        EXPECT_EQ(sc->inputController->analogStick_right->isMiddle, c.leftThrottle);
    }
}

TEST(SceneController_game, StartedDirectlyItUsesTheDebugCarrierAndItsMenuIsMainMenu) {
    auto app = MakeGameApp();
    auto* sc = StartAirfield(*app);
    ASSERT_NE(sc, nullptr);
    ASSERT_TRUE(sc->persis);
    EXPECT_EQ(sc->persis->gameMode_resource, "FreeFlight");
    EXPECT_TRUE(sc->v_instantiated);
    EXPECT_TRUE(sc->musicController);  // made from the scene's template
    EXPECT_EQ(app->Prefs().GetInt("time_counter"), 1);
    // The debug carrier records no menu scene: the way back still leads to "MainMenu".
    EXPECT_TRUE(sc->persis->main_menu_sceneName.empty());
    // With no menu scene recorded, ReturnToMenu has to fall back to a name of its own, which the
    // wait below checks.
    sc->persis->ReturnToMenu();
    ASSERT_TRUE(app->RunUntilOrFail([&] { return app->ActiveSceneName() == "MainMenu"; }, kFrames10s, "the menu"));
    // The event belongs to the road through the loader; a direct start and a return to the menu
    // send none.
    EXPECT_EQ(CountEvents(*app, "missionStarted"), 0);
}

TEST(SceneController_game, TimeCounterGrowsWithEachLoadOfTheScene) {
    auto app = MakeGameApp();
    // Both loads go through the same app and so share its preferences, which is where the counter
    // is kept. The returned controllers are not needed.
    StartAirfield(*app);
    StartAirfield(*app);
    EXPECT_EQ(app->Prefs().GetInt("time_counter"), 2);
}

TEST(SceneController_game, AStoredModeIndexOutsideTheTableUsesRowZero) {
    // One index past the end and one below zero, so both sides of the range check are tested.
    for (int stored : {7, -1}) {
        SCOPED_TRACE(stored);
        auto app = MakeGameApp();
        app->Prefs().SetInt("debug_gameMode_fix", stored);
        auto* sc = StartAirfield(*app);
        ASSERT_NE(sc, nullptr);
        EXPECT_EQ(sc->BriefingTitle(), "FREE FLIGHT");
        EXPECT_EQ(app->LogCount("is outside the mode table"), 1);
    }
}

TEST(SceneController_game, AVehicleTypeWithoutDescriptionShowsTheModeNameAlone) {
    for (int vType : {0, 5}) {
        SCOPED_TRACE(vType);
        auto app = MakeGameApp();
        auto* sc = StartAirfield(*app);
        ASSERT_NE(sc, nullptr);
        // Overrides the type found during set-up and runs the mode set-up again, so the briefing
        // is rebuilt for a type that has no text. The title must survive and the old text must be
        // cleared.
        sc->v_type = vType;
        sc->SetupGameMode(0);
        EXPECT_EQ(sc->BriefingTitle(), "FREE FLIGHT");
        EXPECT_EQ(sc->BriefingText(), "");
    }
}

TEST(SceneController_game, VehicleCheckAgainstTheTrackLists) {
    // The flag pro picks the list that applies. A vehicle on that list is kept, otherwise its
    // first entry replaces it. When the list is empty, a normal vehicle falls back to the first
    // pro entry, while a pro vehicle is kept.
    struct Case {
        std::string chosen;
        bool pro;
        std::vector<std::string> easy, proList;
        std::string expected;
    } cases[] = {
        {"Aerobat", false, {"Trainer", "Heli"}, {}, "Trainer"},     // not on the easy list: first easy
        {"Heli", false, {"Trainer", "Heli"}, {}, "Heli"},           // on it: kept
        {"Trainer", false, {}, {"Heli"}, "Heli"},                   // no easy list: first pro
        {"Trainer", true, {"Heli"}, {}, "Trainer"},                 // pro with an empty pro list: kept
        {"Trainer", true, {}, {"Heli"}, "Heli"},                    // pro not on the pro list
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        auto app = MakeGameApp();
        App::Scope scope(*app);
        GameObject& carrierObj = app->CreateObject("Carrier");
        auto& p = carrierObj.AddComponent<PersistanceController>();
        p.vehicle_resource = c.chosen;
        p.pro_vehicle_chosen = c.pro;
        // One entry, so it is the one that chosen_track 0 below selects.
        p.tracks_vehicles = {VehicleTrackInfo{0, c.easy, c.proList}};
        GameObject& scObj = app->CreateObject("Bare");
        // Switched off before the controller is added, and no frame runs, so CheckVehicleForTrack
        // is the step under test and not the whole scene set-up.
        scObj.SetActive(false);
        auto& sc = scObj.AddComponent<SceneController_game>();
        sc.persis = &p;
        sc.chosen_track = 0;
        sc.CheckVehicleForTrack();
        EXPECT_EQ(p.vehicle_resource, c.expected);  // written into the carrier, so retries keep it
    }
}

TEST(SceneController_game, AStoredTrackIndexOutsideTheListsSkipsTheVehicleCheck) {
    auto app = MakeGameApp();
    // The set-up has to survive a track without lists: it logs one line, leaves the carrier's
    // vehicle alone and still creates it.
    app->Prefs().SetInt("debug_track", 4);
    auto* sc = StartAirfield(*app);
    ASSERT_NE(sc, nullptr);
    EXPECT_EQ(app->LogCount("vehicle check skipped"), 1);
    EXPECT_EQ(sc->persis->vehicle_resource, "Trainer");
    EXPECT_TRUE(sc->v_instantiated);
}

TEST(SceneController_game, PauseBroadcastsReachTheVehicleAndItsChildren) {
    auto app = MakeGameApp();
    auto* sc = StartAirfield(*app);
    ASSERT_NE(sc, nullptr);
    app->RunFrames(2);
    // One probe on a child and one on the vehicle itself show that the broadcast goes down the
    // hierarchy. The start hold is not released here, so start1 adds no unpause of its own to the
    // counts.
    auto& child = sc->v_instantiated->GetTransform().GetChild(0)->GetGameObject().AddComponent<PauseProbe>();
    auto* vehicle = &sc->v_instantiated->AddComponent<PauseProbe>();
    sc->PauseGame();
    EXPECT_EQ(vehicle->pauses, 1);
    EXPECT_EQ(child.pauses, 1);
    sc->UnPauseGame();
    EXPECT_EQ(vehicle->unpauses, 1);
    EXPECT_EQ(child.unpauses, 1);
}

TEST(SceneController_game, FastRestartReplacesThePlaneKeepsTheFlagsAndIgnoresASecondCall) {
    auto app = MakeGameApp();
    auto* sc = StartAirfield(*app);
    ASSERT_NE(sc, nullptr);
    sc->ReleaseStartHold();
    // Waits for the last stage first, so that all three flags are up and the restart can be shown
    // to keep them.
    ASSERT_TRUE(app->RunUntilOrFail([&] { return sc->start2; }, kFrames10s, "start2"));
    // A Ref turns false when its object is destroyed, which is how the check after the restart
    // sees that the old plane is gone. A raw pointer could not tell.
    Ref<GameObject> old = sc->v_instantiated;
    auto* mode = sc->actual_gameMode_root->GetComponent<FreeFlightController>();
    sc->FastRestart();
    sc->FastRestart();  // while one runs: ignored
    // The flag is up as soon as the call returns, and that is what makes the second call be
    // ignored. It drops when the restart ends.
    EXPECT_TRUE(sc->fastRestart_yield);
    ASSERT_TRUE(app->RunUntilOrFail([&] { return !sc->fastRestart_yield; }, 60, "the fast restart"));
    EXPECT_EQ(sc->FastRestartsDone(), 1);
    // The mode is told about the restart once, although FastRestart was called twice.
    EXPECT_EQ(mode->FastRestartCount(), 1);
    EXPECT_FALSE(old);
    EXPECT_TRUE(sc->v_instantiated);
    EXPECT_TRUE(sc->start0 && sc->start1 && sc->start2);
    EXPECT_EQ(app->LogCount("FastRestart() SceneController --- THE END"), 1);
    EXPECT_EQ(app->LogCount("ignored: a fast restart is already running"), 1);
}

TEST(SceneController_game, AFastRestartWhoseVehicleTemplateIsMissingEndsAfterOneErrorLine) {
    auto app = MakeGameApp();
    auto* sc = StartAirfield(*app);
    ASSERT_NE(sc, nullptr);
    app->RunFrames(2);
    sc->persis->tracks_vehicles.clear();  // no track list puts an allowed vehicle in its place
    sc->persis->vehicle_resource = "NoSuchPlane";
    // Counted as a difference, so that just the errors of this restart are measured.
    int errorsBefore = app->ErrorCount();
    sc->FastRestart();
    // The flag must drop on failure too. If it stayed up, each later restart would be ignored as a
    // second call.
    ASSERT_TRUE(app->RunUntilOrFail([&] { return !sc->fastRestart_yield; }, 10, "the end of the fast restart"));
    EXPECT_EQ(app->ErrorCount() - errorsBefore, 1);
    EXPECT_EQ(app->LogCount("no vehicle template \"Vehicles/NoSuchPlane\""), 1);
    EXPECT_EQ(app->LogCount("FastRestart() SceneController ---- ended without a vehicle"), 1);
    // A restart that ends without a vehicle does not count as done and must not log the normal end
    // line.
    EXPECT_EQ(sc->FastRestartsDone(), 0);
    EXPECT_EQ(app->LogCount("FastRestart() SceneController --- THE END"), 0);
    // The next restart with a vehicle that exists runs through.
    sc->persis->vehicle_resource = "Trainer";
    sc->FastRestart();
    ASSERT_TRUE(app->RunUntilOrFail([&] { return !sc->fastRestart_yield; }, 60, "the second fast restart"));
    EXPECT_EQ(sc->FastRestartsDone(), 1);
    EXPECT_TRUE(sc->v_instantiated);
}

TEST(SceneController_game, FastRestartWithAHelicopterEndsOnceTheNewOneRegisters) {
    auto app = MakeGameApp();
    app->Prefs().SetInt("debug_track", 0);
    // Loads the scene without StartAirfield, which runs a frame at once, so the carrier can be
    // changed as early as possible.
    ASSERT_TRUE(app->LoadSceneNow("Airfield"));
    // The debug carrier with the helicopter.
    auto* persis = app->FindObjectOfType<PersistanceController>(true);
    // If the carrier does not exist right after the load, one frame is enough to create it.
    if (!persis) {
        app->RunFrames(1);
        persis = app->FindObjectOfType<PersistanceController>();
    }
    ASSERT_NE(persis, nullptr);
    auto* sc = Controller(*app);
    ASSERT_NE(sc, nullptr);
    // The restart reads the vehicle name from the carrier, so it has to be changed before the
    // call.
    persis->vehicle_resource = "Heli";
    sc->FastRestart();
    ASSERT_TRUE(app->RunUntilOrFail([&] { return !sc->fastRestart_yield; }, 60, "the helicopter fast restart"));
    EXPECT_TRUE(sc->heliScript2);
    EXPECT_EQ(sc->v_type, 2);
    EXPECT_EQ(sc->v_instantiated->name, "Heli(Clone)");
    // The end of the restart therefore cannot depend on this flag alone, or it would wait forever
    // with a helicopter.
    EXPECT_FALSE(sc->vehicle_ready);  // only a plane raises it
}

TEST(SceneController_game, SmallOperations) {
    auto app = MakeGameApp();
    auto* sc = StartAirfield(*app);
    ASSERT_NE(sc, nullptr);
    // The two calls differ in their second argument, and both add their points: 5 + 7 = 12. The
    // total is also logged.
    sc->AddScore(5, 1);
    sc->AddScore(7, 0);
    EXPECT_EQ(sc->score, 12);
    EXPECT_EQ(app->LogCount("Score : 12"), 1);
    Transform& holder = app->CreateObject("Holder").GetTransform();
    sc->Area(3, 0.5f, &holder);
    EXPECT_EQ(sc->actual_area, 3);
    EXPECT_FLOAT_EQ(sc->radio_signal_modifier, 0.5f);
    EXPECT_EQ(sc->actual_fixed_cam_holder.Get(), &holder);
    sc->playerInfo.life = 25;
    sc->playerInfo.maxLife = 100;
    sc->playerInfo.battery = 3;
    sc->playerInfo.max_batt = 4;
    // Divides the current values by their maxima: 25 of 100 is 0.25 and 3 of 4 is 0.75. The maxima
    // are set first because the results are not updated until this call.
    sc->playerInfo.MyNormalize();
    EXPECT_FLOAT_EQ(sc->playerInfo.life_normalized, 0.25f);
    EXPECT_FLOAT_EQ(sc->playerInfo.battery_normalized, 0.75f);
    Transform& start = app->CreateObject("Start").GetTransform();
    start.SetPosition(Vector3(10, 2, 30));
    // Moves the existing vehicle to the given transform at once; no frame runs before the position
    // is read.
    sc->SetupVehicleStartPos(&start);
    EXPECT_NEAR(sc->v_instantiated->GetTransform().Position().z, 30, 1e-4);
    sc->Drone_SetFlightMode(2);
    EXPECT_EQ(sc->drone_flightMode, 2);
}

}  // namespace
}  // namespace pw
