/*
 * Drops bombs and sets off a blast in a running test app, then reads what the struck objects
 * recorded. A ProjectileRig makes the objects, a bomb is driven by the messages Setup and then
 * Drop, and the app is stepped in between so that physics and timers can act. Hits come from
 * probes on the boxes; the bomb's own state shows in its activated flag, its renderer and its
 * child effect.
 */
#include "game/combat/bomb.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "game/combat/explosion_effect.h"
#include "projectile_rig.h"

namespace pw {
namespace {

TEST(Bomb, BouncesOffWhatItTouchesBeforeArmingThenExplodesOnceOnItsNextContact) {
    ProjectileRig r;
    GameObject& floor = r.Floor();
    // Right under the bomb: it lands on it within the first step, long before it arms.
    GameObject& shelf = r.Box("Shelf", {0, 4.4f, 0}, {2, 0.2f, 2});
    GameObject& target = r.Box("Target", {2, 0.5f, 0}, {1, 1, 1});
    // The blast counts colliders, not objects, so this one box must later show two hits of 50.
    target.AddComponent<BoxCollider>().center = {0, 1, 0};      // a second collider on the same object
    GameObject& water = r.Box("Lake", {-2, 0.5f, 0}, {1, 1, 1}, nullptr, 4);   // layer "Water": not in the mask
    GameObject& far = r.Box("Far", {40, 0.5f, 0}, {1, 1, 1});

    GameObject* g = r.Make("Bomb", {0, 4.57f, 0});
    ASSERT_NE(g, nullptr);
    g->SendMessage("Setup", Ref<Rigidbody>());
    auto* bomb = g->GetComponent<Bomb>();
    // Turns false once the object is destroyed, so the end of the test can wait for the removal;
    // the raw pointer could not tell.
    Ref<GameObject> ref = g;
    g->SendMessage("Drop");
    r.app->RunFor(0.5);
    EXPECT_TRUE(bomb->activated) << "armed 0.1 s after the drop";
    EXPECT_TRUE(ProjectileRig::Probe(shelf).hits.empty()) << "the touch before arming did nothing";
    EXPECT_TRUE(g->GetComponent<Renderer>()->Enabled());

    // With the shelf gone the bomb falls on to the floor, a fresh contact while armed. Exploding
    // clears activated, which is the signal waited for.
    r.app->Destroy(&shelf);
    ASSERT_TRUE(r.app->RunUntilOrFail([&] { return !bomb->activated; }, 120, "the explosion on the floor"));
    EXPECT_FALSE(g->GetComponent<Renderer>()->Enabled());
    auto* effect = g->GetComponentInChildren<ExplosionEffect>();
    ASSERT_NE(effect, nullptr);
    ASSERT_TRUE(effect->fire_emitter);
    EXPECT_EQ(effect->fire_emitter->ParticleCount(), 30) << "the shipped blast's fire burst";

    EXPECT_EQ(ProjectileRig::Probe(target).hits, (std::vector<float>{50, 50})) << "once per collider in range";
    EXPECT_EQ(ProjectileRig::Probe(floor).hits.size(), 1u);
    EXPECT_TRUE(ProjectileRig::Probe(water).hits.empty()) << "outside the layer mask";
    EXPECT_TRUE(ProjectileRig::Probe(far).hits.empty()) << "outside the blast radius";

    // 2.5 s is short of the 3 s stay, and the 60 frames allowed below add about a second, so the
    // removal must come between roughly 2.5 and 3.5 s after the blast.
    r.app->RunFor(2.5);
    ASSERT_TRUE(ref) << "the spent bomb stays 3 s";
    EXPECT_EQ(ProjectileRig::Probe(target).hits.size(), 2u) << "a bomb explodes once";
    ASSERT_TRUE(r.RunUntilGone(ref, 60, "the spent bomb's removal"));
    EXPECT_EQ(ProjectileRig::Probe(target).hits.size(), 2u);
}

TEST(Bomb, FallsWithTheAircraftsMotionAndWithoutABodyFromRestNeverExplodingInTheAir) {
    enum Form { RefBody, PointerBody, NoBody };
    for (Form form : {RefBody, PointerBody, NoBody}) {
        SCOPED_TRACE(int(form));
        // A fresh app for each form, so the log counts below start again from zero.
        ProjectileRig r;
        GameObject& aircraft = r.app->CreateObject("Aircraft");
        aircraft.GetTransform().SetPosition({0, 100, 0});
        auto& body = aircraft.AddComponent<Rigidbody>();
        body.useGravity = false;
        r.app->RunFrames(1);
        body.SetVelocity({20, 0, 0});
        GameObject* g = r.Make("Bomb", {0, 99, 0});
        ASSERT_NE(g, nullptr);
        g->GetTransform().SetParent(&aircraft.GetTransform());
        if (form == RefBody) g->SendMessage("Setup", Ref<Rigidbody>(body));
        if (form == PointerBody) g->SendMessage("Setup", &body);
        if (form == NoBody) g->SendMessage("Setup", Ref<Rigidbody>());
        EXPECT_EQ(r.app->LogCount("Bomb        Setup()"), 1);
        g->SendMessage("Drop");
        EXPECT_EQ(g->GetTransform().Parent(), nullptr) << "it leaves the aircraft";
        r.app->RunFor(1.0);
        auto* rb = g->GetComponent<Rigidbody>();
        ASSERT_NE(rb, nullptr);
        if (form == NoBody) {
            EXPECT_NEAR(rb->Velocity().x, 0, 0.01f);
            EXPECT_EQ(r.app->LogCount("dropped with no aircraft body"), 1);
        } else {
            EXPECT_GT(rb->Velocity().x, 19.0f);
        }
        EXPECT_LT(rb->Velocity().y, -5.0f) << "it falls";
        // That makes 4 s of falling, about 78 m at Earth gravity, so a bomb from 99 m is still in
        // the air.
        r.app->RunFor(3.0);
        EXPECT_TRUE(g->GetComponent<Bomb>()->activated) << "nothing touched, nothing exploded";
    }
}

TEST(ExplosionEffect, BurstsTheTruncatedPowerOfFireThenTheSameOfSmokeHalfASecondLater) {
    ProjectileRig r;
    GameObject* g = r.Make("Explosion", {0, 5, 0});
    ASSERT_NE(g, nullptr);
    auto* e = g->GetComponent<ExplosionEffect>();
    // The fraction tells truncation from rounding: 30.9 must give 30 particles, not 31.
    e->explosionPower = 30.9f;
    e->Explode();
    ASSERT_TRUE(e->fire_emitter && e->smoke_emitter);
    EXPECT_EQ(e->fire_emitter->ParticleCount(), 30);
    EXPECT_EQ(e->smoke_emitter->ParticleCount(), 0);
    EXPECT_TRUE(g->GetComponent<AudioSource>()->IsPlaying());
    r.app->RunFor(0.4);
    EXPECT_EQ(e->smoke_emitter->ParticleCount(), 0);
    // 0.4 s and then 0.55 s after the blast lie on either side of the smoke's half-second delay.
    r.app->RunFor(0.15);
    EXPECT_EQ(e->smoke_emitter->ParticleCount(), 30);
}

}  // namespace
}  // namespace pw
