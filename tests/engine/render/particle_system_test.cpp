/*
 * Runs particle systems inside a headless RenderApp, moving simulated time with RunFor or
 * RunFrames and then reading the live count and play state. Systems are configured while their
 * object is inactive and activated last, because activation is what starts a playOnAwake system.
 * Expected counts come from rate, lifetime and elapsed time, with slack where emission may land a
 * frame early or late. The range-loading test needs no app: it feeds JSON straight to the curve's
 * field operations.
 */
#include "engine/render/particle_system.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/engine/render/render_test_util.h"

namespace pw {
namespace {

using namespace render_testing;

// A system on a hidden object, set up before it is shown (so playOnAwake sees the settings).
ParticleSystem& MakeSystem(App& app, const std::string& name, float rate, float lifetime, bool playOnAwake = true,
                           Transform* parent = nullptr) {
    // With playOnAwake true the returned system is already playing; with false it stays idle until
    // Play or Emit. A parent transform makes it a child that the parent's Play, Stop and Clear can
    // reach.
    GameObject& g = app.CreateObject(name, parent);
    g.SetActive(false);
    auto& ps = g.AddComponent<ParticleSystem>();
    ps.rateOverTime = rate;
    ps.startLifetime = lifetime;
    ps.playOnAwake = playOnAwake;
    g.SetActive(true);
    return ps;
}

TEST(ParticleSystem, TheLiveCountSettlesAtRateTimesLifetime) {
    struct Case { float rate; float lifetime; } cases[] = {{10, 1}, {10, 2}, {30, 0.5f}, {5, 3}, {60, 1}};
    for (auto [rate, lifetime] : cases) {
        SCOPED_TRACE(std::to_string(rate) + "/s for " + std::to_string(lifetime) + " s");
        RenderApp app;
        auto& ps = MakeSystem(app, "fx", rate, lifetime);
        EXPECT_TRUE(ps.IsPlaying());
        // Half a lifetime in, no particle has died yet, so the count is rate times elapsed time:
        // at 10/s and a 2 s lifetime, 1 s gives 10.
        app.RunFor(0.5 * lifetime);
        EXPECT_NEAR(ps.ParticleCount(), rate * lifetime * 0.5f, 1.5f) << "still filling up";
        // This brings the total to 2.5 lifetimes, well past the fill-up, so births now balance
        // deaths: 10/s for 2 s holds at 20.
        app.RunFor(lifetime * 2.0);
        const float expected = rate * lifetime;
        // Sampling 30 frames in a row shows a plateau; a single reading could hit the right number
        // on the way past it.
        for (int i = 0; i < 30; ++i) {
            app.RunFrames(1);
            EXPECT_NEAR(ps.ParticleCount(), expected, 1.5f);
        }
    }
}

TEST(ParticleSystem, StopLetsTheParticlesLiveOutAndStopAndClearRemovesThem) {
    RenderApp app;
    auto& ps = MakeSystem(app, "fx", 20, 1);
    app.RunFor(2);
    ASSERT_GT(ps.ParticleCount(), 15);
    // A plain Stop ends emission only. The live particles keep ageing, and the system counts as
    // playing while some remain.
    ps.Stop();
    EXPECT_FALSE(ps.IsEmitting());
    EXPECT_TRUE(ps.IsPlaying());  // until the last one dies
    int before = ps.ParticleCount();
    app.RunFor(0.5);
    EXPECT_LT(ps.ParticleCount(), before);
    EXPECT_GT(ps.ParticleCount(), 0);
    app.RunUntilOrFail([&] { return ps.ParticleCount() == 0; }, 40, "the stopped system's particles to die");
    // The state is read one frame after the count reaches zero, so the test doesn't demand that
    // both change in the same frame.
    app.RunFrames(1);
    EXPECT_FALSE(ps.IsPlaying());
    EXPECT_TRUE(ps.IsStopped());
    app.RunFor(1);
    EXPECT_EQ(ps.ParticleCount(), 0);

    // A system that ran dry can be started again and refills from zero, to about 20 after 1 s.
    ps.Play();
    app.RunFor(1);
    EXPECT_GT(ps.ParticleCount(), 15);
    // The clearing variant takes effect inside the call: count and play state are checked with no
    // frame in between.
    ps.Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps.ParticleCount(), 0);
    EXPECT_FALSE(ps.IsPlaying());
}

TEST(ParticleSystem, ClearEmptiesAPlayingSystemWhichKeepsEmitting) {
    RenderApp app;
    auto& ps = MakeSystem(app, "fx", 30, 2);
    app.RunFor(1);
    ps.Clear();
    EXPECT_EQ(ps.ParticleCount(), 0);
    EXPECT_TRUE(ps.IsEmitting());
    // The count restarts from zero: 30/s for 0.5 s gives 15, and the 2 s lifetime means none of
    // these has died yet.
    app.RunFor(0.5);
    EXPECT_NEAR(ps.ParticleCount(), 15, 1.5f);
}

TEST(ParticleSystem, EmitAddsAtOnceEvenWhenStoppedAndTheyStillExpire) {
    RenderApp app;
    auto& ps = MakeSystem(app, "fx", 10, 1, /*playOnAwake=*/false);
    EXPECT_FALSE(ps.IsPlaying());
    app.RunFor(1);
    EXPECT_EQ(ps.ParticleCount(), 0);
    // Emit adds its particles within the call and ignores the rate, which produced nothing during
    // the idle second before.
    ps.Emit(25);
    EXPECT_EQ(ps.ParticleCount(), 25);
    app.RunFor(0.5);
    EXPECT_EQ(ps.ParticleCount(), 25);
    // 1.1 s after Emit the 1 s lifetime is over, so particles age even though the system was never
    // played.
    app.RunFor(0.6);
    EXPECT_EQ(ps.ParticleCount(), 0);
    EXPECT_FALSE(ps.IsPlaying());
}

TEST(ParticleSystem, MaxParticlesCapsTheCount) {
    RenderApp app;
    auto& ps = MakeSystem(app, "fx", 100, 5);
    // The cap is changed on a system that is already playing. Without it, 100/s for 3 s would give
    // 300, as none dies before 5 s.
    ps.maxParticles = 40;
    app.RunFor(3);
    EXPECT_EQ(ps.ParticleCount(), 40);
    // Manual emission obeys the same cap, so a full system gains nothing.
    ps.Emit(10);
    EXPECT_EQ(ps.ParticleCount(), 40);
}

TEST(ParticleSystem, ANonLoopingSystemEmitsForItsDurationThenStops) {
    RenderApp app;
    GameObject& g = app.CreateObject("fx");
    g.SetActive(false);
    auto& ps = g.AddComponent<ParticleSystem>();
    ps.loop = false;
    ps.duration = 1;
    ps.rateOverTime = 20;
    ps.startLifetime = 0.5f;
    g.SetActive(true);
    app.RunFor(0.9);
    EXPECT_TRUE(ps.IsEmitting());
    // At 1.1 s the 1 s duration is over, but particles born after about 0.6 s are still within
    // their 0.5 s lifetime, roughly 8 of them.
    app.RunFor(0.2);
    EXPECT_FALSE(ps.IsEmitting());
    EXPECT_GT(ps.ParticleCount(), 0);
    app.RunUntilOrFail([&] { return !ps.IsPlaying(); }, 60, "the one-shot to finish");
    EXPECT_EQ(ps.ParticleCount(), 0);
    app.RunFor(1);
    EXPECT_EQ(ps.ParticleCount(), 0);
}

TEST(ParticleSystem, BurstsAddTheirCountWhenTheTimePassesThemEachCycle) {
    RenderApp app;
    GameObject& g = app.CreateObject("fx");
    g.SetActive(false);
    auto& ps = g.AddComponent<ParticleSystem>();
    // With no steady rate and a lifetime far longer than the test, the count is simply the running
    // sum of the bursts.
    ps.rateOverTime = 0;
    ps.duration = 1;
    ps.startLifetime = 10;
    ParticleBurst first;
    first.time = 0;
    first.count = 7;
    ParticleBurst repeated;
    // This burst fires twice per cycle, at 0.5 s and 0.7 s, adding 3 each time. The checks at
    // 0.45, 0.55, 0.75 and 1.05 s therefore see 7, 10, 13 and 20.
    repeated.time = 0.5f;
    repeated.count = 3;
    repeated.cycleCount = 2;
    repeated.repeatInterval = 0.2f;
    ps.bursts = {first, repeated};
    g.SetActive(true);
    // A burst at time 0 fires during activation, before the first frame runs.
    EXPECT_EQ(ps.ParticleCount(), 7);
    app.RunFor(0.45);
    EXPECT_EQ(ps.ParticleCount(), 7);
    app.RunFor(0.1);
    EXPECT_EQ(ps.ParticleCount(), 10);
    app.RunFor(0.2);
    EXPECT_EQ(ps.ParticleCount(), 13);
    app.RunFor(0.3);  // past 1 s: the cycle restarts with the first burst
    EXPECT_EQ(ps.ParticleCount(), 20);
}

TEST(ParticleSystem, PauseFreezesCountAndTimeAndPlayResumes) {
    RenderApp app;
    auto& ps = MakeSystem(app, "fx", 10, 1);
    app.RunFor(0.5);
    ps.Pause();
    EXPECT_TRUE(ps.IsPaused());
    EXPECT_FALSE(ps.IsPlaying());
    int count = ps.ParticleCount();
    float t = ps.PlaybackTime();
    // Three seconds is longer than the 1 s lifetime, so any ageing during the pause would change
    // the count.
    app.RunFor(3);
    EXPECT_EQ(ps.ParticleCount(), count);
    EXPECT_EQ(ps.PlaybackTime(), t);
    ps.Play();
    EXPECT_TRUE(ps.IsPlaying());
    // Resuming continues from the stored time of about 0.5 s; a restart from zero would reach only
    // about 0.2 s here and fail the check.
    app.RunFor(0.2);
    EXPECT_GT(ps.PlaybackTime(), t);
}

TEST(ParticleSystem, AGamePauseStopsEmissionAndAgeing) {
    RenderApp app;
    auto& ps = MakeSystem(app, "fx", 10, 1);
    app.RunFor(0.5);
    int count = ps.ParticleCount();
    // The system lives on scaled time, so at scale 0 frames still run but neither births nor
    // deaths happen.
    app.SetTimeScale(0);
    app.RunFor(5);
    EXPECT_EQ(ps.ParticleCount(), count);
}

TEST(ParticleSystem, PlayStopAndClearReachTheChildrenUnlessTold) {
    RenderApp app;
    auto& parent = MakeSystem(app, "parent", 10, 1, false);
    auto& child = MakeSystem(app, "child", 10, 1, false, &parent.GetTransform());
    auto& grandchild = MakeSystem(app, "grandchild", 10, 1, false, &child.GetTransform());
    // Passing false limits the call to this system. The default reaches all descendants, even when
    // the parent itself is already playing, as the next call shows.
    parent.Play(false);
    EXPECT_TRUE(parent.IsPlaying());
    EXPECT_FALSE(child.IsPlaying());
    parent.Play();
    EXPECT_TRUE(child.IsPlaying());
    EXPECT_TRUE(grandchild.IsPlaying());
    app.RunFor(0.5);
    EXPECT_GT(grandchild.ParticleCount(), 0);
    parent.Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(child.IsPlaying());
    EXPECT_EQ(grandchild.ParticleCount(), 0);
    // Only the child plays now, so the parent's Clear has to pass through a stopped system to
    // reach the child's particles.
    child.Play(false);
    app.RunFor(0.5);
    parent.Clear();
    EXPECT_EQ(child.ParticleCount(), 0);
}

TEST(ParticleSystem, PlayOnAwakePlaysEachTimeTheObjectIsShownAndHidingClears) {
    RenderApp app;
    auto& ps = MakeSystem(app, "fx", 10, 1);
    app.RunFor(0.5);
    // Hiding drops particles and play state at once, and showing again starts from time 0 instead
    // of resuming.
    ps.GetGameObject().SetActive(false);
    EXPECT_EQ(ps.ParticleCount(), 0);
    EXPECT_FALSE(ps.IsPlaying());
    ps.GetGameObject().SetActive(true);
    EXPECT_TRUE(ps.IsPlaying());
    EXPECT_EQ(ps.PlaybackTime(), 0.0f);
}

TEST(ParticleSystem, RatesAndLifetimesLoadFromNumbersRangesAndObjects) {
    MinMaxCurveOps ops;
    FieldContext ctx;
    // The low and high columns are what Evaluate gives at 0 and 1; for a constant they are equal.
    // A one-element array is refused because a range needs two ends.
    struct Case { const char* json; bool ok; MinMaxCurve::Mode mode; float lo, hi; } cases[] = {
        {"12", true, MinMaxCurve::Mode::Constant, 12, 12},
        {"[2, 4]", true, MinMaxCurve::Mode::TwoConstants, 2, 4},
        {R"({"constant": 3})", true, MinMaxCurve::Mode::Constant, 3, 3},
        {R"({"constantMin": 1, "constantMax": 5})", true, MinMaxCurve::Mode::TwoConstants, 1, 5},
        {R"({"mode": "twoConstants", "constantMin": 0, "constantMax": 2})", true, MinMaxCurve::Mode::TwoConstants, 0, 2},
        {R"("fast")", false, MinMaxCurve::Mode::Constant, 7, 7},
        {R"([1])", false, MinMaxCurve::Mode::Constant, 7, 7},
        {R"({"speed": 1})", false, MinMaxCurve::Mode::Constant, 7, 7},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.json);
        // The curve starts at 7, so the failing rows, which expect 7, prove that a rejected value
        // leaves the target untouched.
        MinMaxCurve m(7);
        std::string error;
        EXPECT_EQ(ops.FromJson(&m, Json::parse(c.json), ctx, error), c.ok);
        EXPECT_EQ(c.ok, error.empty());
        EXPECT_EQ(m.mode, c.mode);
        EXPECT_FLOAT_EQ(m.Evaluate(0), c.lo);
        EXPECT_FLOAT_EQ(m.Evaluate(1), c.hi);
    }
}

TEST(ParticleSystem, ARangeOfLifetimesSpreadsTheDeaths) {
    RenderApp app;
    auto& ps = MakeSystem(app, "fx", 0, 1, false);
    ps.startLifetime = MinMaxCurve(1, 3);
    // If lifetimes spread evenly over 1 to 3 s, about 190 of 200 are alive at 1.1 s and about 90
    // at 2.1 s. The bounds are wide because the draw varies; only the end is exact, since none can
    // outlive 3 s.
    ps.Emit(200);
    app.RunFor(1.1);
    int afterOne = ps.ParticleCount();
    EXPECT_GT(afterOne, 120);
    EXPECT_LT(afterOne, 200);
    app.RunFor(1.0);
    EXPECT_LT(ps.ParticleCount(), afterOne);
    EXPECT_GT(ps.ParticleCount(), 30);
    app.RunFor(1.0);
    EXPECT_EQ(ps.ParticleCount(), 0);
}

}  // namespace
}  // namespace pw
