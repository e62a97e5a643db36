/*
 * Feeds readings by hand to the tilt control and checks the path from raw reading to ySmooth and
 * zSmooth: calibration is subtracted, a dead zone removed, the rest scaled by speed and approached
 * with the clock value as the blend factor. Further tests cover the stored settings and storing a
 * calibration.
 */
#include <gtest/gtest.h>

#include "game/controls/accelerometer_controller.h"
#include "support/test_app.h"

namespace pw {
namespace {

TEST(AccelerometerController, CalibratedDeadZonedAndScaledTilt) {
    TestApp app;
    auto& a = app.Spawn<AccelerometerController>("Tilt");
    a.useAccelerometer = false;  // driven by hand below
    a.accelCalib = {0, 0.2f, -0.5f};
    // A clock value of 5 takes the smoothed values the whole way in one call, so each step below
    // shows its target without a trace of the step before.
    a.Process({0.2f, 0, -0.5f}, 5);  // the calibration point itself
    EXPECT_EQ(a.ySmooth, 0);
    EXPECT_EQ(a.zSmooth, 0);
    // The offset from calibration is 0.6; less the dead zone of 0.1 that fills the range of 0.5,
    // giving 1.
    a.Process({0.2f + 0.1f + 0.5f, 0, -0.5f}, 5);  // dead zone + use range laterally
    EXPECT_FLOAT_EQ(a.ySmooth, 1);
    a.accelerometerSpeed = 0.5f;
    a.Process({0.2f + 0.1f + 0.5f, 0, -0.5f + 0.1f + 0.3f}, 5);
    EXPECT_FLOAT_EQ(a.ySmooth, 0.5f);
    EXPECT_NEAR(a.zSmooth, -0.25f, 1e-5f);  // tilting forward pitches down
    a.Process({0.2f + 0.05f, 0, -0.5f}, 5);   // inside the dead zone
    EXPECT_EQ(a.ySmooth, 0);
}

TEST(AccelerometerController, SmoothingUsesTheGameClockAsItsFactor) {
    TestApp app;
    auto& a = app.Spawn<AccelerometerController>("Tilt");
    a.Process({1, 0, 0}, 0.25f);
    // From 0 toward a target of 1 with factor 0.25 gives 0.25; the factor 0 that follows leaves it
    // there.
    EXPECT_NEAR(a.ySmooth, 0.25f, 1e-5f);
    a.Process({1, 0, 0}, 0.0f);
    EXPECT_NEAR(a.ySmooth, 0.25f, 1e-5f);
}

TEST(AccelerometerController, StoredSensitivityBelowTheSliderStartsAtTheDefault) {
    // The boundary belongs to the slider: 0.3 is kept, while 0.29 and 0 are replaced by 1.3.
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

TEST(AccelerometerController, CalibrateStoresTheCurrentReading) {
    TestApp app;
    auto& a = app.Spawn<AccelerometerController>("Tilt");
    a.calibrationModifier = 0.01f;
    a.Calibrate();  // no input system: a device lying flat reads (0, 0, -1)
    // The modifier is added to both stored axes: 0 + 0.01 and -1 + 0.01.
    EXPECT_FLOAT_EQ(app.Prefs().GetFloat("AccelCalibY"), 0.01f);
    EXPECT_FLOAT_EQ(app.Prefs().GetFloat("AccelCalibZ"), -0.99f);
}

}  // namespace
}  // namespace pw
