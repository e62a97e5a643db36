#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "game/controls/controls.h"
#include "support/test_app.h"

namespace pw {
namespace {

struct Rig {
    TestApp app;
    InputSystem* input = nullptr;
    AnalogStick* left = nullptr;
    AnalogStick* right = nullptr;
    InputController* ic = nullptr;

    explicit Rig(int remoteMode = 2, std::vector<std::string> joysticks = {}) {
        input = app.GetSystem<InputSystem>();
        for (auto& j : joysticks) input->AddJoystick(j);
        app.RunFrames(1);
        left = &app.Spawn<AnalogStick>("LeftStick");
        right = &app.Spawn<AnalogStick>("RightStick");
        right->is_left = false;
        auto& g = app.CreateObject("SceneController");
        ic = &g.AddComponent<InputController>();
        ic->remote_mode = remoteMode;
        app.RunFrames(1);
    }
};

TEST(InputControllerLayouts, EachTransmitterLayoutDrivesTheValuesFromItsSticks) {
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

TEST(InputControllerLayouts, AnUnknownLayoutLeavesTheValuesAlone) {
    ControlValues v{0.5f, 0.5f, 0.5f, 0.5f};
    EXPECT_FALSE(InputController::MapSticks(0, {1, 1}, {1, 1}, false, v));
    EXPECT_FALSE(InputController::MapSticks(5, {1, 1}, {1, 1}, false, v));
    EXPECT_FLOAT_EQ(v.thrust, 0.5f);
}

TEST(InputControllerLayouts, InvertedThrottleSpansMinusOneToOne) {
    struct Case { float y, thrust; } cases[] = {{0, -1}, {0.5f, 0}, {1, 1}, {0.25f, -0.5f}};
    for (auto c : cases) {
        ControlValues v;
        ASSERT_TRUE(InputController::MapSticks(2, {0, c.y}, {0, 0}, true, v));
        EXPECT_FLOAT_EQ(v.thrust, c.thrust) << c.y;
    }
}

TEST(InputControllerLayouts, AStoredRemoteModeOutsideOneToFourUsesTheDefaultLayout) {
    struct Case { int stored; int expected; bool error; } cases[] = {
        {1, 1, false}, {4, 4, false}, {0, 2, true}, {5, 2, true}, {-3, 2, true}, {99, 2, true}};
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

TEST(InputControllerModes, ControlModeThreeAndFourZeroAllFourValues) {
    for (int mode : {3, 4}) {
        Rig rig;
        rig.left->y_input = 0.8f;
        rig.right->x_input = 0.5f;
        rig.app.RunFrames(1);
        ASSERT_GT(rig.ic->thrust_input, 0.5f);
        rig.ic->control_mode = mode;
        rig.app.RunFrames(1);
        EXPECT_EQ(rig.ic->thrust_input, 0);
        EXPECT_EQ(rig.ic->turn_input, 0);
        EXPECT_EQ(rig.ic->roll_input, 0);
        EXPECT_EQ(rig.ic->elevator_input, 0);
    }
}

TEST(InputControllerModes, KeyboardModeReadsTheNamedAxes) {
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

TEST(InputControllerModes, TiltModeTakesRollAndPitchFromTiltAndTheRestFromTheLeftStick) {
    Rig rig;
    auto& acc = rig.app.Spawn<AccelerometerController>("Tilt");
    rig.ic->accel = &acc;
    rig.ic->control_mode = 1;
    rig.ic->SetupControl();
    EXPECT_FALSE(rig.right->GetGameObject().ActiveSelf());
    EXPECT_FALSE(rig.left->isMiddle);  // the left stick is the throttle stick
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

TEST(Gamepad, DeadZoneMapsTheOuterHalfOfTheTravel) {
    struct Case { float in, out; } cases[] = {{0, 0}, {0.5f, 0}, {0.75f, 0.5f}, {1, 1}, {-1, -1}, {-0.75f, -0.5f}, {0.3f, 0}};
    for (auto c : cases) EXPECT_FLOAT_EQ(GenericController::ApplyDeadZone(c.in), c.out) << c.in;
}

TEST(Gamepad, ProfileIsChosenFromTheJoystickNames) {
    struct Case { std::vector<std::string> names; const char* profile; int errors; } cases[] = {
        {{}, nullptr, 0},
        {{"XBOX 360 Controller"}, "Xbox", 0},
        {{"Logitech Gamepad F310"}, "Logitech", 0},
        {{"logitech f710 wireless"}, "Logitech", 0},
        {{"Some Joystick", "Microsoft xBox One pad"}, "Xbox", 1},
        {{"Unknown A", "Unknown B"}, nullptr, 2},
    };
    for (const Case& c : cases) {
        TestApp app;
        int before = app.ErrorCount();
        auto pad = GamepadHelper::GetGamepad(&app, c.names);
        if (c.profile) {
            ASSERT_TRUE(pad);
            EXPECT_STREQ(pad->ProfileName(), c.profile);
        } else {
            EXPECT_FALSE(pad);
        }
        EXPECT_EQ(app.ErrorCount() - before, c.errors);
    }
}

TEST(Gamepad, ThrottleSwitchesTouchModeToKeyboardModeAndTheSticksStopDriving) {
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

TEST(Gamepad, TheControlsSwitchedOffAtTheEndOfARunStayOffAndThePadAxesStillWrite) {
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

TEST(Gamepad, AxesOverwriteTheTouchSticksEveryFrame) {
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
    void SetFiring(bool f) {
        if (f && !on) ++presses;
        if (!f && on) ++releases;
        on = f;
    }
};

TEST(InputControllerDevices, PerDeviceTablesPastTheirEndUseTheLastEntry) {
    Rig rig;
    rig.ic->device_touch_area = {Rect{0, 0, 100, 100}, Rect{0, 0, 400, 400}};
    rig.ic->device_touch_area_offsets = {Vector2{1, 1}};
    rig.ic->stick_positions = {InputController::StickPos{{1, 1, 1}, {5, 0, 0}}, InputController::StickPos{{2, 2, 2}, {-7, 1, 0}}};
    int before = rig.app.ErrorCount();
    rig.ic->SetupResolution(9);
    rig.app.RunFrames(1);
    EXPECT_EQ(rig.left->touchArea.width, 400);
    EXPECT_EQ(rig.right->touch_area_offset.x, 1);
    EXPECT_EQ(rig.left->GetTransform().LocalPosition().x, -7);
    EXPECT_EQ(rig.right->GetTransform().LocalPosition().x, 7);  // mirrored
    EXPECT_EQ(rig.app.ErrorCount() - before, 3);
    rig.ic->SetupResolution(0);
    rig.app.RunFrames(1);
    EXPECT_EQ(rig.left->touchArea.width, 100);
}

TEST(InputControllerDevices, WeaponSetupTurnsOnDoubleTapFireAndTheStickReportsIt) {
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

}  // namespace
}  // namespace pw
