// The shipped armed planes, one per weapon kind, each built on its unarmed plane's template: the
// machine gun's ray shots, the cannon's physical bullets in bursts, the bomb and the water bomb.
#include <gtest/gtest.h>

#include <string>

#include "combat_run.h"
#include "engine/core/resources.h"
#include "game/flight/plane_controller.h"
#include "game/flight/plane_smoother.h"
#include "projectile_rig.h"

namespace pw {
namespace {

// Passed to CombatRun::Start to choose the plane.
constexpr int kCubCannon = 7, kWaterBomber = 8;

TEST(ArmedPlanes, EachTemplateIsItsBasePlaneWithOneWeaponOfItsKind) {
    // The flags tell the weapon kinds apart: all false means ray shots, rigid means physical
    // bullets, and the water bomb is a bomb with the water flag added.
    struct Case {
        const char* name;
        const char* base;
        bool rigid, bomb, water;
    } cases[] = {
        {"CubGun", "Cub", false, false, false},
        {"CubCannon", "Cub", true, false, false},
        {"CubBomber", "Cub", false, true, false},
        {"WaterBomber", "Floatplane", false, true, true},
    };
    auto app = MakeGameApp();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* t = dynamic_cast<GameObject*>(app->GetResources().Load(std::string("Vehicles/") + c.name));
        auto* base = dynamic_cast<GameObject*>(app->GetResources().Load(std::string("Vehicles/") + c.base));
        ASSERT_TRUE(t && base);
        EXPECT_EQ(t->name, c.name);
        Transform* body = t->GetTransform().Find("Body");
        Transform* baseBody = base->GetTransform().Find("Body");
        ASSERT_TRUE(body && baseBody);
        auto* pc = body->GetGameObject().GetComponent<PlaneController>();
        auto* basePc = baseBody->GetGameObject().GetComponent<PlaneController>();
        ASSERT_TRUE(pc && basePc);
        // Equal engine force and an equal number of body parts show that arming the plane left its
        // flying side as the base plane has it.
        EXPECT_EQ(pc->engineForce, basePc->engineForce);
        EXPECT_EQ(body->ChildCount(), baseBody->ChildCount());
        GameObject& baseVisual = base->GetTransform().Find("Visual")->GetGameObject();
        // The base template must stay unarmed. This catches a weapon that was added to the shared
        // template and not to the armed plane's own.
        EXPECT_FALSE(baseVisual.GetComponent<WeaponController>());
        auto* smoother = baseVisual.GetComponent<PlaneSmoother>();
        ASSERT_TRUE(smoother);
        EXPECT_TRUE(smoother->explosionController) << "the unarmed plane's wreck burns too";
        auto* wc = t->GetTransform().Find("Visual")->GetGameObject().GetComponent<WeaponController>();
        ASSERT_TRUE(wc);
        // Fatal on purpose: the next line reads element 0, which must exist.
        ASSERT_EQ(wc->weapons.size(), 1u);
        const Weapon& w = wc->weapons[0];
        EXPECT_EQ(w.isRigid_bullet, c.rigid);
        EXPECT_EQ(w.isBomb, c.bomb);
        EXPECT_EQ(w.isWater, c.water);
        EXPECT_TRUE(w.bullet_disp);
        EXPECT_TRUE(wc->main_origin && wc->main_bomb_origin && wc->main_rigidbody);
    }
    EXPECT_EQ(app->ErrorCount(), 0);
}

TEST(ArmedPlanes, TheCannonFiresABurstOfPhysicalBulletsThatHitABoardAhead) {
    CombatRun r;
    // A fatal failure inside Start returns from Start alone. The wrapper stops this test too,
    // before it touches a half-built run.
    ASSERT_NO_FATAL_FAILURE(r.Start(kCubCannon));
    Weapon& w = r.wc->weapons.at(0);
    ASSERT_TRUE(w.isRigid_bullet);
    int before = w.bullets;
    GameObject& board = r.app->CreateObject("Board");
    Transform& gun = r.Gun();
    // The board stands 20 ahead along the gun's own axis, turned to face it, and is wide enough to
    // catch the whole burst.
    board.GetTransform().SetPosition(gun.Position() + gun.Forward() * 20);
    board.GetTransform().SetRotation(gun.Rotation());
    board.GetTransform().SetLocalScale({3, 3, 0.5f});
    board.AddComponent<BoxCollider>();
    auto& probe = board.AddComponent<AmountProbe>();
    r.app->RunFrames(1);
    // A single call fires the whole burst: three hits on the board and three bullets off the
    // count.
    r.wc->Fire();
    ASSERT_TRUE(r.app->RunUntilOrFail([&] { return probe.hits.size() >= 3; }, 60 * 2, "the burst's three hits"));
    EXPECT_EQ(before - w.bullets, 3);
    // One more second gives a bullet that was not removed the time to hit again.
    r.app->RunFrames(60);
    EXPECT_EQ(probe.hits.size(), 3u);   // each bullet hits once and is gone
    EXPECT_EQ(r.AmmoText(), "AMMO : " + std::to_string(before - 3));
}

TEST(ArmedPlanes, TheWaterBomberFillsItsTankOnTheWaterAndDropsIt) {
    CombatRun r;
    ASSERT_NO_FATAL_FAILURE(r.Start(kWaterBomber));
    Weapon& w = r.wc->weapons.at(0);
    ASSERT_TRUE(w.isWater);
    // It starts on the lake's strip, so the tank fills during the countdown.
    ASSERT_TRUE(r.app->RunUntilOrFail([&] { return w.bullets == 1; }, 60 * 4, "the tank filled on the water"));
    // Kept to compare addresses later on. It is not dereferenced after the drop.
    GameObject* load = w.active_bullet.Get();
    ASSERT_TRUE(load);
    EXPECT_NE(r.AmmoText().find("FULL"), std::string::npos) << r.AmmoText();
    r.wc->FireBomb();
    // The count and the link to the load are both cleared within FireBomb, before any frame runs.
    EXPECT_EQ(w.bullets, 0);
    EXPECT_FALSE(w.active_bullet);
    // The ammo text is read after two frames, which gives the display time to follow the emptied
    // tank.
    r.app->RunFrames(2);
    EXPECT_NE(r.AmmoText().find("FILLING"), std::string::npos) << r.AmmoText();
    ASSERT_TRUE(r.app->RunUntilOrFail([&] { return w.bullets == 1; }, 60 * 5, "the tank filled again"));
    EXPECT_TRUE(w.active_bullet);
    // Each filling makes a new load object. The dropped one is on its way down and must not be
    // taken back.
    EXPECT_NE(w.active_bullet.Get(), load);
}

}  // namespace
}  // namespace pw
