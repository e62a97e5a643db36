/*
 * Tries the particle helpers on a live system inside a TestApp. One test follows emission through
 * on, off and the dying out of the last particles, running the app's clock between calls because
 * the counts change with time. The other writes rates and a velocity and reads them straight back.
 */
#include <gtest/gtest.h>

#include "engine/render/particle_system.h"
#include "game/common/particle_system_extensions.h"
#include "support/test_app.h"

namespace pw {
namespace {

TEST(ParticleSystemExtensions, EmitSwitchesEmissionAndStartsAStoppedSystem) {
    TestApp app;
    auto& ps = app.Spawn<ParticleSystem>("smoke");
    ps.playOnAwake = false;
    // With playOnAwake off and the particles cleared, the later IsPlaying can only come from Emit.
    ps.Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    ps.rateOverTime = MinMaxCurve(20.0f);
    ps.startLifetime = MinMaxCurve(2.0f);
    app.RunFrames(2);
    ASSERT_FALSE(ps.IsPlaying());

    ParticleSystemExtensions::Emit(&ps, true);
    EXPECT_TRUE(ps.IsPlaying());
    app.RunFor(1.0);
    int out = ps.ParticleCount();
    // One second at a rate of 20 should give about 20 particles; asking for more than 10 leaves
    // room for frame timing.
    EXPECT_GT(out, 10);

    // Off: the system keeps playing and what was emitted lives its time out.
    ParticleSystemExtensions::Emit(&ps, false);
    EXPECT_TRUE(ps.IsPlaying());
    EXPECT_FALSE(ps.IsEmitting());
    app.RunFor(0.5);
    EXPECT_GT(ps.ParticleCount(), 0);
    EXPECT_LE(ps.ParticleCount(), out);
    // Together with the 0.5 s above this makes 2.5 s, longer than the 2 s lifetime, so even the
    // last particle emitted has expired.
    app.RunFor(2.0);
    EXPECT_EQ(ps.ParticleCount(), 0);

    ParticleSystemExtensions::Emit(nullptr, true);
    EXPECT_EQ(app.LogCount("particleSystem is Null..."), 1);
}

TEST(ParticleSystemExtensions, RatesAndVelocitiesAreWrittenAsConstants) {
    TestApp app;
    auto& ps = app.Spawn<ParticleSystem>("jet");
    // Starts as a range from 1 to 2, so that each helper has its own bound to overwrite.
    ps.rateOverTime = MinMaxCurve(1.0f, 2.0f);
    ParticleSystemExtensions::MinEmission(&ps, 5);
    ParticleSystemExtensions::MaxEmission(&ps, 40);
    EXPECT_FLOAT_EQ(ps.rateOverTime.constantMin, 5);
    EXPECT_FLOAT_EQ(ps.rateOverTime.constantMax, 40);
    ParticleSystemExtensions::SetLocalVelocity(&ps, {1, -2, 3});
    EXPECT_EQ(ParticleSystemExtensions::GetLocalVelocity(&ps), (Vector3{1, -2, 3}));
    ParticleSystemExtensions::SetSharedMaterialIfNull(&ps, nullptr);
    EXPECT_EQ(app.LogCount("Fill this out!"), 1);
}

}  // namespace
}  // namespace pw
