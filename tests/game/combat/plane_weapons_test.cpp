// The armed Cubs' visual body and their weapons on the shipped Airfield in the combat flight mode:
// the visual body finds the weapon system and hands it the aircraft's body and player, tells it of
// water, landings and the crash, and answers the bomb weapon's call for the bombing camera; the
// wreck explosion goes off once; in a match each trigger goes to the peer as one shot text; the
// VR water-bomb panel follows the water bomb.
#include <gtest/gtest.h>

#include <string>

#include "combat_run.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "game/cameras/camera_follow.h"
#include "game/cameras/main_camera_controller.h"
#include "game/combat/explosion_controller.h"
#include "game/controls/input_controller.h"
#include "game/flight/plane_controller.h"
#include "game/flight/plane_smoother.h"
#include "game/multiplayer/multiplayer_network_controller.h"
#include "game/vr/vr_water_bomb_ui.h"

namespace pw {
namespace {

// The bomber's weapon turned into a water weapon with a tank of `units`, its hanging bomb taken off
// (dropped under the parked plane, it would wreck it) and emptied by a drop.
Weapon& EmptyWaterWeapon(CombatRun& r, int units) {
    Weapon& w = r.wc->weapons.at(0);
    if (w.active_bullet) r.app->DestroyImmediate(w.active_bullet.Get());
    w.active_bullet = nullptr;
    w.bullet_disp = nullptr;
    w.isWater = true;
    w.water_tank = units;
    r.wc->FireBomb();
    EXPECT_EQ(w.bullets, 0);
    return w;
}

PlaneSmoother& Body(CombatRun& r) {
    auto* s = r.wc->GetGameObject().GetComponent<PlaneSmoother>();
    EXPECT_NE(s, nullptr);
    return *s;
}

TEST(PlaneWeapons, TheVisualBodyFindsTheWeaponsAndHandsThemTheAircraftsBodyAndPlayer) {
    for (int vehicle : {kCubGun, kCubBomber}) {
        SCOPED_TRACE(vehicle);
        CombatRun r;
        ASSERT_NO_FATAL_FAILURE(r.Start(vehicle));
        PlaneSmoother& s = Body(r);
        ASSERT_TRUE(r.app->RunUntilOrFail([&] { return s.started; }, 60, "the visual body's start"));
        EXPECT_TRUE(s.combat_mode);
        EXPECT_EQ(s.weaponController.Get(), static_cast<Component*>(r.wc));
        ASSERT_TRUE(s.realThing);
        EXPECT_EQ(r.wc->main_rigidbody.Get(), s.realThing->GetGameObject().GetComponent<Rigidbody>());
        s.SetupMultiplayer(3);
        EXPECT_EQ(r.wc->player_index, 3) << "the player number reaches the weapons";
        EXPECT_EQ(r.app->ErrorCount(), 0);
    }
}

TEST(PlaneWeapons, APeersShotReachesThePlaneInWholePoints) {
    CombatRun r;
    ASSERT_NO_FATAL_FAILURE(r.Start());
    PlaneSmoother& s = Body(r);
    PlaneController* pc = s.plane.planeController.Get();
    ASSERT_NE(pc, nullptr);
    ASSERT_TRUE(r.app->RunUntilOrFail([&] { return pc->isStarted; }, 60, "the plane's start"));
    float life = pc->multiplayerLife;
    s.MultiplayerSimpleHit(7.9f, 2);
    EXPECT_EQ(s.last_hit_by, 2);
    EXPECT_FLOAT_EQ(pc->multiplayerLife, life - 7);
    EXPECT_EQ(r.app->LogCount("PlaneSmoother MultiplayerSimpleHit () "), 1);
}

TEST(PlaneWeapons, ALandingReloadsTheGun) {
    CombatRun r;
    ASSERT_NO_FATAL_FAILURE(r.Start());
    Weapon& gun = r.wc->weapons.at(0);
    r.wc->Fire();
    r.app->RunFor(0.5);
    ASSERT_LT(gun.bullets, gun.max_bullets);
    Body(r).LandedReload();   // what the plane calls once it has landed
    EXPECT_EQ(gun.bullets, gun.max_bullets);
    r.app->RunFrames(1);
    EXPECT_EQ(r.AmmoText(), "AMMO : " + std::to_string(gun.max_bullets));
}

TEST(PlaneWeapons, TheDestroyedPlaneStopsItsWeaponsAndItsWreckBurnsForItsTime) {
    CombatRun r;
    ASSERT_NO_FATAL_FAILURE(r.Start());
    PlaneSmoother& s = Body(r);
    ASSERT_TRUE(r.app->RunUntilOrFail([&] { return s.started; }, 60, "the visual body's start"));
    ASSERT_TRUE(s.explosionController) << "the armed Cub carries its wreck explosion";
    auto* wreck = s.explosionController->GetComponent<explosion_controller>();
    ASSERT_NE(wreck, nullptr);
    ASSERT_FALSE(wreck->Emitters().empty());
    for (auto& e : wreck->Emitters()) EXPECT_FALSE(e->IsEmitting());

    s.GetGameObject().SendMessage("DestroyPlane");   // what the plane's damage sends at the crash
    EXPECT_TRUE(r.wc->crashed);
    EXPECT_FALSE(r.wc->active_pointer) << "the pointer goes with the crash";
    for (auto& e : wreck->Emitters()) EXPECT_TRUE(e->IsEmitting());

    Weapon& gun = r.wc->weapons.at(0);
    int stock = gun.bullets;
    r.wc->firing = true;
    r.app->RunFor(1);
    EXPECT_EQ(gun.bullets, stock) << "a wreck fires nothing";
    s.GetGameObject().SendMessage("DestroyPlane");
    r.app->RunFor(wreck->explosion_time);
    for (auto& e : wreck->Emitters()) EXPECT_FALSE(e->IsEmitting()) << "one explosion, for its time";
}

TEST(PlaneWeapons, OverWaterTheVisualBodyFillsTheWaterTank) {
    CombatRun r;
    ASSERT_NO_FATAL_FAILURE(r.Start(kCubBomber));
    Weapon& w = EmptyWaterWeapon(r, 2);
    PlaneSmoother& s = Body(r);
    r.app->RunFrames(2);
    EXPECT_FALSE(r.wc->watered);
    s.Watered(1);   // as the plane's water handling reports it
    r.app->RunFrames(2);
    EXPECT_TRUE(r.wc->watered);
    EXPECT_EQ(r.wc->loaded_water, 1);
    ASSERT_TRUE(r.app->RunUntilOrFail([&] { return w.bullets == 1; }, 60 * 3, "the water bomb from the tank"));
    s.Watered(0);
    r.app->RunFrames(2);
    EXPECT_FALSE(r.wc->watered);
}

TEST(PlaneWeapons, TheBomberAsksItsVisualBodyForTheBombingCamera) {
    CombatRun r;
    ASSERT_NO_FATAL_FAILURE(r.Start(kCubBomber));
    PlaneSmoother& s = Body(r);
    ASSERT_GE(s.camera_infos.size(), 2u);
    EXPECT_TRUE(r.app->HasLog("[PlaneSmoother] SetFollowCam() set_ 1"));
    MainCameraController* cam = r.app->Instances().Get<MainCameraController>().Get();
    ASSERT_TRUE(cam && cam->followScript);
    r.app->RunFrames(2);
    EXPECT_FLOAT_EQ(cam->followScript->reg_distance, s.camera_infos[1].distance);
    EXPECT_FLOAT_EQ(cam->followScript->reg_height, s.camera_infos[1].height);
}

TEST(PlaneWeapons, InAMatchEachTriggerSendsOneShotTextBurstsIncluded) {
    CombatRun r;
    ASSERT_NO_FATAL_FAILURE(r.Start());
    auto& net = r.app->Spawn<MultiplayerNetworkController>("MatchController");
    r.sc->SetMultiplayerController(&net);
    r.wc->Fire();
    r.app->RunFor(0.5);
    EXPECT_EQ(r.app->LogCount("SimpleShot"), 0) << "no match, no text";

    r.sc->SetMultiplayerOn(true);
    Body(r).SetupMultiplayer(1);
    Weapon& gun = r.wc->weapons.at(0);
    ASSERT_TRUE(gun.burstMode);
    int stock = gun.bullets;
    r.wc->Fire();
    r.app->RunFor(0.5);
    EXPECT_EQ(stock - gun.bullets, 3) << "a burst of three";
    EXPECT_EQ(r.app->LogCount("MultiplayerNetworkController.SendReliableData: SimpleShot #1 #0"), 1);
    EXPECT_EQ(r.wc->tmp_str, "SimpleShot #1 #0");
}

TEST(PlaneWeapons, TheVRWaterBombPanelShowsWhileAWaterBombHangs) {
    CombatRun r;
    ASSERT_NO_FATAL_FAILURE(r.Start(kCubBomber));
    GameObject& panel = r.app->CreateObject("VRWaterBomb");
    GameObject& canvas = r.app->CreateObject("Canvas", &panel.GetTransform());
    auto& ui = panel.AddComponent<VR_WaterBombUI>();
    ui.canvas = &canvas;
    ui.Awake();   // as the VR presentation would wake it, with its panel bound
    EXPECT_FALSE(canvas.ActiveSelf()) << "hidden at creation";

    Weapon& w = EmptyWaterWeapon(r, 1);
    r.app->RunFrames(1);
    r.wc->Watered(true);
    ASSERT_EQ(w.bullets, 1);
    EXPECT_TRUE(canvas.ActiveSelf()) << "a water bomb hangs";
    r.app->RunFrames(1);
    r.app->RunFor(w.fire_ratio + 0.1);
    r.wc->Watered(false);
    r.wc->FireBomb();
    ASSERT_EQ(w.bullets, 0);
    r.app->RunFrames(2);
    EXPECT_FALSE(canvas.ActiveSelf()) << "the water weapon ran out ";
}

TEST(PlaneWeapons, WithoutAVRPanelTheWaterBombCallsDoNothing) {
    CombatRun r;
    ASSERT_NO_FATAL_FAILURE(r.Start(kCubBomber));
    EXPECT_EQ(VR_WaterBombUI::Instance(*r.app), nullptr);
    VR_WaterBombUI::SetActive(*r.app, true);
    VR_WaterBombUI::SetActive(*r.app, false);
    EXPECT_EQ(r.app->ErrorCount(), 0);
}

// A weapon system kept across a scene load hands itself to the new scene's input controller, and
// one destroyed before the load no longer answers it.
TEST(PlaneWeapons, EachSceneLoadHandsTheNewInputControllerTheWeaponSystem) {
    auto app = MakeGameApp();
    GameObject& kept = app->CreateObject("KeptArms");
    auto& wc = kept.AddComponent<WeaponController>();
    app->DontDestroyOnLoad(kept);
    GameObject& gone = app->CreateObject("GoneArms");
    gone.AddComponent<WeaponController>();
    app->DestroyImmediate(&gone);
    ASSERT_TRUE(app->LoadSceneNow("Airfield"));
    app->RunFrames(1);
    auto* input = app->FindObjectOfType<InputController>();
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->weaponController.Get(), &wc);
}

}  // namespace
}  // namespace pw
