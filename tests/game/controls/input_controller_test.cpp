/*
 * Checks how InputController turns touch sticks, tilt, keyboard axes and a gamepad into four
 * flight values: thrust, turn, roll and elevator. Small tests use Rig, write a source by hand, run
 * frames and read the values back, since the controller does its work in the frame update. Later
 * tests load the shipped template and fly the Airfield scene, where platform, start sequence and
 * input scripts also take part. The control mode decides which source counts: 0 is touch, 1 tilt,
 * 2 keyboard, while 3 and 4 switch the controls off.
 */
#include <gtest/gtest.h>

#include "engine/content/content_loader.h"
#include "engine/input/axis_binding.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/input/input_system.h"
#include "engine/render/render.h"
#include "engine/services/services_system.h"
#include "game/controls/controls.h"
#include "game/controls/controls_rig.h"
#include "game/flight/plane_controller.h"
#include "game/game_scene/scene_controller_game.h"
#include "game/game_test_app.h"
#include "support/test_app.h"

namespace pw {
namespace {

// An InputController with two touch sticks and no scene. The controller is given no link to the
// sticks, so they have to exist before its first frame, when it sets itself up.
struct Rig {
    TestApp app;
    InputSystem* input = nullptr;
    AnalogStick* left = nullptr;
    AnalogStick* right = nullptr;
    InputController* ic = nullptr;

