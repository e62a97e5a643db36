/*
 * Fires bullets at boxes and checks who is hit, how often, and what effect is left behind; the
 * impact effect and the tracer are also run by themselves. Fire makes a bullet, sets its options
 * and gives it a velocity, and the tests then step the app until the returned Ref goes false.
 * Probes on the possible receivers hold the amounts, and the HitEffect found in the scene tells
 * about the sound.
 */
#include "game/combat/bullet_script_rigid.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/render/particle_system.h"
#include "game/combat/bullet_script.h"
#include "game/combat/hit_effect.h"
#include "projectile_rig.h"

namespace pw {
namespace {

// Fires the shipped bullet from 2 m in front of `aim` straight at it.
Ref<GameObject> Fire(ProjectileRig& r, Vector3 aim, bool remote = false, bool ignoreRoot = false) {
    // Starting 2 m short at 30 m/s, the bullet arrives after about 0.07 s, some 4 frames, well
    // within the 60 the callers wait.
    GameObject* b = r.Make("Bullet", aim + Vector3{0, 0, -2});
    // A fatal ASSERT needs a function returning void, so this one records the failure and returns
    // an empty Ref instead.
    EXPECT_NE(b, nullptr);
    if (!b) return nullptr;
    auto* s = b->GetComponent<BulletScript_rigid>();
    s->isRemote = remote;
    s->ignore_root = ignoreRoot;
    b->GetComponent<Rigidbody>()->SetVelocity({0, 0, 30});
    return b;
}

// Each row builds Root > Mid > Part, or Part on its own, and shoots Part. A body decides the
// receiver if there is one. Without it the hit goes to the parent, unless ignore_root is set, Part
// is on layer 20 or Part has no parent. Layers 20 and 21 also bring the target sound. So a plain
// Part under Mid sends 5 to Mid silently, while on layer 20 it takes the 5 itself and one sound
// starts.
TEST(BulletScript_rigid, HitsTheStruckBodyTheParentOfABodylessColliderOrItselfAsTheCaseSays) {
    enum Body { None, OnPart, OnMid };
    struct Case {
        const char* what;
        Body body;
        bool ignoreRoot;
        int partLayer, midLayer;
        bool partIsRoot;
        bool remote;
        const char* receiver;   // "" for nobody
        bool targetSound;
    } cases[] = {
        {"collider of its own body", OnPart, false, 0, 0, false, false, "Part", false},
        {"collider of the parent's body", OnMid, false, 0, 0, false, false, "Mid", false},
        {"body-less collider", None, false, 0, 0, false, false, "Mid", false},
        {"body-less collider, ignore_root", None, true, 0, 0, false, false, "Part", false},
        {"body-less collider on layer 20", None, false, 20, 0, false, false, "Part", true},
        {"body-less collider under a layer 21 parent", None, false, 0, 21, false, false, "Mid", true},
        {"body-less collider at the top of the scene", None, false, 0, 0, true, false, "Part", false},
        {"remote bullet", None, false, 0, 0, false, true, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProjectileRig r;
        r.NoGravity();
        GameObject& root = r.app->CreateObject("Root");
        root.AddComponent<AmountProbe>();
        GameObject& mid = r.app->CreateObject("Mid", &root.GetTransform());
        mid.AddComponent<AmountProbe>();
        mid.SetLayer(c.midLayer);
        GameObject& part = r.Box("Part", {0, 0, 5}, {2, 2, 0.5f}, c.partIsRoot ? nullptr : &mid.GetTransform(), c.partLayer);
        if (c.body == OnPart) part.AddComponent<Rigidbody>().isKinematic = true;
        if (c.body == OnMid) mid.AddComponent<Rigidbody>().isKinematic = true;

        Ref<GameObject> bullet = Fire(r, {0, 0, 5}, c.remote, c.ignoreRoot);
        ASSERT_TRUE(r.RunUntilGone(bullet, 60, "the bullet's contact"));
        r.app->RunFrames(2);   // the effect starts the frame after it was made

        // All three objects are checked, so a hit that also reached a second one would fail the
        // case. The remote row's empty receiver matches no name, so there nobody may be hit.
        for (GameObject* g : {&root, &mid, &part}) {
            SCOPED_TRACE(g->Name());
            auto& hits = ProjectileRig::Probe(*g).hits;
            if (g->Name() == c.receiver) {
                ASSERT_EQ(hits.size(), 1u);
                EXPECT_EQ(hits[0], 5.0f) << "the shipped bullet's damage";
            } else {
                EXPECT_TRUE(hits.empty());
            }
        }
        auto* effect = r.app->FindObjectOfType<HitEffect>();
        if (c.remote) {
            EXPECT_EQ(effect, nullptr) << "a remote bullet makes no effect";
            continue;
        }
        ASSERT_NE(effect, nullptr);
        auto* audio = effect->GetComponent<AudioSource>();
        ASSERT_NE(audio, nullptr);
        EXPECT_EQ(audio->OneShotsStarted(), c.targetSound ? 1 : 0);
        if (c.targetSound) {
            EXPECT_EQ(audio->LastOneShot(), r.app->GetResources().Load<AudioClip>("SoundFx/hit"));
        }
    }
}

// Touching two colliders in one physics step reports two contacts before the bullet's object goes at
// the end of the frame; only the first may hit.
TEST(BulletScript_rigid, StrikingTwoCollidersInOneStepHitsOnceAndIsGone) {
    ProjectileRig r;
    r.NoGravity();
    // The boxes span x from -1 to 0 and from 0 to 1, so a bullet flying along x = 0 meets both at
    // their shared edge.
    GameObject& left = r.Box("Left", {-0.5f, 0, 5}, {1, 1, 1});
    GameObject& right = r.Box("Right", {0.5f, 0, 5}, {1, 1, 1});
    Ref<GameObject> bullet = Fire(r, {0, 0, 5});
    ASSERT_TRUE(r.RunUntilGone(bullet, 60, "the bullet's contact"));
    r.app->RunFrames(2);
    // Summed because either box may be the one reported first.
    EXPECT_EQ(ProjectileRig::Probe(left).hits.size() + ProjectileRig::Probe(right).hits.size(), 1u);
    EXPECT_EQ(r.app->FindObjectsOfType<HitEffect>().size(), 1u) << "one impact effect";
}

TEST(BulletScript_rigid, ABulletThatHitsNothingGoesAfterItsLifeTime) {
    ProjectileRig r;
    Ref<GameObject> bullet = Fire(r, {0, 50, 0});
    float life = bullet->GetComponent<BulletScript_rigid>()->life_time;
    // Still there 0.1 s before its time, and gone within 20 frames, about a third of a second,
    // after that.
    r.app->RunFor(life - 0.1);
    EXPECT_TRUE(bullet);
    ASSERT_TRUE(r.RunUntilGone(bullet, 20, "the end of its life time"));
}

TEST(HitEffect, PlaysItsSoundOnceBurstsForHalfItsLifeThenGoes) {
    ProjectileRig r;
    GameObject* g = r.Make("HitEffect", {0, 1, 0});
    ASSERT_NE(g, nullptr);
    auto* effect = g->GetComponent<HitEffect>();
    // Set before the first frame runs, because that is when the effect starts and plays its sound.
    effect->sound_effect = r.app->GetResources().Load<AudioClip>("SoundFx/hit");
    Ref<GameObject> ref = g;
    r.app->RunFrames(1);
    auto* audio = g->GetComponent<AudioSource>();
    auto* ps = g->GetComponent<ParticleSystem>();
    EXPECT_EQ(audio->OneShotsStarted(), 1);
    EXPECT_TRUE(ps->IsEmitting());
    // Just past the half, where the burst must have stopped while the object itself is still there
    // to be asked.
    r.app->RunFor(effect->life_time / 2 + 0.05);
    EXPECT_FALSE(ps->IsEmitting());
    EXPECT_EQ(audio->OneShotsStarted(), 1);
    ASSERT_TRUE(r.RunUntilGone(ref, 60, "the effect's end"));
}

TEST(BulletScript, TheTracerFliesStraightAheadAtItsSpeedAndGoesAfterItsLifeTime) {
    ProjectileRig r;
    GameObject* g = r.Make("Tracer", {0, 10, 0}, Quaternion::Euler(0, 90, 0));
    ASSERT_NE(g, nullptr);
    auto* s = g->GetComponent<BulletScript>();
    Ref<GameObject> ref = g;
    r.app->RunFor(0.25);
    Vector3 p = g->GetTransform().Position();
    // The tolerance is a little under two frames of flight: a speed of 100 would allow 25 m give
    // or take 3.
    EXPECT_NEAR(p.x, s->speed * 0.25f, s->speed * 0.03f) << "along its forward axis, +x when turned 90 degrees";
    EXPECT_NEAR(p.y, 10, 0.01f);
    EXPECT_NEAR(p.z, 0, 0.01f);
    ASSERT_TRUE(r.RunUntilGone(ref, int64_t(60 * s->life_time) + 5, "the end of its life time"));
}

}  // namespace
}  // namespace pw
