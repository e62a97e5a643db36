/*
 * Exercises the window manager, the HUD buttons, the briefing and the countdown on the Airfield
 * scene, mostly through a HudRig that is either loaded up to start0 or run on until the HUD has
 * started. A test calls a method or sends the message a touch would cause, lets the app run for
 * some frames or seconds, then reads fields, probe counters, the log or the preferences. Probe
 * behaviours added to scene objects count messages that are sent by name. The last test works
 * differently: it runs the whole program from an input script, while a recorder object copies
 * readings at fixed moments into a struct that is checked once the run is over.
 */
#include "game/hud/gui_controller.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/audio/audio_listener.h"
#include "engine/runner/runner.h"
#include "engine/render/text_mesh.h"
#include "game/common/text_handler.h"
#include "game/cameras/main_camera_controller.h"
#include "game/controls/finger_manager.h"
#include "game/controls/input_controller.h"
#include "game/flight/plane_controller.h"
#include "game/register_game.h"
#include "game/shell/music_controller.h"
#include "game/world/game_map_controller.h"
#include "airfield_script.h"
#include "hud_rig.h"

namespace pw {
namespace {

// Counts the pause and resume messages that reach the object it sits on. Reflect registers both
// methods under their names, which is what lets a sender that knows nothing of this type reach
// them.
struct VehiclePauseProbe : Behaviour {
    int pauses = 0, unpauses = 0;
    void PauseGame() { ++pauses; }
    void UnPauseGame() { ++unpauses; }
    static void Reflect(TypeBuilder<VehiclePauseProbe>& t) {
        PW_MESSAGE(t, PauseGame);
        PW_MESSAGE(t, UnPauseGame);
    }
};

// Counts the pause-menu fades the music player is asked for.
struct MusicProbe : Behaviour {
    int ins = 0, outs = 0;
    void InGameMenuMusicIn() { ++ins; }
    void InGameMenuMusicOut() { ++outs; }
    static void Reflect(TypeBuilder<MusicProbe>& t) {
        PW_MESSAGE(t, InGameMenuMusicIn);
        PW_MESSAGE(t, InGameMenuMusicOut);
    }
};

TEST(GuiController, ActionZeroPausesAndResumesWithListenersBackdropAndVehicle) {
    HudRig r;
    ASSERT_TRUE(r.Started());
    GuiController& g = *r.windows;
    // The later checks dereference these three, so an unassigned scene reference has to stop the
    // test here.
    ASSERT_TRUE(g.gui_audio_list && g.game_audio_list && g.black_screen);
    ASSERT_TRUE(r.sc->v_instantiated);
    // The probe can be added only once the vehicle exists, which is why the rig is fully started
    // and v_instantiated is checked first.
    auto& vehicle = r.sc->v_instantiated->AddComponent<VehiclePauseProbe>();
    auto* fingers = r.app->FindObjectOfType<FingerManager>();
    ASSERT_NE(fingers, nullptr) << "the shipped Airfield has its touch dispatcher";
    ASSERT_TRUE(g.gui_cam && g.controls_cam);
    auto* music = r.app->FindObjectOfType<MusicController>();
    ASSERT_NE(music, nullptr) << "the scene brings its music player";
    auto& fades = music->GetGameObject().AddComponent<MusicProbe>();
    ASSERT_TRUE(g.hasMap && g.mapController);
    auto* map = g.mapController->GetComponent<GameMapController>();
    ASSERT_NE(map, nullptr);
    EXPECT_FALSE(g.mapController->ActiveSelf()) << "the map is down while playing";
    // One action number works as a toggle: this press pauses, and the same call further down
    // resumes.
    g.GuiAction(0);
    EXPECT_TRUE(g.mapController->ActiveSelf());
    EXPECT_TRUE(map->shown);
    EXPECT_EQ(fades.ins, 1);
    EXPECT_EQ(fades.outs, 0);
    EXPECT_TRUE(g.gamePaused);
    EXPECT_EQ(fingers->guiCamera.Get(), g.gui_cam.Get()) << "touches are cast from the window camera while paused";
    EXPECT_TRUE(g.pauseMenu);
    EXPECT_EQ(r.app->GetTime().timeScale, 0.0f);
    EXPECT_TRUE(g.black_screen->ActiveSelf());
    EXPECT_TRUE(g.gui_audio_list->IsEnabled());
    EXPECT_FALSE(g.game_audio_list->IsEnabled());
    EXPECT_EQ(vehicle.pauses, 1);
    EXPECT_TRUE(r.app->HasLog("PauseGame  GUIController"));
    // A second of running with the scale at 0 shows that the pause holds and nothing quietly sets
    // the scale back.
    r.app->RunFor(1.0);
    EXPECT_EQ(r.app->GetTime().timeScale, 0.0f);
    g.GuiAction(0);
    EXPECT_FALSE(g.gamePaused);
    EXPECT_FALSE(g.pauseMenu);
    EXPECT_EQ(r.app->GetTime().timeScale, 1.0f);
    EXPECT_FALSE(g.black_screen->ActiveSelf());
    EXPECT_FALSE(g.gui_audio_list->IsEnabled());
    EXPECT_TRUE(g.game_audio_list->IsEnabled());
    EXPECT_EQ(vehicle.unpauses, 1);
    EXPECT_EQ(fingers->guiCamera.Get(), g.controls_cam.Get()) << "and from the controls camera again after";
    EXPECT_FALSE(map->shown);
    EXPECT_FALSE(g.mapController->ActiveSelf());
    EXPECT_EQ(fades.outs, 1);
}

TEST(GuiController, InAMatchPauseKeepsTheTimeScaleAndResumeSetsOne) {
    HudRig r;
    ASSERT_TRUE(r.Started());
    r.sc->multiplayerOn = true;
    // 0.5 is neither the 0 of an ordinary pause nor the 1 written on resume, so the two checks
    // below can tell an untouched scale from one that was set.
    r.app->SetTimeScale(0.5f);
    r.windows->PauseGame();
    EXPECT_TRUE(r.windows->gamePaused);
    EXPECT_EQ(r.app->GetTime().timeScale, 0.5f);
    // Resuming writes 1; it does not bring back the 0.5 from before the pause.
    r.windows->UnPauseGame();
    EXPECT_EQ(r.app->GetTime().timeScale, 1.0f);
}

TEST(GuiController, WindowsSlideOnRealTimeAlsoWhilePaused) {
    for (float speed : {1.0f, 2.0f}) {
        SCOPED_TRACE(speed);
        HudRig r;
        ASSERT_TRUE(r.Started());
        GuiController& g = *r.windows;
        auto& w = g.windows[0];
        // A larger fadeSpeed means a longer slide: the bounds below put it near half a second for
        // 1 and near a full second for 2.
        w.fadeSpeed = speed;
        g.PauseGame();
        g.MoveWindow(0, false, 0);
        EXPECT_FALSE(w.obj->ActiveSelf());
        r.app->RunFrames(1);  // the frame the toggle waits
        EXPECT_TRUE(w.obj->ActiveSelf());
        // Stops 0.1 s short of the expected end, at 0.4 s for speed 1 and 0.9 s for speed 2. The
        // window must still be moving there and arrive within the next 12 frames, so a slide that
        // is too fast fails as well as one that is too slow.
        r.app->RunFor(speed * 0.5 - 0.1);
        EXPECT_TRUE(w.moving);
        EXPECT_FALSE(w.isActive);
        g.MoveWindow(0, false, 0);  // ignored: this window's toggle is under way
        ASSERT_TRUE(r.app->RunUntilOrFail([&] { return w.isActive; }, 12, "the window in"));
        EXPECT_FLOAT_EQ(w.obj->GetTransform().LocalPosition().y, w.end_pos);
        // 1.5 s is longer than either slide, so a toggle that had been queued instead of ignored
        // would have taken the window out by now.
        r.app->RunFor(1.5);
        EXPECT_TRUE(w.isActive) << "the ignored toggle did nothing";
        g.MoveWindow(0, false, 0);
        // The limit is counted in frames at 60 a second: 40 for speed 1 and 70 for speed 2, that
        // is the expected slide plus ten spare frames.
        ASSERT_TRUE(r.app->RunUntilOrFail([&] { return !w.obj->ActiveSelf(); }, int64_t(speed * 30 + 10), "the window out"));
        EXPECT_FALSE(w.isActive);
        EXPECT_FLOAT_EQ(w.obj->GetTransform().LocalPosition().y, w.start_pos);
    }
}

TEST(GuiController, ClosingAnotherWindowFirstSlidesItOutThenTheWindowIn) {
    HudRig r;
    // Stops at start0 on purpose: the briefing is still up there, and this test needs an open
    // window to close.
    ASSERT_TRUE(r.Load());
    GuiController& g = *r.windows;
    auto& briefing = g.windows[2];
    ASSERT_TRUE(briefing.obj->ActiveSelf());
    // Toggles window 0 but names window 2 as the one to close first.
    g.MoveWindow(0, true, 2);
    // 0.3 s falls inside the first slide, so window 0 must not have been switched on yet.
    r.app->RunFor(0.3);
    EXPECT_TRUE(briefing.moving);
    EXPECT_FALSE(g.windows[0].obj->ActiveSelf());
    ASSERT_TRUE(r.app->RunUntilOrFail([&] { return g.windows[0].isActive; }, 60, "window 0 in"));
    EXPECT_FALSE(briefing.obj->ActiveSelf());
    EXPECT_FALSE(briefing.isActive);
}

TEST(GuiController, SetupResPlacesInterfaceObjectsPerDevice) {
    HudRig r;
    ASSERT_TRUE(r.Load());
    GuiController& g = *r.windows;
    ASSERT_FALSE(g.gui_objects.empty());
    auto& o = g.gui_objects[0];
    // Class 1 goes first and class 0 second, so the second check needs a real move back and cannot
    // pass on the scene's starting position, as long as the two positions differ.
    g.SetupRes(1);
    EXPECT_EQ(o.obj->GetTransform().LocalPosition().x, o.positions[1].x);
    g.SetupRes(0);
    EXPECT_EQ(o.obj->GetTransform().LocalPosition().x, o.positions[0].x);
    g.SetupRes(7);  // no such device class: left where it is
    EXPECT_EQ(o.obj->GetTransform().LocalPosition().x, o.positions[0].x);
}

TEST(GuiController, ActionsTwoAndFourReachTheCameraRigAndTheModeRoot) {
    HudRig r;
    ASSERT_TRUE(r.Load());
    GuiController& g = *r.windows;
    auto& mode = r.sc->actual_gameMode_root->AddComponent<ModeProbe>();
    // Camera rig and mode root are made the same object, so a single probe sees both messages:
    // action 2 arrives as ChangeCamera and action 4 as Next.
    g.cameraController = r.sc->actual_gameMode_root;
    g.GuiAction(2);
    g.GuiAction(4);
    g.GuiAction(99);  // nothing
    EXPECT_EQ(mode.cameras, 1);
    EXPECT_EQ(mode.nexts, 1);
    EXPECT_EQ(r.app->ErrorCount(), 0);
    // Without a mode root, action 4 must log one error and carry on; the count was checked to be 0
    // just before.
    r.sc->actual_gameMode_root = nullptr;
    g.GuiAction(4);
    EXPECT_EQ(r.app->ErrorCount(), 1);
}

TEST(GuiController, TheShippedCameraButtonStepsTheMainCameraToTheNextModeAndStoresIt) {
    HudRig r;
    ASSERT_TRUE(r.Started());
    auto* rig = r.app->FindObjectOfType<MainCameraController>();
    ASSERT_NE(rig, nullptr);
    // The log line marks the end of the wait for the camera's set-up; the mode is read after it,
    // so the step from 0 to 1 is measured from a settled start.
    ASSERT_TRUE(r.app->RunUntilOrFail([&] { return r.app->HasLog(" MainCameraController     <<<<<<<< Setup() >>>>>>>>> "); },
                                      60, "the camera set-up at start1"));
    EXPECT_EQ(rig->cameraMode, 0);
    GameObject* button = r.app->Find("CameraButton");
    ASSERT_NE(button, nullptr);
    // The message goes straight to the button object, without a tap travelling through the input
    // system.
    button->SendMessage("FingerEnd");
    r.app->RunFor(0.3);  // the pressed look, then GUI action 2
    EXPECT_EQ(rig->cameraMode, 1);
    EXPECT_EQ(r.app->Prefs().GetInt("CameraMode"), 1);
}

TEST(GuiController, ButtonsAnswerFingerEndPointerReleaseAndVrClickOnceWithin015s) {
    enum Trigger { Finger, Pointer, Vr };
    for (Trigger t : {Finger, Pointer, Vr}) {
        SCOPED_TRACE(int(t));
        HudRig r;
        ASSERT_TRUE(r.Load());
        GameObject* start = r.app->Find("StartButton");
        ASSERT_NE(start, nullptr);
        auto* b = start->GetComponent<Button_univ>();
        ASSERT_NE(b, nullptr);
        // Both presses are made with no frame between them, so the second always lands within the
        // lock time. PressesDone must still be 1 at the end.
        for (int i = 0; i < 2; ++i) {
            if (t == Finger) start->SendMessage("FingerEnd");
            if (t == Pointer) b->OnPointerUp();
            // Calls through the interface type, so the button is reached the way a holder of an
            // IVRButton would reach it.
            if (t == Vr) static_cast<IVRButton*>(b)->OnVrInput();
        }
        // The hold is checked at 0.1 s and 0.2 s, on either side of the 0.15 s delay.
        r.app->RunFor(0.1);
        EXPECT_TRUE(r.sc->gameStart_hold) << "the pressed look lasts 0.15 s";
        r.app->RunFor(0.1);
        EXPECT_FALSE(r.sc->gameStart_hold);
        // Gives a second press, had it been accepted, time to finish and be counted.
        r.app->RunFor(0.5);
        EXPECT_EQ(b->PressesDone(), 1);
        ASSERT_TRUE(r.app->RunUntilOrFail([&] { return r.sc->start1; }, 30, "start1"));
    }
}

TEST(GuiController, TheBriefingShowsTheModeAndTheCountdownDigitsReachTheMessageSlots) {
    HudRig r;
    ASSERT_TRUE(r.Load());
    BlackPanel* briefing = r.gui->blackPanelController.Get();
    ASSERT_NE(briefing, nullptr);
    EXPECT_EQ(briefing->TitleShown(), "FREE FLIGHT");
    ASSERT_TRUE(briefing->content);
    // The expected text is wrapped with the panel's own line_length, so the check follows the
    // scene's setting instead of a fixed width.
    EXPECT_EQ(briefing->content->text, TextHandler::Wrap(r.sc->BriefingText(), briefing->line_length, 0));
    r.sc->ReleaseStartHold();
    ASSERT_TRUE(r.app->RunUntilOrFail([&] { return r.sc->start1; }, 60, "start1"));
    // Slot 0 becomes busy when the countdown puts up its first digit; the text is read right
    // after, before the next digit can replace it.
    ASSERT_TRUE(r.app->RunUntilOrFail([&] { return r.gui->onScreenMessages[0].busy; }, 90, "the first digit"));
    EXPECT_EQ(r.gui->onScreenMessages[0].contr->txt->text, "3");
}

// The executable's runner, headless, with an input script: the scene waits for the start button,
// a tap on it runs the countdown, the throttle and elevator keys fly the plane off the runway, a
// tap on the pause button pauses, a tap on resume goes on, and the back key returns to the menu.
struct RunRecorder : Behaviour {
    // The test owns this struct and the recorder only points to it, so the readings outlive the
    // run. The scales start at -1 and pausedAt15s at true, values the test rejects, so a reading
    // that was never taken fails there. maxHeight starts far below the ground, so the first height
    // sampled replaces it.
    struct Result {
        bool heldAt1s = false, start1At2s = false, start2At6s = false;
        float scaleAt13s = -1, scaleAt15s = -1;
        bool pauseWindowAt13s = false, pausedAt15s = true;
        float runwayHeight = 0, maxHeight = -1e9f;
        int controlModeAt10s = -1;
        double sceneClockAt12_5s = -1, sceneClockAt13_5s = -1;
        std::string sceneAt18s;
    };
    // Not owned. It is set just after the component is added, and Update does nothing while it is
    // null.
    Result* out = nullptr;
    double next = 1.0;
    // Comparing doubles exactly works here because the marks start at 1.0 and grow by 0.5, and
    // such values are held without rounding.
    bool Due(double at) const { return next == at; }
    void Update() override {
        App& app = GetApp();
        // Real time is needed because the scaled clock stands still during the pause, and the
        // readings at 13 s are taken inside it.
        double now = app.GetTime().realtimeSinceStartup;
        if (!out) return;
        // Heights are sampled in every frame, ahead of the half-second gate below, so a peak
        // between two marks is not missed.
        if (PlaneController* plane = PlaneController::Instance(); plane && now < AirfieldRoad::kPause) {
            float y = plane->GetTransform().Position().y;
            // Overwritten until the throttle goes on, which leaves the last height on the runway
            // as the base for the climb.
            if (now < AirfieldRoad::kThrottle) out->runwayHeight = y;
            out->maxHeight = std::max(out->maxHeight, y);
        }
        // A reading is taken in the first frame at or after its mark. One mark is handled per
        // frame, so frames must stay shorter than half a second for the readings to keep up.
        if (now < next) return;
        // Looked up again at each mark, because the scene is replaced before the run ends and a
        // kept pointer would dangle.
        GameObject* go = app.Find("SceneController");
        auto* sc = go ? go->GetComponent<SceneController_game>() : nullptr;
        auto* gui = app.Instances().Get<GuiController>().Get();
        if (Due(1.0) && sc) out->heldAt1s = sc->gameStart_hold && !sc->start1;
        if (Due(2.0) && sc) out->start1At2s = sc->start1 && !sc->start2;
        if (Due(6.0) && sc) out->start2At6s = sc->start2;
        if (Due(10.0))
            if (auto* input = app.Instances().Get<InputController>().Get()) out->controlModeAt10s = input->control_mode;
        if (Due(12.5)) out->sceneClockAt12_5s = app.GetTime().timeSinceLevelLoad;
        if (Due(13.0) && gui) {
            out->scaleAt13s = app.GetTime().timeScale;
            GameObject* w = app.Find("PauseWindow");
            // The whole parent chain has to be active; a window switched on under a hidden parent
            // does not count.
            out->pauseWindowAt13s = w && w->ActiveInHierarchy();
        }
        if (Due(13.5)) out->sceneClockAt13_5s = app.GetTime().timeSinceLevelLoad;
        if (Due(15.0) && gui) {
            out->scaleAt15s = app.GetTime().timeScale;
            out->pausedAt15s = gui->gamePaused;
        }
        if (Due(18.0)) out->sceneAt18s = app.ActiveSceneName();
        // The mark moves on even when an object was not found, so a missed reading keeps its
        // default and is not tried again later.
        next += 0.5;
    }
};

TEST(GuiController, TheAirfieldRunsFromTheStartButtonThroughFlightPauseAndResumeToTheMenuByScript) {
    const std::string dir = testing::TempDir();
    const std::string script = dir + "/hud_taps.txt";
    const std::string text = AirfieldRoadScript();
    // The stream is a temporary that closes at the end of this statement, so the script is
    // completely on disk before the run opens it.
    std::ofstream(script) << text;
    RunOptions options;
    std::string error;
    ASSERT_TRUE(ParseCommandLine({"--headless", "--scene", "Airfield", "--input", script, "--seconds", std::to_string(AirfieldRoad::kEnd), "--prefs",
                                  dir + "/hud_prefs.db", "--log", dir + "/hud_log.txt"},
                                 options, error))
        << error;
    RunRecorder::Result result;
    int rc = pw::Run(options, RegisterGame, [&](App& app) {
        GameObject& g = app.CreateObject("RunRecorder");
        // Keeps the recorder alive across scene changes; without it the reading at 18 s, taken in
        // the menu, would never happen.
        app.DontDestroyOnLoad(g);
        g.AddComponent<RunRecorder>().out = &result;
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(result.heldAt1s) << "the scene waits for the start button";
    EXPECT_TRUE(result.start1At2s);
    EXPECT_TRUE(result.start2At6s) << "the countdown ran";
    EXPECT_EQ(result.controlModeAt10s, 2) << "the desktop build flies on the keyboard axes";
    // A margin of 5 units keeps a bump on the runway from passing as flight.
    EXPECT_GT(result.maxHeight, result.runwayHeight + 5.0f) << "the plane flew off the runway";
    EXPECT_EQ(result.scaleAt13s, 0.0f);
    EXPECT_TRUE(result.pauseWindowAt13s);
    EXPECT_EQ(result.sceneClockAt12_5s, result.sceneClockAt13_5s) << "scaled time stands still while paused";
    EXPECT_EQ(result.scaleAt15s, 1.0f);
    EXPECT_FALSE(result.pausedAt15s);
    EXPECT_EQ(result.sceneAt18s, "MainMenu") << "the back key returns to the menu through the loader";
    std::ifstream log(dir + "/hud_log.txt");
    std::string all((std::istreambuf_iterator<char>(log)), {});
    EXPECT_NE(all.find("PauseGame  GUIController"), std::string::npos);
    EXPECT_NE(all.find("UnPauseGame  GUIController"), std::string::npos);
}

}  // namespace
}  // namespace pw
