/*
 * Drives a jet's fire and smoke emitters by hand and reads back their emission rates and speeds.
 * No frame is run, so Thrust and Thrust2 must take effect within the call.
 */
#include <gtest/gtest.h>

#include "engine/render/particle_system.h"
#include "game/flight/jet_engine_controller.h"
#include "support/test_app.h"

namespace pw {
namespace {

TEST(JetEngineController, ExhaustFollowsThePowerAboveItsOffThreshold) {
    TestApp app;
    GameObject& g = app.CreateObject("Jet");
    auto& fire = g.AddComponent<ParticleSystem>();
    GameObject& sm = app.CreateObject("Smoke", &g.GetTransform());
    auto& smoke = sm.AddComponent<ParticleSystem>();
    fire.playOnAwake = smoke.playOnAwake = false;
    auto& jet = g.AddComponent<JetEngineController>();
    jet.fireEmitter = &fire;
    jet.smokeEmitter = &smoke;
    jet.max_emission = 100;
    jet.smokeMaxEmission = 30;
    jet.engineOff_input = 0.1f;
    smoke.velocityOverLifetime.x = 2;

    // The fire gets 100 * 0.5 = 50. The smoke's 25 is half of that, not its own maximum times the
    // power, 30 * 0.5 = 15.
    jet.Thrust(0.5f);
    EXPECT_TRUE(fire.IsEmitting() && smoke.IsEmitting());
    EXPECT_FLOAT_EQ(fire.rateOverTime.constantMax, 50);
    EXPECT_FLOAT_EQ(smoke.rateOverTime.constantMin, 25);
    EXPECT_FLOAT_EQ(fire.velocityOverLifetime.z, 0.5f);
    EXPECT_FLOAT_EQ(smoke.velocityOverLifetime.z, 0.5f);
    EXPECT_FLOAT_EQ(smoke.velocityOverLifetime.x, 2) << "x and y kept";

    // Here the smoke does scale with its own maximum, 30 * 0.8 = 24, and the fire's speed falls as
    // power rises, to 0.2.
    jet.Thrust2(0.8f);
    EXPECT_FLOAT_EQ(smoke.rateOverTime.constantMax, 24);
    EXPECT_FLOAT_EQ(smoke.velocityOverLifetime.z, 0.5f) << "Thrust2 leaves the smoke's speed";
    EXPECT_FLOAT_EQ(fire.velocityOverLifetime.z, 1 - 0.8f);

    jet.Thrust(0.1f);  // at the threshold: off
    EXPECT_FALSE(fire.IsEmitting());
    EXPECT_FALSE(smoke.IsEmitting());
    jet.fireEmitter = nullptr;
    jet.smokeEmitter = nullptr;
    jet.Thrust(1);  // nothing to drive: nothing happens
    jet.Thrust2(1);
}

}  // namespace
}  // namespace pw
