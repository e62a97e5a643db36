#include <gtest/gtest.h>

#include "game/controls/controls.h"
#include "support/test_app.h"

namespace pw {
namespace {

constexpr float kScreenH = 1080;

// A stick whose box is 200 px square with its centre at (300, 400) in touch coordinates.
AnalogStick& MakeStick(TestApp& app, bool throttle) {
    auto& s = app.Spawn<AnalogStick>("Stick");
    s.isMiddle = s.y_reset = !throttle;
    s.touchArea = {200, 0, 400, 400};
    s.PlaceBounds({200, kScreenH - 400 - 100, 200, 200}, kScreenH);
    return s;
}

Touch T(int id, Vector2 p, TouchPhase ph) {
    Touch t;
    t.fingerId = id;
    t.position = p;
    t.phase = ph;
    return t;
}

TEST(AnalogStick, BoxCentreIsInTouchCoordinates) {
    TestApp app;
    auto& s = MakeStick(app, false);
    EXPECT_FLOAT_EQ(s.stickCenter.x, 300);
    EXPECT_FLOAT_EQ(s.stickCenter.y, 400);
    EXPECT_TRUE(AnalogStick::IsThumbInsideBounds({300, 400}, s.stickBounds, kScreenH));
    EXPECT_FALSE(AnalogStick::IsThumbInsideBounds({50, 400}, s.stickBounds, kScreenH));
}

TEST(AnalogStick, ThrottleStickKeepsItsHeightWhenReleasedAndTheCentringStickReturns) {
    TestApp app;
    auto& thr = MakeStick(app, true);
    thr.ProcessTouches({T(0, {300, 400}, TouchPhase::Began)}, 5, kScreenH);
    thr.ProcessTouches({T(0, {300, 400}, TouchPhase::Moved)}, 5, kScreenH);  // half height
    EXPECT_NEAR(thr.y_input, 0.5f, 1e-4f);
    thr.ProcessTouches({T(0, {300, 400}, TouchPhase::Ended)}, 5, kScreenH);
    EXPECT_NEAR(thr.y_input, 0.5f, 1e-4f);
    EXPECT_EQ(thr.stickTouchId, -1);

    auto& mid = MakeStick(app, false);
    mid.ProcessTouches({T(1, {300, 400}, TouchPhase::Began)}, 5, kScreenH);
    mid.ProcessTouches({T(1, {380, 480}, TouchPhase::Moved)}, 5, kScreenH);
    EXPECT_GT(mid.y_input, 0.5f);
    EXPECT_GT(mid.x_input, 0.5f);
    mid.ProcessTouches({T(1, {380, 480}, TouchPhase::Ended)}, 5, kScreenH);
    EXPECT_EQ(mid.y_input, 0);
    EXPECT_EQ(mid.x_input, 0);
}

TEST(AnalogStick, ThrottleIsZeroAtTheBottomAndOneAtTheTop) {
    TestApp app;
    auto& thr = MakeStick(app, true);
    thr.ProcessTouches({T(0, {300, 400}, TouchPhase::Began)}, 5, kScreenH);
    thr.ProcessTouches({T(0, {300, 300}, TouchPhase::Moved)}, 5, kScreenH);
    EXPECT_NEAR(thr.y_input, 0, 1e-4f);
    thr.ProcessTouches({T(0, {300, 500}, TouchPhase::Moved)}, 5, kScreenH);
    EXPECT_NEAR(thr.y_input, 1, 1e-4f);
    thr.ProcessTouches({T(0, {300, 900}, TouchPhase::Moved)}, 5, kScreenH);
    EXPECT_NEAR(thr.y_input, 1, 1e-4f);
}

TEST(AnalogStick, DeadZoneIsAFractionOfHalfTheTouchAreaWidth) {
    // low_sens_area 0.1 and a touch area 400 px wide: 20 px or less gives 0.
    struct Case { float dx; bool zero; } cases[] = {{0, true}, {10, true}, {20, true}, {-20, true}, {21, false}, {-25, false}};
    for (auto c : cases) {
        TestApp app;
        auto& s = MakeStick(app, false);
        s.ProcessTouches({T(0, {300, 400}, TouchPhase::Began)}, 5, kScreenH);
        s.ProcessTouches({T(0, {300 + c.dx, 400}, TouchPhase::Moved)}, 5, kScreenH);
        EXPECT_EQ(s.x_input == 0, c.zero) << c.dx;
        EXPECT_FLOAT_EQ(s.x_input_orig, c.dx / 100);
    }
}

TEST(AnalogStick, SensitivityScalesTheDeflectionAndItIsNotClamped) {
    TestApp app;
    auto& s = MakeStick(app, false);
    s.x_sens = 2;
    s.ProcessTouches({T(0, {300, 400}, TouchPhase::Began)}, 5, kScreenH);
    s.ProcessTouches({T(0, {500, 400}, TouchPhase::Moved)}, 5, kScreenH);  // held at the box edge
    EXPECT_FLOAT_EQ(s.x_input_orig, 1);
    EXPECT_GT(s.x_input, 1.5f);
}

TEST(AnalogStick, ASecondFingerOnAnOwnedStickIsIgnored) {
    TestApp app;
    auto& s = MakeStick(app, false);
    s.ProcessTouches({T(0, {300, 400}, TouchPhase::Began)}, 5, kScreenH);
    s.ProcessTouches({T(0, {300, 400}, TouchPhase::Stationary), T(1, {310, 400}, TouchPhase::Began)}, 5, kScreenH);
    s.ProcessTouches({T(0, {300, 400}, TouchPhase::Stationary), T(1, {390, 480}, TouchPhase::Moved)}, 5, kScreenH);
    EXPECT_EQ(s.stickTouchId, 0);
    EXPECT_EQ(s.x_input, 0);
    EXPECT_EQ(s.y_input, 0);
}

TEST(AnalogStick, ABoxWithoutSizeKeepsTheLastValue) {
    TestApp app;
    auto& thr = MakeStick(app, true);
    thr.ProcessTouches({T(0, {300, 400}, TouchPhase::Began)}, 5, kScreenH);
    thr.ProcessTouches({T(0, {300, 400}, TouchPhase::Moved)}, 5, kScreenH);
    ASSERT_NEAR(thr.y_input, 0.5f, 1e-4f);
    thr.PlaceBounds({200, 500, 0, 0}, kScreenH);
    thr.ProcessTouches({T(0, {300, 700}, TouchPhase::Moved)}, 5, kScreenH);
    EXPECT_TRUE(std::isfinite(thr.y_input));
    EXPECT_NEAR(thr.y_input, 0.5f, 1e-4f);
    EXPECT_TRUE(std::isfinite(thr.x_input));
}

struct ButtonProbe : InputController {};

TEST(AnalogStick, TwoTapsWithinTheGapPressOnceAndReleaseOneFrameLater) {
    TestApp app;
    auto& ic = app.Spawn<InputController>("SceneController");
    struct Fire : Component {
        std::vector<bool> calls;
        static void Reflect(TypeBuilder<Fire>& t) { PW_MESSAGE(t, SetFiring); }
        void SetFiring(bool f) { calls.push_back(f); }
    };
    auto& fire = app.Spawn<Fire>("Weapons");
    ic.weaponController = &fire;
    auto& s = MakeStick(app, false);
    s.inputController = &ic;
    s.doubleTapFire = true;
    s.ProcessTouches({T(0, {300, 400}, TouchPhase::Began)}, 5.0f, kScreenH);
    s.ProcessTouches({T(0, {300, 400}, TouchPhase::Ended)}, 5.1f, kScreenH);
    EXPECT_TRUE(fire.calls.empty());
    s.ProcessTouches({T(0, {300, 400}, TouchPhase::Began)}, 5.2f, kScreenH);
    ASSERT_EQ(fire.calls.size(), 1u);
    EXPECT_TRUE(fire.calls[0]);
    s.ProcessTouches({T(0, {300, 400}, TouchPhase::Stationary)}, 5.22f, kScreenH);
    ASSERT_EQ(fire.calls.size(), 2u);
    EXPECT_FALSE(fire.calls[1]);
    // A tap long after is no double tap.
    s.ProcessTouches({T(0, {300, 400}, TouchPhase::Ended)}, 5.3f, kScreenH);
    s.ProcessTouches({T(0, {300, 400}, TouchPhase::Began)}, 7.0f, kScreenH);
    EXPECT_EQ(fire.calls.size(), 2u);
}

TEST(Accelerometer, CalibratedDeadZonedAndScaledTilt) {
    TestApp app;
    auto& a = app.Spawn<AccelerometerController>("Tilt");
    a.useAccelerometer = false;  // driven by hand below
    a.accelCalib = {0, 0.2f, -0.5f};
    a.Process({0.2f, 0, -0.5f}, 5);  // the calibration point itself
    EXPECT_EQ(a.ySmooth, 0);
    EXPECT_EQ(a.zSmooth, 0);
    a.Process({0.2f + 0.1f + 0.5f, 0, -0.5f}, 5);  // dead zone + use range laterally
    EXPECT_FLOAT_EQ(a.ySmooth, 1);
    a.accelerometerSpeed = 0.5f;
    a.Process({0.2f + 0.1f + 0.5f, 0, -0.5f + 0.1f + 0.3f}, 5);
    EXPECT_FLOAT_EQ(a.ySmooth, 0.5f);
    EXPECT_NEAR(a.zSmooth, -0.25f, 1e-5f);  // tilting forward pitches down
    a.Process({0.2f + 0.05f, 0, -0.5f}, 5);   // inside the dead zone
    EXPECT_EQ(a.ySmooth, 0);
}

TEST(Accelerometer, SmoothingUsesTheGameClockAsItsFactor) {
    TestApp app;
    auto& a = app.Spawn<AccelerometerController>("Tilt");
    a.Process({1, 0, 0}, 0.25f);
    EXPECT_NEAR(a.ySmooth, 0.25f, 1e-5f);
    a.Process({1, 0, 0}, 0.0f);
    EXPECT_NEAR(a.ySmooth, 0.25f, 1e-5f);
}

TEST(Accelerometer, StoredSensitivityBelowTheSliderStartsAtTheDefault) {
    struct Case { float stored; float speed; } cases[] = {{0.29f, 1.3f}, {0.3f, 0.3f}, {2.0f, 2.0f}, {0, 1.3f}};
    for (auto c : cases) {
        TestApp app;
        app.Prefs().SetFloat("AccelerometerSensitivity", c.stored);
        app.Prefs().SetInt("Accel", 1);
        app.Prefs().SetFloat("AccelCalibY", 0.1f);
        auto& a = app.Spawn<AccelerometerController>("Tilt");
        a.LoadSettings();
        EXPECT_FLOAT_EQ(a.accelerometerSpeed, c.speed) << c.stored;
        EXPECT_TRUE(a.useAccelerometer);
        EXPECT_FLOAT_EQ(a.accelCalib.y, 0.1f);
    }
}

TEST(Accelerometer, CalibrateStoresTheCurrentReading) {
    TestApp app;
    auto& a = app.Spawn<AccelerometerController>("Tilt");
    a.calibrationModifier = 0.01f;
    a.Calibrate();  // no input system: a device lying flat reads (0, 0, -1)
    EXPECT_FLOAT_EQ(app.Prefs().GetFloat("AccelCalibY"), 0.01f);
    EXPECT_FLOAT_EQ(app.Prefs().GetFloat("AccelCalibZ"), -0.99f);
}

TEST(Steppers, StepsStayWithinZeroAndTheMaximum) {
    struct Case { float from, dir, to; const char* shown; } cases[] = {
        {0.75f, 1, 1, "1"}, {1, 1, 1, "1"}, {0.25f, -1, 0.25f, "0.2"}, {0.5f, -1, 0, "0"}, {0.25f, 1, 0.75f, "0.7"}};
    for (auto c : cases) {
        TestApp app;
        auto& owner = app.Spawn<AnalogStick>("Owner");
        auto& p = app.Spawn<PlusMinusController>("Stepper");
        p.max_value = 1;
        p.Setup(c.from, 0.5f, &owner.GetGameObject());
        p.ButtonPress(c.dir);
        EXPECT_FLOAT_EQ(p.actual_value, c.to) << c.from << " " << c.dir;
        EXPECT_EQ(PlusMinusController::DisplayText(p.actual_value), c.shown);
    }
}

TEST(Steppers, APressBeforeSetUpIsLoggedAndIgnored) {
    TestApp app;
    auto& p = app.Spawn<PlusMinusController>("Stepper");
    p.id = 3;
    p.ButtonPress(1);
    EXPECT_EQ(p.actual_value, 0);
    EXPECT_EQ(app.LogCount("PlusMinusController   id : 3 not setup !!! "), 1);
}

TEST(Steppers, StickSensitivitiesAreStoredPerVehicleAndFollowTheStepper) {
    TestApp app;
    auto& stick = app.Spawn<AnalogStick>("LeftStick");
    stick.plusMinusInfos = {PlusMinusObj{"ySens", "", 5, 0.1f, 0.8f, false}, PlusMinusObj{"xSens", "", 6, 0.1f, 0.6f, false}};
    auto& stepper = app.Spawn<PlusMinusController>("Stepper");
    stepper.id = 5;
    stick.SetupPlusMinusInfos();
    EXPECT_FLOAT_EQ(stick.y_sens, 0.8f);
    EXPECT_FLOAT_EQ(stick.x_sens, 0.6f);
    EXPECT_EQ(app.Prefs().GetInt("_/ySens_/hasBeenSaved"), 1);  // stored at the first set-up
    ASSERT_TRUE(stepper.IsSetup());
    stepper.ButtonPress(1);  // sends PlusMinusUpdate to the stick
    EXPECT_NEAR(stick.y_sens, 0.9f, 1e-5f);
    EXPECT_NEAR(app.Prefs().GetFloat("_/ySens"), 0.9f, 1e-5f);
}

}  // namespace
}  // namespace pw
