/*
 * Checks the water bomb from hanging under its carrier to its end, and the controller that
 * switches a wreck's emitters on for a set time. The bucket gets Setup while it is a child of its
 * carrier: given a body it leaves the parent and hangs on a joint, given none it stays a child,
 * and Drop frees it in both cases. Later tests let it fall through boxes whose probes note the
 * water and the time it came.
 */
#include "game/combat/bomb_water.h"

#include <gtest/gtest.h>

#include "engine/physics/joints.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "game/combat/explosion_controller.h"
#include "projectile_rig.h"

namespace pw {
namespace {

TEST(bomb_water, HangsFromTheAircraftsBodyOnItsJointAndFallsFreelyWhenDropped) {
    ProjectileRig r;
    GameObject& aircraft = r.app->CreateObject("Aircraft");
    aircraft.GetTransform().SetPosition({0, 50, 0});
    auto& body = aircraft.AddComponent<Rigidbody>();
    // Kinematic, so MovePosition alone decides where the aircraft is and the hanging bucket cannot
    // drag it down.
    body.isKinematic = true;
    GameObject* g = r.Make("WaterBomb", {0, 49, 0});
    ASSERT_NE(g, nullptr);
    g->GetTransform().SetParent(&aircraft.GetTransform());
    g->SendMessage("Setup", Ref<Rigidbody>(body));
    EXPECT_EQ(g->GetTransform().Parent(), nullptr) << "it hangs on its joint, not as a child";
    EXPECT_FALSE(g->GetComponent<bomb_water>()->GetComponentInChildren<ParticleSystem>()->IsEmitting());

    // The aircraft flies 10 m/s along x for a second; the bucket comes along under it.
    for (int i = 0; i < 60; ++i) {
        // A sixtieth of 10 m per frame, so 60 frames carry the aircraft 10 m. A bucket left behind
        // would miss the 0.2 m tolerance below by far.
        body.MovePosition(aircraft.GetTransform().Position() + Vector3{10.0f / 60, 0, 0});
        r.app->RunFrames(1);
    }
    Vector3 offset = g->GetTransform().Position() - aircraft.GetTransform().Position();
    EXPECT_LT((offset - Vector3{0, -1, 0}).Magnitude(), 0.2f) << "still 1 m under the aircraft";

    g->SendMessage("Drop");
    // Passes whether the drop removes the joint or leaves it in place but inactive.
    EXPECT_FALSE(g->GetComponent<FixedJoint>() && g->GetComponent<FixedJoint>()->IsActive());
    r.app->RunFor(1.0);
    // One second of free fall covers about 4.9 m at Earth gravity, so 3 m proves the release with
    // room to spare.
    EXPECT_LT(g->GetTransform().Position().y, 49 - 3.0f) << "it fell";
    EXPECT_TRUE(g->GetComponent<bomb_water>()->activated);
    EXPECT_TRUE(g->GetComponentInChildren<ParticleSystem>()->IsEmitting()) << "the spray is on";
}

// Set up with no aircraft body, a joint would hold the bucket to the world: it stays on its parent.
TEST(bomb_water, SetUpWithoutABodyItStaysOnItsParentUntilDropped) {
    ProjectileRig r;
    GameObject& holder = r.app->CreateObject("WeaponHolder");
    holder.GetTransform().SetPosition({0, 50, 0});
    GameObject* g = r.Make("WaterBomb", {0, 49, 0});
    ASSERT_NE(g, nullptr);
    g->GetTransform().SetParent(&holder.GetTransform());
    g->SendMessage("Setup", Ref<Rigidbody>());
    EXPECT_EQ(r.app->LogCount("set up with no aircraft body"), 1);
    // The holder has no Rigidbody and is moved by its transform, so the parent link is what must
    // carry the bucket along.
    for (int i = 0; i < 60; ++i) {
        holder.GetTransform().SetPosition(holder.GetTransform().Position() + Vector3{10.0f / 60, 0, 0});
        r.app->RunFrames(1);
    }
    EXPECT_EQ(g->GetTransform().Parent(), &holder.GetTransform());
    Vector3 offset = g->GetTransform().Position() - holder.GetTransform().Position();
    EXPECT_LT((offset - Vector3{0, -1, 0}).Magnitude(), 0.05f) << "carried along, not pinned to the world";

    g->SendMessage("Drop");
    EXPECT_EQ(g->GetTransform().Parent(), nullptr);
    r.app->RunFor(1.0);
    EXPECT_LT(g->GetTransform().Position().y, 49 - 3.0f) << "it fell";
}

TEST(bomb_water, WatersEveryColliderEnteringWithinTheSecondAfterTheFirstThenGoes) {
    ProjectileRig r;
    // Fire sites on the bucket's way down: it meets A about 0.3 s after the drop, B about 0.8 s,
    // C about 1.6 s (more than a second after A).
    GameObject& a = r.Box("FireA", {0, 49.0f, 0}, {4, 1, 4}, nullptr, 0, true);
    GameObject& b = r.Box("FireB", {0, 46.0f, 0}, {4, 1, 4}, nullptr, 0, true);
    GameObject& c = r.Box("FireC", {0, 38.0f, 0}, {4, 1, 4}, nullptr, 0, true);
    GameObject* g = r.Make("WaterBomb", {0, 50.5f, 0});
    ASSERT_NE(g, nullptr);
    Ref<GameObject> ref = g;
    g->SendMessage("Setup", Ref<Rigidbody>());
    g->SendMessage("Drop");
    ASSERT_TRUE(r.RunUntilGone(ref, 60 * 3, "the bucket's end"));
    // Runs on past the moment the bucket would have reached C; without this, C could be dry merely
    // because its time had not yet come.
    r.app->RunFor(1.5);

    auto& wa = ProjectileRig::Probe(a);
    auto& wb = ProjectileRig::Probe(b);
    // One entry each means a box is watered once. These must be fatal checks, since the next line
    // reads the first element of both time lists.
    ASSERT_EQ(wa.water, std::vector<int>{1});
    ASSERT_EQ(wb.water, std::vector<int>{1});
    EXPECT_LT(wb.waterTimes[0] - wa.waterTimes[0], 1.0);
    EXPECT_TRUE(ProjectileRig::Probe(c).water.empty()) << "the bucket was gone";
}

TEST(bomb_water, SpentAtTheFirstEntryItHidesAndStopsItsSpray) {
    ProjectileRig r;
    r.Box("Fire", {0, 49.0f, 0}, {4, 1, 4}, nullptr, 0, true);
    GameObject* g = r.Make("WaterBomb", {0, 50.5f, 0});
    ASSERT_NE(g, nullptr);
    g->SendMessage("Setup", Ref<Rigidbody>());
    g->SendMessage("Drop");
    // Fetched before the first entry and still valid after it, because the spent bucket is hidden
    // at once but removed only later.
    auto* ps = g->GetComponentInChildren<ParticleSystem>();
    auto* renderer = g->GetComponent<Renderer>();
    ASSERT_TRUE(r.app->RunUntilOrFail([&] { return !renderer->Enabled(); }, 60, "the first entry"));
    EXPECT_FALSE(ps->IsEmitting());
}

TEST(explosion_controller, SwitchesEveryEmitterBelowItOnIncludingHiddenOnesForItsTime) {
    ProjectileRig r;
    GameObject& wreck = r.app->CreateObject("Wreck");
    GameObject& fire = r.app->CreateObject("Fire", &wreck.GetTransform());
    GameObject& smoke = r.app->CreateObject("Smoke", &fire.GetTransform());
    for (GameObject* o : {&fire, &smoke}) {
        auto& ps = o->AddComponent<ParticleSystem>();
        // Both switches start off, so any emission seen later must come from Explode.
        ps.playOnAwake = false;
        ps.emissionEnabled = false;
    }
    // An inactive object two levels down: the controller must still count it, which is why two
    // emitters are expected.
    smoke.SetActive(false);
    auto& ec = wreck.AddComponent<explosion_controller>();
    ec.explosion_time = 1.0f;
    ASSERT_EQ(ec.Emitters().size(), 2u);
    wreck.SendMessage("Explode");
    for (auto& e : ec.Emitters()) EXPECT_TRUE(e->emissionEnabled);
    // Asked of the fire alone, as the smoke's object is inactive; for the smoke the test looks at
    // the emissionEnabled flag.
    EXPECT_TRUE(fire.GetComponent<ParticleSystem>()->IsEmitting());
    // Checks at 0.9 s and 1.1 s enclose the explosion_time of 1 s.
    r.app->RunFor(0.9);
    EXPECT_TRUE(fire.GetComponent<ParticleSystem>()->IsEmitting());
    r.app->RunFor(0.2);
    for (auto& e : ec.Emitters()) EXPECT_FALSE(e->emissionEnabled);
}

}  // namespace
}  // namespace pw
