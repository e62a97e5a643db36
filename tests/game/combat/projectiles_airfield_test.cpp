// The projectiles on the shipped Airfield, against the parked Cub.
#include <gtest/gtest.h>

#include "../flight/airfield_run.h"
#include "engine/physics/rigidbody.h"
#include "game/combat/bomb.h"
#include "game/combat/bullet_script_rigid.h"
#include "engine/physics/collider.h"
#include "game/combat/usb_missile.h"

namespace pw {
namespace {

// Fires, drops or detonates one projectile beside the parked plane and compares multiplayerLife
// before and after. Bullets and bombs come from Make, the missile from its own template, and
// positions are taken from the plane's body so the tests do not depend on where it is parked.
// Bullet and bomb must lower the life; the missile's blast must reach the plane and leave it
// alone.
GameObject* Make(AirfieldRun& run, const std::string& path, Vector3 at) {
    auto* tpl = run.app->GetResources().Load<GameObject>("Weapons/Projectiles/" + path);
    EXPECT_NE(tpl, nullptr) << path;
    return tpl ? run.app->Instantiate(*tpl, at, Quaternion::Identity()) : nullptr;
}

TEST(Projectiles, ABulletIntoTheParkedCubTakesItsDamageOffTheWeaponLife) {
    AirfieldRun run;
    ASSERT_NO_FATAL_FAILURE(run.Start());
    float life = run.plane->multiplayerLife;
    Transform& body = run.plane->GetTransform();
    // Starts 3 m to the side and flies back at 30 m/s, so contact comes after about 0.1 s, well
    // within the 60 frames allowed.
    GameObject* b = Make(run, "Bullet", body.Position() + body.Right() * 3);
    ASSERT_NE(b, nullptr);
    // Read now, because the bullet is gone once it has hit.
    float damage = b->GetComponent<BulletScript_rigid>()->damage;
    b->GetComponent<Rigidbody>()->SetVelocity(-body.Right() * 30);
    Ref<GameObject> ref = b;
    ASSERT_TRUE(run.app->RunUntilOrFail([&] { return !ref; }, 60, "the bullet's contact"));
    EXPECT_FLOAT_EQ(run.plane->multiplayerLife, life - damage) << "one amount hit on the plane's body";
    EXPECT_FALSE(run.plane->multiplayer_dead);
}

TEST(Projectiles, ABombOnTheRunwayBesideTheCubExplodesAndCrashesIt) {
    AirfieldRun run;
    ASSERT_NO_FATAL_FAILURE(run.Start());
    Transform& body = run.plane->GetTransform();
    GameObject* g = Make(run, "Bomb", body.Position() + body.Right() * 4 + Vector3{0, 3, 0});
    ASSERT_NE(g, nullptr);
    g->SendMessage("Setup", Ref<Rigidbody>(run.plane->this_rigidbody));
    g->SendMessage("Drop");
    auto* bomb = g->GetComponent<Bomb>();
    // activated turns true on arming and false again at the explosion. Without this first wait the
    // next one would pass at once, before the bomb was armed.
    ASSERT_TRUE(run.app->RunUntilOrFail([&] { return bomb->activated; }, 30, "arming"));
    ASSERT_TRUE(run.app->RunUntilOrFail([&] { return !bomb->activated; }, 120, "the explosion on the runway"));
    EXPECT_LE(run.plane->multiplayerLife, 0.0f) << "the blast's power exceeds the Cub's weapon life";
    EXPECT_TRUE(run.plane->multiplayer_dead);
}

TEST(Projectiles, AMissileBlastBesideTheParkedCubLeavesItsLifeAsTheBlastSendsRecordHits) {
    AirfieldRun run;
    ASSERT_NO_FATAL_FAILURE(run.Start());
    float life = run.plane->multiplayerLife;
    Transform& body = run.plane->GetTransform();
    auto* tpl = run.app->GetResources().Load<GameObject>("Weapons/Missile");
    ASSERT_NE(tpl, nullptr);
    GameObject* g = run.app->Instantiate(*tpl, body.Position() + body.Right() * 2.5f + Vector3{0, 1, 0}, Quaternion::Identity());
    ASSERT_NE(g, nullptr);
    auto* m = g->GetComponent<UsbMissile>();
    ASSERT_NE(m, nullptr);
    g->SendMessage("Fire", &body);
    ASSERT_TRUE(run.app->RunUntilOrFail([&] { return m->exploded; }, 60, "the detonation beside the Cub"));
    bool bodyInBlast = false;
    // Entries can be null, hence the check on c. The plane's body must be among them, or an
    // unchanged life would prove nothing about the kind of hit.
    for (auto& c : m->BlastColliders()) bodyInBlast |= c && &c->GetGameObject() == &body.GetGameObject();
    EXPECT_TRUE(bodyInBlast);
    EXPECT_FLOAT_EQ(run.plane->multiplayerLife, life) << "a plane takes amount hits only";
    EXPECT_FALSE(run.plane->multiplayer_dead);
}

}  // namespace
}  // namespace pw