    // Layout 2 and no joystick unless a test asks for others.
    explicit Rig(int remoteMode = 2, std::vector<std::string> joysticks = {}) {
        input = app.GetSystem<InputSystem>();
        // Joysticks are added and a frame is run before the controller exists, so that it finds
        // the pad when it starts.
        for (auto& j : joysticks) input->AddJoystick(j);
        app.RunFrames(1);
        left = &app.Spawn<AnalogStick>("LeftStick");
        right = &app.Spawn<AnalogStick>("RightStick");
        right->is_left = false;
        auto& g = app.CreateObject("SceneController");
        ic = &g.AddComponent<InputController>();
        // Set before the frame below, in which the controller prepares its sticks for this layout.
        ic->remote_mode = remoteMode;
        app.RunFrames(1);
    }
};

// Layout 2 has thrust and turn on the left stick, elevator and roll on the right. Layout 1 swaps
// the two vertical axes, layout 4 the two horizontal ones and layout 3 both. The four stick values
// are all different, so a mixed-up axis shows at once.
TEST(InputController, EachTransmitterLayoutDrivesTheValuesFromItsSticks) {
    // left (x, y) = (0.1, 0.2), right (x, y) = (0.3, 0.4)
    struct Case { int mode; float thrust, turn, roll, elevator; bool leftIsThrottle; } cases[] = {
        {1, 0.4f, 0.1f, 0.3f, 0.2f, false},
        {2, 0.2f, 0.1f, 0.3f, 0.4f, true},
        {3, 0.4f, 0.3f, 0.1f, 0.2f, false},
        {4, 0.2f, 0.3f, 0.1f, 0.4f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Rig rig(c.mode);
        ASSERT_TRUE(rig.left->GetGameObject().ActiveSelf());
        // The stick that carries thrust has isMiddle off and the other has it on. In layouts 2 and
        // 4 that is the left stick, in 1 and 3 the right.
        EXPECT_EQ(rig.left->isMiddle, !c.leftIsThrottle);
        EXPECT_EQ(rig.left->y_reset, !c.leftIsThrottle);
        EXPECT_EQ(rig.right->isMiddle, c.leftIsThrottle);
        rig.left->x_input = 0.1f;
        rig.left->y_input = 0.2f;
        rig.right->x_input = 0.3f;
        rig.right->y_input = 0.4f;
        rig.app.RunFrames(1);
        EXPECT_FLOAT_EQ(rig.ic->thrust_input, c.thrust);
        EXPECT_FLOAT_EQ(rig.ic->turn_input, c.turn);
        EXPECT_FLOAT_EQ(rig.ic->roll_input, c.roll);
        EXPECT_FLOAT_EQ(rig.ic->elevator_input, c.elevator);
    }
}

TEST(InputController, AnUnknownLayoutLeavesTheValuesAlone) {
    // Starts at 0.5 with both sticks at 1, so a write would change the value. 0 and 5 are the
    // nearest numbers outside the valid layouts.
    ControlValues v{0.5f, 0.5f, 0.5f, 0.5f};
    EXPECT_FALSE(InputController::MapSticks(0, {1, 1}, {1, 1}, false, v));
    EXPECT_FALSE(InputController::MapSticks(5, {1, 1}, {1, 1}, false, v));
    EXPECT_FLOAT_EQ(v.thrust, 0.5f);
}

// The stick's 0 to 1 is stretched to thrust = 2y - 1, so y = 0.25 gives -0.5 and the middle of the
// travel gives 0.
TEST(InputController, InvertedThrottleSpansMinusOneToOne) {
    struct Case { float y, thrust; } cases[] = {{0, -1}, {0.5f, 0}, {1, 1}, {0.25f, -0.5f}};
    for (auto c : cases) {
        ControlValues v;
        ASSERT_TRUE(InputController::MapSticks(2, {0, c.y}, {0, 0}, true, v));
        EXPECT_FLOAT_EQ(v.thrust, c.thrust) << c.y;
    }
}

// A stored 0 falls back to layout 2 without a word, while 5, -3 and 99 fall back to it with a
// logged error. With nothing stored, the default is used as well.
TEST(InputController, AStoredRemoteModeOutsideOneToFourUsesTheDefaultLayout) {
    struct Case { int stored; int expected; bool error; } cases[] = {
        {1, 1, false}, {4, 4, false}, {0, 2, false}, {3, 3, false}, {5, 2, true}, {-3, 2, true}, {99, 2, true}};
    for (auto c : cases) {
        SCOPED_TRACE(c.stored);
        Rig rig;
        rig.app.Prefs().SetInt("RemoteMode", c.stored);
        int before = rig.app.LogCount("is not a transmitter layout");
        rig.ic->LoadRemoteMode();
        EXPECT_EQ(rig.ic->remote_mode, c.expected);
        EXPECT_EQ(rig.app.LogCount("is not a transmitter layout") - before, c.error ? 1 : 0);
    }
    Rig none;
    none.ic->LoadRemoteMode();
    EXPECT_EQ(none.ic->remote_mode, InputController::DefaultRemoteMode);
}

TEST(InputController, ControlModeThreeAndFourZeroAllFourValues) {
    for (int mode : {3, 4}) {
        Rig rig;
        rig.left->y_input = 0.8f;
        rig.right->x_input = 0.5f;
        rig.app.RunFrames(1);
        // Proves that the sticks were driving the values first; otherwise the zeros below could be
        // values that had never been written.
        ASSERT_GT(rig.ic->thrust_input, 0.5f);
        rig.ic->control_mode = mode;
        rig.app.RunFrames(1);
        EXPECT_EQ(rig.ic->thrust_input, 0);
        EXPECT_EQ(rig.ic->turn_input, 0);
        EXPECT_EQ(rig.ic->roll_input, 0);
        EXPECT_EQ(rig.ic->elevator_input, 0);
    }
}

// Vertical feeds the elevator, Horizontal the roll, Vertical_2 the thrust and Horizontal_2 the
// turn. Four different numbers make a swapped pair visible.
TEST(InputController, KeyboardModeReadsTheNamedAxes) {
    Rig rig;
    rig.ic->control_mode = 2;
    rig.input->SetAxis("Vertical", 0.25f);
    rig.input->SetAxis("Horizontal", -0.5f);
    rig.input->SetAxis("Vertical_2", 0.75f);
    rig.input->SetAxis("Horizontal_2", 1.0f);
    rig.app.RunFrames(2);
    EXPECT_FLOAT_EQ(rig.ic->elevator_input, 0.25f);
    EXPECT_FLOAT_EQ(rig.ic->roll_input, -0.5f);
    EXPECT_FLOAT_EQ(rig.ic->thrust_input, 0.75f);
    EXPECT_FLOAT_EQ(rig.ic->turn_input, 1.0f);
}

TEST(InputController, TiltModeTakesRollAndPitchFromTiltAndTheRestFromTheLeftStick) {
    Rig rig;
    auto& acc = rig.app.Spawn<AccelerometerController>("Tilt");
    rig.ic->accel = &acc;
    rig.ic->control_mode = 1;
    // The rig's first frame has already prepared the sticks for touch mode, so the change to tilt
    // has to be applied by hand. It hides the right stick, whose roll and elevator now come from
    // tilt.
    rig.ic->SetupControl();
    EXPECT_FALSE(rig.right->GetGameObject().ActiveSelf());
    EXPECT_FALSE(rig.left->isMiddle);  // the left stick is the throttle stick
    // Switched off so that the smoothed values set by hand are the ones read: ySmooth becomes roll
    // and zSmooth becomes elevator.
    acc.useAccelerometer = false;
    acc.ySmooth = 0.3f;
    acc.zSmooth = -0.4f;
    rig.left->x_input = 0.2f;
    rig.left->y_input = 0.6f;
    rig.app.RunFrames(1);
    EXPECT_FLOAT_EQ(rig.ic->roll_input, 0.3f);
    EXPECT_FLOAT_EQ(rig.ic->elevator_input, -0.4f);
    EXPECT_FLOAT_EQ(rig.ic->turn_input, 0.2f);
    EXPECT_FLOAT_EQ(rig.ic->thrust_input, 0.6f);
}

// An idle pad leaves thrust to the touch stick. Pushing the pad's throttle changes the control
// mode from 0 to 2, and letting go does not change it back, so the two sources do not fight over
// thrust.
TEST(InputController, ThrottleSwitchesTouchModeToKeyboardModeAndTheSticksStopDriving) {
    Rig rig(2, {"Xbox Wireless Controller"});
    ASSERT_NE(rig.ic->Gamepad(), nullptr);
    rig.left->y_input = 0.9f;
    rig.app.RunFrames(1);
    EXPECT_FLOAT_EQ(rig.ic->thrust_input, 0.9f);
    rig.input->SetGamepadStick(GamepadSide::Left, {0, 1});
    rig.app.RunFrames(2);
    EXPECT_EQ(rig.ic->control_mode, 2);
    rig.input->SetGamepadStick(GamepadSide::Left, {0, 0});
    rig.left->y_input = 0.1f;
    rig.app.RunFrames(3);
    EXPECT_NE(rig.ic->thrust_input, 0.1f);  // the stick no longer drives thrust
}

TEST(InputController, TheControlsSwitchedOffAtTheEndOfARunStayOffAndThePadAxesStillWrite) {
    Rig rig(2, {"Xbox Wireless Controller"});
    for (int mode : {3, 4}) {
        SCOPED_TRACE(mode);
        rig.ic->control_mode = mode;
        rig.input->SetGamepadStick(GamepadSide::Left, {0.75f, 1});
        rig.input->SetGamepadStick(GamepadSide::Right, {-1, 0.75f});
        rig.app.RunFrames(3);
        EXPECT_EQ(rig.ic->control_mode, mode);
        EXPECT_EQ(rig.ic->thrust_input, 0);
        EXPECT_FLOAT_EQ(rig.ic->turn_input, 0.5f);
        EXPECT_FLOAT_EQ(rig.ic->roll_input, -1);
        EXPECT_FLOAT_EQ(rig.ic->elevator_input, 0.5f);
    }
}

// A connected pad at rest still writes its zeros for roll and elevator, after the touch sticks
// have been read. The 0.9 set on the right stick is therefore lost, whereas thrust from the left
// stick survives an idle pad, as tested above.
TEST(InputController, AxesOverwriteTheTouchSticksEveryFrame) {
    Rig rig(2, {"Logitech Gamepad F310"});
    rig.right->x_input = 0.9f;
    rig.right->y_input = 0.9f;
    rig.app.RunFrames(2);
    EXPECT_EQ(rig.ic->roll_input, 0);
    EXPECT_EQ(rig.ic->elevator_input, 0);
}

struct FireProbe : Component {
    int presses = 0, releases = 0;
    bool on = false;
    static void Reflect(TypeBuilder<FireProbe>& t) { PW_MESSAGE(t, SetFiring); }
    // Counts changes, not calls: a repeated true adds no second press, and a false while already
    // off adds no release.
    void SetFiring(bool f) {
        if (f && !on) ++presses;
        if (!f && on) ++releases;
        on = f;
    }
};

// Index 9 lies beyond all three tables, which hold 2, 1 and 2 entries. Each lookup falls back to
// its own last entry and logs one error, hence 3 in total.
TEST(InputController, PerDeviceTablesPastTheirEndUseTheLastEntry) {
    Rig rig;
    rig.ic->device_touch_area = {Rect{0, 0, 100, 100}, Rect{0, 0, 400, 400}};
    rig.ic->device_touch_area_offsets = {Vector2{1, 1}};
    // The second vector of an entry is the left stick's local position. The right stick gets it
    // with x negated, so -7 on the left becomes 7 on the right.
    rig.ic->stick_positions = {InputController::StickPos{{1, 1, 1}, {5, 0, 0}}, InputController::StickPos{{2, 2, 2}, {-7, 1, 0}}};
    int before = rig.app.ErrorCount();
    rig.ic->SetupResolution(9);
    rig.app.RunFrames(1);
    EXPECT_EQ(rig.left->touchArea.width, 400);
    EXPECT_EQ(rig.right->touch_area_offset.x, 1);
    EXPECT_EQ(rig.left->GetTransform().LocalPosition().x, -7);
    EXPECT_EQ(rig.right->GetTransform().LocalPosition().x, 7);  // mirrored
    EXPECT_EQ(rig.app.ErrorCount() - before, 3);
    // An index inside the table takes its own entry again, so the earlier fallback does not stick.
    rig.ic->SetupResolution(0);
    rig.app.RunFrames(1);
    EXPECT_EQ(rig.left->touchArea.width, 100);
}

// Handing over a weapon object enables double-tap fire on the sticks with a gap of 0.35. From then
// on button 1 is passed to the weapons as SetFiring, on for 1 and off for 0, and button 2 does not
// touch them.
TEST(InputController, WeaponSetupTurnsOnDoubleTapFireAndTheStickReportsIt) {
    Rig rig;
    auto& weapons = rig.app.Spawn<FireProbe>("Weapons");
    rig.ic->WeaponSetup(&weapons);
    EXPECT_TRUE(rig.left->doubleTapFire);
    EXPECT_FLOAT_EQ(rig.right->doubleTap_gap, 0.35f);
    rig.ic->GetButtonInput(1, 1);
    EXPECT_TRUE(weapons.on);
    rig.ic->GetButtonInput(1, 0);
    EXPECT_FALSE(weapons.on);
    rig.ic->GetButtonInput(2, 1);
    EXPECT_FALSE(weapons.on);
}

TEST(InputController, TheBindingsTableNamesTheFourFlightAxes) {
    std::string text;
    ASSERT_TRUE(ReadTextFile(ContentDir() + "/tables/input.json", text));
    std::vector<AxisBinding> bindings;
    std::vector<std::string> errors;
    ASSERT_TRUE(ParseAxisBindings(text, bindings, errors));
    EXPECT_TRUE(errors.empty()) << errors.front();
    // The same four names the keyboard mode reads. An axis renamed in the table would leave its
    // flight value without keys.
    for (const char* name : {"Vertical", "Horizontal", "Vertical_2", "Horizontal_2"}) {
        bool found = false;
        for (auto& b : bindings) found = found || b.name == name;
        EXPECT_TRUE(found) << name;
    }
}

TEST(InputController, TheShippedControllerLoadsWithoutErrors) {
    TestApp app;
    // Starts at -1 because the loader helper returns early without writing it when a file cannot
    // be read; that must not look like a load with 0 errors.
    int errors = -1;
    GameObject* t = LoadShippedTemplate(app, "/Resources/Controls/InputController.json", errors);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(errors, 0);
    auto* ic = t->GetComponent<InputController>();
    ASSERT_NE(ic, nullptr);
    // One entry per device class of the loader's profiles (0 to 6).
    EXPECT_EQ(ic->device_touch_area.size(), 7u);
    EXPECT_EQ(ic->device_touch_area_offsets.size(), 7u);
    EXPECT_EQ(ic->stick_positions.size(), 7u);
    EXPECT_TRUE(ic->accel);
}

// Runs on the app's clock: the pad is there from the start, the flight begins, and the script
// pushes the throttle at 7 s. One second later the mode must be 2 and the thrust full.
TEST(InputController, APadThrottleInTheAirfieldReachesFullThrottle) {
    auto app = MakeGameApp();
    std::vector<std::string> errors;
    app->GetSystem<InputSystem>()->PlayScript(InputScript::Parse("0.0 joystick add \"Xbox Wireless Controller\"\n"
                                                                 "7.0 pad stick left 0.0 1.0\n",
                                                                 errors));
    ASSERT_TRUE(errors.empty()) << errors.front();
    app->RunFrames(1);  // the pad is connected before the scene starts
    ASSERT_TRUE(app->LoadSceneNow("Airfield"));
    app->RunFrames(1);
    auto* ic = InputController::Instance();
    ASSERT_NE(ic, nullptr);
    ASSERT_NE(ic->Gamepad(), nullptr);
    auto* sc = app->FindObjectOfType<SceneController_game>();
    ASSERT_NE(sc, nullptr);
    sc->ReleaseStartHold();
    ASSERT_TRUE(app->RunUntilOrFail([&] { return sc->start2; }, 600, "start2"));
    // The start sequence has to be over before the script's push at 7.0, or the test would not
    // show a throttle opened in flight.
    ASSERT_LT(app->GetTime().realtimeSinceStartup, 7.0);
    // Runs for what is left until 8.0; after 5.5 s, for example, that is 2.5 s.
    app->RunFor(8.0 - app->GetTime().realtimeSinceStartup);
    EXPECT_EQ(ic->control_mode, 2);
    EXPECT_FLOAT_EQ(ic->thrust_input, 1.0f);
}

// The match is exact and respects case: "linux" is as unknown as an empty name.
TEST(InputController, EachPlatformNameHasItsIdentifier) {
    struct Case { const char* name; int id; } cases[] = {
        {"macOS", 1}, {"Windows", 2}, {"iOS", 8}, {"Android", 11}, {"Linux", 13}, {"WebGL", 17},
        {"", InputController::UnknownPlatform}, {"linux", InputController::UnknownPlatform},
        {"BeOS", InputController::UnknownPlatform},
    };
    for (const Case& c : cases) EXPECT_EQ(InputController::PlatformId(c.name), c.id) << c.name;
}

// The shipped controller made on a device of each platform: the desktop flies on the keyboard
// axes and shows both sticks, whose knobs follow the keys; the touch platforms keep the sticks.
TEST(InputController, TheShippedControllerPicksItsControlModeByPlatform) {
    // Having an identifier is not enough to change the mode: Windows is known as 2 and still stays
    // in touch mode 0. Of these platforms Linux alone activates mode 2, and an unknown name keeps
    // mode 0 and logs an error.
    struct Case { const char* platform; int actPltf, mode; bool matched, error; } cases[] = {
        {"Linux", 13, 2, true, false},
        {"Android", 11, 0, false, false},
        {"iOS", 8, 0, false, false},
        {"Windows", 2, 0, false, false},
        {"BeOS", InputController::UnknownPlatform, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.platform);
        TestApp app;
        auto* services = ServicesSystem::Of(app);
        ASSERT_NE(services, nullptr);
        // Set before the template is instantiated, because the controller detects its platform as
        // it starts.
        services->Device().SetPlatformName(c.platform);
        app.Spawn<AnalogStick>("LeftStick");
        app.Spawn<AnalogStick>("RightStick").is_left = false;
        int errors = -1;
        GameObject* t = LoadShippedTemplate(app, "/Resources/Controls/InputController.json", errors);
        ASSERT_NE(t, nullptr);
        // The template only serves as a pattern; detection and its log lines come from this
        // running copy.
        GameObject* made = app.Instantiate(*t);
        ASSERT_NE(made, nullptr);
        app.RunFrames(1);
        auto* ic = made->GetComponent<InputController>();
        ASSERT_NE(ic, nullptr);
        EXPECT_EQ(ic->act_pltf, c.actPltf);
        EXPECT_EQ(ic->control_mode, c.mode);
        EXPECT_EQ(app.LogCount("InputController       >>>>> PlatformDetect <<<<<   actual platform == " +
                               std::to_string(c.actPltf)), 1);
        EXPECT_EQ(app.LogCount("InputController    PlatformDetect() activated controls : 2"), c.matched ? 1 : 0);
        EXPECT_EQ(app.LogCount("has no platform identifier"), c.error ? 1 : 0);
        EXPECT_TRUE(ic->sticksStatus) << "both sticks show in touch and in keyboard mode";
    }
}

// The shipped Airfield started directly on the desktop build: after the countdown the throttle
// key (w) opens the throttle and the elevator key (down arrow) pulls the plane off the runway.
TEST(InputController, OnTheDesktopTheThrottleAndElevatorKeysFlyTheAirfieldPlaneOffTheRunway) {
    auto app = MakeGameApp();
    ASSERT_EQ(ServicesSystem::Of(*app)->Device().PlatformName(), "Linux");
    ASSERT_TRUE(app->LoadSceneNow("Airfield"));
    app->RunFrames(1);
    auto* sc = app->FindObjectOfType<SceneController_game>();
    ASSERT_NE(sc, nullptr);
    sc->ReleaseStartHold();
    // The keys are tried only after start2, so that the countdown cannot swallow them.
    ASSERT_TRUE(app->RunUntilOrFail([&] { return sc->start2; }, 60 * 15, "start2"));
    auto* ic = InputController::Instance();
    ASSERT_NE(ic, nullptr);
    EXPECT_EQ(ic->control_mode, 2);
    auto* plane = app->FindObjectOfType<PlaneController>();
    ASSERT_NE(plane, nullptr);
    Transform& body = plane->GetTransform();
    const Vector3 start = body.Position();
    // One second without keys gives the resting height to compare with: a plane that drifted or
    // bounced by itself would make the climb below meaningless.
    app->RunFor(1.0);
    EXPECT_NEAR(body.Position().y, start.y, 0.3f) << "parked while no key is held";
    auto* input = app->GetSystem<InputSystem>();
    input->SetKey("w", true);
    // The key moves the axis over several frames instead of jumping to 1, so the test waits for
    // full thrust before letting go.
    ASSERT_TRUE(app->RunUntilOrFail([&] { return ic->thrust_input >= 1.0f; }, 60 * 3, "full throttle"));
    input->SetKey("w", false);
    app->RunFor(0.5);
    EXPECT_FLOAT_EQ(ic->thrust_input, 1.0f) << "the throttle axis holds where the key left it";
    input->SetKey("down", true);
    // The throttle key is already up here, so the climb relies on the thrust that stayed at 1.0.
    ASSERT_TRUE(app->RunUntilOrFail([&] { return body.Position().y > start.y + 5; }, 60 * 20, "climbing 5 m"));
    EXPECT_LT(ic->elevator_input, 0.0f) << "the down arrow pulls";
    EXPECT_LT((body.Position() - start).Magnitude(), 400.0f) << "it left the ground within the runway";
}

}  // namespace
}  // namespace pw
