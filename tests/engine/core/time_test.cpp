// Time of an App: scaled and real clocks, the physics step, its cap per frame, and the time since
// the scene was loaded.
#include <gtest/gtest.h>

#include <cmath>

#include "support/test_app.h"

namespace pw {
namespace {

// Runs an App for a set number of frames or seconds and compares its TimeState with values worked
// out by hand. Stepper counts the FixedUpdate calls and notes what Time reports inside them, for
// the physics tests to read after the run. Its stepTimesOnGrid turns false for good once a step's
// time is off a whole multiple of the fixed step: at 0.06 with a step of 0.02, k is 3. OneScene
// gives the level-load test a single scene to load.
struct Stepper : Behaviour {
    int steps = 0;
    float fixedDelta = -1;
    double lastFixedNow = -1;
    bool stepTimesOnGrid = true;
    void FixedUpdate() override {
        ++steps;
        fixedDelta = Time::DeltaTime();
        lastFixedNow = Time::Now();
        double k = lastFixedNow / Time::FixedDeltaTime();
        stepTimesOnGrid = stepTimesOnGrid && std::fabs(k - std::round(k)) < 1e-3;
    }
};

TEST(Time, FramesAdvanceTheClocks) {
    struct Case { float scale; };
    for (auto [scale] : {Case{1}, Case{0.5f}, Case{0}}) {
        SCOPED_TRACE(scale);
        TestApp app;
        app.SetTimeScale(scale);
        // 30 frames of 1/60 second make 0.5 real seconds; at scale 0.5 the scaled time is 0.25, at
        // scale 0 it stays 0.
        app.RunFrames(30);
        const TimeState& t = app.GetTime();
        EXPECT_EQ(t.frameCount, 30);
        EXPECT_FLOAT_EQ(t.unscaledDeltaTime, 1.0f / 60);
        EXPECT_FLOAT_EQ(t.deltaTime, scale / 60);
        EXPECT_NEAR(t.unscaledTime, 0.5, 1e-6);
        EXPECT_NEAR(t.realtimeSinceStartup, 0.5, 1e-6);
        EXPECT_NEAR(t.time, 0.5 * scale, 1e-6);
    }
}

TEST(Time, PhysicsStepsAtItsOwnRateWithItsOwnDelta) {
    struct Case { float scale; float fixedDelta; int stepsPerSecond; };
    // Steps per second are scale / fixedDelta: 2 / 0.02 = 100, and 0.5 / 0.02 = 25.
    Case cases[] = {{1, 0.02f, 50}, {2, 0.02f, 100}, {1, 0.01f, 100}, {0.5f, 0.02f, 25}};
    for (auto [scale, fixedDelta, stepsPerSecond] : cases) {
        SCOPED_TRACE(std::to_string(scale) + " " + std::to_string(fixedDelta));
        TestApp app;
        app.GetTime().fixedDeltaTime = fixedDelta;
        app.SetTimeScale(scale);
        auto& s = app.Spawn<Stepper>("s");
        app.RunFor(2.0);
        EXPECT_NEAR(s.steps, 2 * stepsPerSecond, 1);
        EXPECT_FLOAT_EQ(s.fixedDelta, fixedDelta) << "deltaTime inside a step is the step";
        EXPECT_TRUE(s.stepTimesOnGrid) << "Time::Now in a step is the step's time";
        EXPECT_EQ(app.GetTime().fixedStepCount, s.steps);
    }
}

TEST(Time, AFrameOwesThePhysicsAtMostTheMaximumDelta) {
    TestApp app;
    auto& s = app.Spawn<Stepper>("s");
    // Uncapped, one frame would be 100 / 60, about 1.67 scaled seconds.
    app.SetTimeScale(100);
    app.RunFrames(1);
    const TimeState& t = app.GetTime();
    EXPECT_LE(t.deltaTime, t.maximumDeltaTime + 1e-6f);
    EXPECT_LE(t.time, t.maximumDeltaTime + 1e-6);
    // One step either way allows for the truncation to int and for rounding at the last step.
    EXPECT_LE(s.steps, int(t.maximumDeltaTime / t.fixedDeltaTime) + 1);
    EXPECT_GE(s.steps, int(t.maximumDeltaTime / t.fixedDeltaTime) - 1);
}

TEST(Time, FrameLengthFollowsTheFpsOption) {
    AppOptions o = TestAppOptions();
    o.fps = 30;
    TestApp app(o);
    app.RunFor(1.0);
    EXPECT_EQ(app.GetTime().frameCount, 30);
}

class OneScene final : public SceneSource {
public:
    bool Exists(App&, const std::string& name) override { return name == "Level"; }
    bool Load(App& app, const std::string&) override {
        app.BeginBatch();
        app.CreateObject("Ground");
        app.EndBatch();
        return true;
    }
};

TEST(Time, TimeSinceLevelLoadStartsAgainAtEachLoad) {
    TestApp app;
    app.SetSceneSource(std::make_unique<OneScene>());
    app.RunFor(1.0);
    EXPECT_NEAR(app.GetTime().timeSinceLevelLoad, 1.0, 1e-6);
    ASSERT_TRUE(app.LoadScene("Level"));
    app.RunFrames(1);
    // The first frame after a load reads exactly zero, so the half second below is counted from
    // that frame.
    EXPECT_EQ(app.GetTime().timeSinceLevelLoad, 0.0);
    app.RunFor(0.5);
    EXPECT_NEAR(app.GetTime().timeSinceLevelLoad, 0.5, 1e-6);
    // The load does not reset time itself: 1.0 before it, one frame of 1/60, then 0.5.
    EXPECT_NEAR(app.GetTime().time, 1.5 + 1.0 / 60, 1e-6);
}

TEST(Time, ShortFormsReadTheCurrentApp) {
    TestApp app;
    app.RunFrames(3);
    // The static Time calls go to the current App, which this scope makes app.
    App::Scope scope(app);
    EXPECT_EQ(Time::FrameCount(), 3);
    Time::SetTimeScale(-2);
    EXPECT_EQ(Time::TimeScale(), 0.0f) << "a negative scale is a pause";
    Time::SetTimeScale(1.5f);
    EXPECT_EQ(app.GetTime().timeScale, 1.5f);
}

}  // namespace
}  // namespace pw
