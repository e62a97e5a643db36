// The weapon system on the shipped armed Cubs in the Airfield's combat flight mode: ray shots,
// the fire gate, bursts, the ammunition line, the bomb weapon and the checks on bad indices.
#include <gtest/gtest.h>

#include "combat_run.h"
#include "engine/audio/audio_source.h"
#include "engine/core/app.h"
#include "game/cameras/main_camera_controller.h"
#include "engine/input/input_system.h"
#include "game/combat/pointer_info.h"
#include "game/controls/input_controller.h"
#include "game/flight/plane_smoother.h"

namespace pw {
namespace {

// Returns a reference into the controller's own list, so the tests' changes act on the live
// weapon. at() throws if the aircraft carries no weapon.
Weapon& Gun(CombatRun& r) { return r.wc->weapons.at(0); }

TEST(WeaponController, TheArmedCubEnablesItsGunAndShowsItsAmmunition) {
    CombatRun r;
    // A fatal assertion inside Start only leaves Start itself; this wrapper ends the test too,
    // before it uses pointers that were not set.
    ASSERT_NO_FATAL_FAILURE(r.Start());
    EXPECT_EQ(r.wc->current_weapon, 0);
    ASSERT_TRUE(r.wc->active_pointer);
    EXPECT_EQ(r.AmmoText(), "AMMO : " + std::to_string(Gun(r).bullets));
    EXPECT_EQ(r.app->ErrorCount(), 0);
}

// The HUD hides its action buttons at set-up; a set-up of the weapons after that still finds them.
TEST(WeaponController, ASetupWhileTheHudsButtonsAreHiddenStillLinksThem) {
    CombatRun r;
    ASSERT_NO_FATAL_FAILURE(r.Start());
    for (auto& b : r.gui->fire_buttons)
        if (b) b->SetActive(false);
    for (auto& b : r.gui->autoFire_buttons)
        if (b) b->SetActive(false);
    // Both links are emptied first, so a link found afterwards can only come from the new Setup
    // call.
    r.wc->fire_button_1 = Ref<FireButton>();
    r.wc->fire_button_2 = Ref<FireButton>();
    r.wc->Setup();
    EXPECT_TRUE(r.wc->fire_button_1);
    EXPECT_TRUE(r.wc->fire_button_2);
}

TEST(WeaponController, ARayShotHitsItsTargetOneTenthOfASecondAfterTheTrigger) {
    CombatRun r;
    // The board is held by pointer because the assertion macro wraps the assignment in a block of
    // its own, where a reference declared inside would be lost.
    HitProbe* pboard = nullptr;
    ASSERT_NO_FATAL_FAILURE(pboard = &r.StartSingleShotsAtBoard(30));
    ASSERT_TRUE(r.wc);
    HitProbe& board = *pboard;
    float fired = r.Clock();
    r.wc->Fire();
    ASSERT_TRUE(r.app->RunUntilOrFail([&] { return board.records > 0; }, 60, "the hit"));
    EXPECT_EQ(board.records, 1);
    EXPECT_GE(board.at - fired, 0.1f - 1e-3f);
    // The hit may land on the first frame after the 0.1 s wait, so up to two frames, about 0.033
    // s, are allowed on top.
    EXPECT_LT(board.at - fired, 0.1f + 2.0f / 60);
    EXPECT_FLOAT_EQ(board.last.damage, Gun(r).damage);
    EXPECT_EQ(board.last.player_id, r.wc->player_index);
    // r.Gun() is the gun's place on the aircraft, while the free function Gun(r) gives the
    // weapon's data. The hit is expected on the near side of the board, so a little short of 30 m.
    EXPECT_NEAR((board.last.hit_point - r.Gun().Position()).Magnitude(), 30 - 0.25f, 0.5f);
}

TEST(WeaponController, EachShotPlaysTheSoundBanksShotOnceOnTheGun) {
    CombatRun r;
    ASSERT_NO_FATAL_FAILURE(r.StartSingleShotsAtBoard(30));
    ASSERT_TRUE(r.wc->shotAudio) << "the gun Cub's gun carries its sound";
    ASSERT_TRUE(r.sc->stuffHolder && r.sc->stuffHolder->air_shot);
    r.wc->Fire();
    // The run goes past the 0.1 s wait for the hit, so a second sound started at that moment would
    // be counted too.
    r.app->RunFor(0.2);
    EXPECT_EQ(r.wc->shotAudio->OneShotsStarted(), 1);
    EXPECT_EQ(r.wc->shotAudio->LastOneShot(), r.sc->stuffHolder->air_shot.Get());
}

TEST(WeaponController, ATargetDestroyedDuringTheWaitGetsNothing) {
    CombatRun r;
    HitProbe* pboard = nullptr;
    ASSERT_NO_FATAL_FAILURE(pboard = &r.StartSingleShotsAtBoard(30));
    ASSERT_TRUE(r.wc);
    HitProbe& board = *pboard;
    r.wc->Fire();
    // Two frames are about 0.033 s, so the board disappears while the 0.1 s wait is still running;
    // the 0.3 s run below then passes the moment of the hit.
    r.app->RunFrames(2);
    r.app->Destroy(&board.GetGameObject());
    r.app->RunFor(0.3);
    EXPECT_EQ(r.app->ErrorCount(), 0);
    // The round is spent by the trigger, whether or not anything is left to hit.
    EXPECT_EQ(Gun(r).bullets, Gun(r).max_bullets - 1);
}

// Two shots 0.05 s apart, the gun turned between them: each hits what its own ray found.
TEST(WeaponController, TwoQuickShotsEachHitTheirOwnTarget) {
    CombatRun r;
    ASSERT_NO_FATAL_FAILURE(r.Start());
    Gun(r).burstMode = false;
    // With no wait between shots, the fire gate cannot swallow the second trigger.
    Gun(r).fire_ratio = 0;
    HitProbe& left = r.Board("Left", 40, -6);
    HitProbe& right = r.Board("Right", 40, 6);
    Vector3 lp = left.GetTransform().Position(), rp = right.GetTransform().Position();
    r.app->RunFrames(1);
    r.AimAt(lp);
    r.wc->Fire();
    // Three frames are 0.05 s, half the wait for a hit, so the first shot is still pending when
    // the gun turns. If the target were looked up at the hit, or kept in one shared place, both
    // hits would go to the right board.
    r.app->RunFrames(3);
    r.AimAt(rp);
    r.wc->Fire();
    r.app->RunFor(0.3);
    EXPECT_EQ(left.records, 1);
    EXPECT_EQ(right.records, 1);
}

TEST(WeaponController, HeldFireIsGatedByTheFireRatio) {
    CombatRun r;
    ASSERT_NO_FATAL_FAILURE(r.Start());
    Gun(r).burstMode = false;
    Gun(r).fire_ratio = 0.5f;
    r.sc->GetInputController()->control_mode = 5;  // the test holds the trigger, not the keyboard
    int start = Gun(r).bullets;
    r.wc->firing = true;
    // Ending at 1.2 s keeps clear of the triggers at 1.0 s and 1.5 s, so a frame of rounding
    // cannot change the count.
    r.app->RunFor(1.2);
    r.wc->firing = false;
    EXPECT_EQ(start - Gun(r).bullets, 3) << "at the start, after 0.5 s and after 1 s";
}

struct BurstCase {
    const char* what;
    // The cases fit one shot plus this value rounded up, cut off by the stock: 1.5 gives 2 + 1 =
    // 3, and 2 also gives 3.
    float burst_shots;
    int stock;
    int shots;       // shots fired by one trigger
};

class WeaponBurst : public ::testing::TestWithParam<BurstCase> {};

TEST_P(WeaponBurst, ATriggerFiresTheBurstWithinTheStock) {
    const BurstCase& c = GetParam();
    CombatRun r;
    ASSERT_NO_FATAL_FAILURE(r.Start());
    Weapon& w = Gun(r);
    w.burstMode = true;
    w.burst_ratio = 0.05f;
    w.burst_shots = c.burst_shots;
    // The wait is far longer than the run of 0.6 s, so every shot counted belongs to the one
    // burst.
    w.fire_ratio = 10;
    w.bullets = c.stock;
    HitProbe& board = r.Board("Board", 30);
    r.app->RunFrames(1);
    r.wc->Fire();
    // The run has to take in the last shot of the burst and also its 0.1 s wait, or the board's
    // records would lag behind the rounds spent.
    r.app->RunFor(0.6);
    EXPECT_EQ(c.stock - w.bullets, c.shots);
    EXPECT_EQ(board.records, c.shots);
    EXPECT_GE(w.bullets, 0) << "a burst never runs the stock below zero";
    EXPECT_EQ(r.AmmoText(), "AMMO : " + std::to_string(w.bullets));
}

// The last argument names each case after its text. GoogleTest accepts only letters, digits and
// underscores there, and each name must be different.
INSTANTIATE_TEST_SUITE_P(Table, WeaponBurst,
                         ::testing::Values(BurstCase{"zero_fires_one", 0, 10, 1},
                                           BurstCase{"one_and_a_half_fires_three", 1.5f, 10, 3},
                                           BurstCase{"two_fires_three", 2, 10, 3},
                                           BurstCase{"a_stock_of_one_below_the_burst", 2, 1, 1}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(WeaponController, AnEmptyGunRefusesTheTriggerAndHidesTheFireButtons) {
    CombatRun r;
    ASSERT_NO_FATAL_FAILURE(r.Start());
    Gun(r).bullets = 0;
    // The held trigger is set directly; the controller itself has to clear it when it finds the
    // stock empty.
    r.wc->firing = true;
    r.app->RunFrames(2);
    EXPECT_FALSE(r.wc->firing);
    EXPECT_FALSE(r.gui->fire_button_status);
    // Calling Fire directly goes round the held trigger, so the stock check has to hold on this
    // path as well, or the count would go to -1.
    r.wc->Fire();
    r.app->RunFrames(1);
    EXPECT_EQ(Gun(r).bullets, 0);
    EXPECT_EQ(r.AmmoText(), "AMMO : 0");
    r.wc->ReloadAllWeapons();
    r.app->RunFrames(1);
    EXPECT_EQ(Gun(r).bullets, Gun(r).max_bullets);
    EXPECT_TRUE(r.gui->fire_button_status);
    EXPECT_TRUE(r.app->HasLog("WeaponController.ReloadWeapon(id = 0) only check passed"));
}

TEST(WeaponController, AWeaponIndexOutsideTheListIsRefusedWithOneLine) {
    CombatRun r;
    ASSERT_NO_FATAL_FAILURE(r.Start());
    // The count is taken as a baseline, so the check sees only the two refused calls, one past the
    // end of the list and one below its start.
    int errors = r.app->ErrorCount();
    r.wc->EnableWeapon(5);
    r.wc->EnableWeapon(-1);
    EXPECT_EQ(r.app->ErrorCount(), errors + 2);
    EXPECT_EQ(r.wc->current_weapon, 0);
    r.app->RunFrames(2);
    // Nothing is checked after this shot: it only has to run through with weapon 0 still the
    // current one.
    r.wc->Fire();
    r.app->RunFrames(2);
}

TEST(WeaponController, AShotWithoutAGunHolderFiresWithoutItsTracer) {
    CombatRun r;
    ASSERT_NO_FATAL_FAILURE(r.Start());
    Gun(r).burstMode = false;
    // The weapon gets a tracer template so that the shot has something to show, and the next line
    // takes away the holder it would leave from.
    Gun(r).bullet_disp = &r.app->CreateObject("TracerTemplate");
    r.wc->gun_holders.clear();
    int before = Gun(r).bullets;
    r.wc->Fire();
    r.app->RunFor(0.2);
    EXPECT_EQ(Gun(r).bullets, before - 1);
    EXPECT_TRUE(r.app->HasLog("no gun holder for weapon 0"));
}

// Records the follow-camera presets the weapon system asks of the visual body.
struct FollowCamProbe : Behaviour {
    std::vector<int> presets;
    void SetFollowCam(int p) { presets.push_back(p); }
    // Registering the method as a message lets a caller reach it by name, without knowing this
    // type.
    static void Reflect(TypeBuilder<FollowCamProbe>& t) { PW_MESSAGE(t, SetFollowCam); }
};

TEST(WeaponController, TheBomberAsksForTheBombingCameraAndHidesItsMarkerInTheInsideView) {
    CombatRun r;
    ASSERT_NO_FATAL_FAILURE(r.Start(kCubBomber));
    Weapon& bombs = r.wc->weapons.at(0);
    ASSERT_TRUE(bombs.isBomb);
    EXPECT_EQ(bombs.bullets, 1) << "a bomb hangs from the start";
    // The probe joins after Start, so it misses what was asked during set-up. The weapon is
    // enabled once more, and exactly one request for preset 1 must follow.
    auto& probe = r.wc->GetGameObject().AddComponent<FollowCamProbe>();
    r.wc->EnableWeapon(0);
    EXPECT_EQ(probe.presets, std::vector<int>{1});

    auto cam = r.app->Instances().Get<MainCameraController>();
    ASSERT_TRUE(cam);
    r.app->RunFrames(1);
    EXPECT_TRUE(r.wc->active_pointer->ActiveSelf());
    // Mode 2 is the inside view, where the marker must go; the return to mode 0 below shows that
    // it is hidden and not destroyed.
    cam->cameraMode = 2;
    r.app->RunFrames(1);
    EXPECT_FALSE(r.wc->active_pointer->ActiveSelf());
    cam->cameraMode = 0;
    r.app->RunFrames(1);
    EXPECT_TRUE(r.wc->active_pointer->ActiveSelf());
}

TEST(WeaponController, ADroppedBombReloadsAfterTheFireRatio) {
    CombatRun r;
    ASSERT_NO_FATAL_FAILURE(r.Start(kCubBomber));
    Weapon& bombs = r.wc->weapons.at(0);
    // The hanging bomb is taken off first: dropped under the parked plane, its blast wrecks it,
    // and a wreck reloads nothing.
    if (bombs.active_bullet) r.app->DestroyImmediate(bombs.active_bullet.Get());
    bombs.active_bullet = nullptr;
    r.wc->FireBomb();
    EXPECT_EQ(bombs.bullets, 0);
    // The limit is counted in frames: the reload time plus one second of margin, at 60 frames a
    // second.
    ASSERT_TRUE(r.app->RunUntilOrFail([&] { return bombs.bullets == 1; }, int64_t(60 * (bombs.fire_ratio + 1)), "the reload"));
}

TEST(WeaponController, NoBombIsReloadedOnceTheAircraftHasCrashed) {
    CombatRun r;
    ASSERT_NO_FATAL_FAILURE(r.Start(kCubBomber));
    Weapon& bombs = r.wc->weapons.at(0);
    r.wc->FireBomb();
    ASSERT_EQ(bombs.bullets, 0);
    // The crash comes after the drop and before the reload is due, so a reload already on its way
    // has to be stopped.
    r.wc->Crash();
    EXPECT_FALSE(r.wc->active_pointer);
    // Loading the first bomb may have logged this line already, so only a rise in the count after
    // the crash would show a new load.
    int loads = r.app->LogCount("WeaponController.LoadBomb()  ------ step 2");
    r.app->RunFor(bombs.fire_ratio + 1);
    EXPECT_EQ(bombs.bullets, 0);
    EXPECT_EQ(r.app->LogCount("WeaponController.LoadBomb()  ------ step 2"), loads);
}

}  // namespace
}  // namespace pw

namespace pw {
namespace {

// The bomber's weapon turned into a water bomb with a tank of three units, emptied by a drop.
struct WaterRun : CombatRun {
    Weapon* w = nullptr;
    // Callers have to wrap Begin in ASSERT_NO_FATAL_FAILURE, because a failed step here leaves w
    // null or the stock unspent.
    void Begin() {
        ASSERT_NO_FATAL_FAILURE(Start(kCubBomber));
        w = &wc->weapons.at(0);
        w->isWater = true;
        w->water_tank = 3;
        // The hanging bomb is taken off first (dropped under the parked plane, it would wreck it).
        if (w->active_bullet) app->DestroyImmediate(w->active_bullet.Get());
        w->active_bullet = nullptr;
        w->bullet_disp = nullptr;
        // This drop only brings the stock to 0, so that the tank is what has to fill it again.
        wc->FireBomb();
        ASSERT_EQ(w->bullets, 0);
    }
    // Joins the two parts of the panel's first line. If a part is missing, the marker text makes
    // the comparison fail readably where a null access would stop the run.
    std::string TankText() {
        auto& l = gui->infoPanelController.text_line_1;
        return l.size() > 1 && l[0] && l[1] ? l[0]->text + l[1]->text : "<missing>";
    }
    // Frames over (or away from) the water: the plane's water handling tells the visual body,
    // which reports it to the weapons each frame.
    void Frames(int n, bool overWater) {
        auto* body = wc->GetGameObject().GetComponent<PlaneSmoother>();
        ASSERT_NE(body, nullptr);
        body->Watered(overWater ? 1 : 0);
        app->RunFrames(n);
    }
};

TEST(WeaponController, TheWaterTankLoadsOneWaterBombAfterItsUnitsOverWater) {
    WaterRun r;
    ASSERT_NO_FATAL_FAILURE(r.Begin());
    r.Frames(1, false);
    EXPECT_EQ(r.TankText(), "WATER TANK : EMPTY");
    r.Frames(1, true);
    EXPECT_EQ(r.wc->loaded_water, 1) << "the first unit comes at once";
    EXPECT_EQ(r.TankText(), "WATER TANK : FILLING");
    // Half a second over water is too short for a second unit.
    r.Frames(30, true);
    EXPECT_EQ(r.wc->loaded_water, 1);
    r.Frames(30, false);
    EXPECT_EQ(r.wc->loaded_water, 1) << "units stay when the aircraft leaves the water";
    EXPECT_EQ(r.TankText(), "WATER TANK : EMPTY");
    // By now 61 frames, about one second, have passed since the first unit, part of them away from
    // the water, and the second unit comes on the first frame back over it.
    r.Frames(1, true);
    EXPECT_EQ(r.wc->loaded_water, 2);
    EXPECT_EQ(r.w->bullets, 0);
    // 62 frames are just over a second, enough for the third and last unit.
    r.Frames(62, true);
    EXPECT_EQ(r.w->bullets, 1) << "the third unit loads the water bomb";
    EXPECT_EQ(r.TankText(), "WATER TANK : FULL");
    r.Frames(120, true);
    EXPECT_EQ(r.w->bullets, 1) << "no second load while one hangs";
    r.Frames(1, false);   // away from the water, where the tank cannot fill again
    r.wc->FireBomb();
    EXPECT_EQ(r.wc->loaded_water, 0) << "a drop clears the tank";
    // This wait would bring back an ordinary bomb, so a stock still at 0 shows that a water bomb
    // is left out of the timed reload.
    r.app->RunFor(r.w->fire_ratio + 1);
    EXPECT_EQ(r.w->bullets, 0) << "water bombs come back only through the tank";
}

}  // namespace
}  // namespace pw

namespace pw {
namespace {

TEST(WeaponController, OnTheKeyboardTheMainFireKeyTriggersTheGun) {
    CombatRun r;
    ASSERT_NO_FATAL_FAILURE(r.Start());
    Gun(r).burstMode = false;
    Gun(r).fire_ratio = 10;
    auto* input = r.app->GetSystem<InputSystem>();
    ASSERT_NE(input, nullptr);
    // Mode 2 reads the keyboard; the other tests call Fire or set the trigger themselves, while
    // this one goes the whole way from the key to the shot.
    r.sc->GetInputController()->control_mode = 2;
    int before = Gun(r).bullets;
    input->SetKey("left ctrl", true);
    // The key stays down for three frames, so a gun that fired on each frame would spend three
    // rounds and not one.
    r.app->RunFrames(3);
    input->SetKey("left ctrl", false);
    r.app->RunFrames(1);
    EXPECT_EQ(Gun(r).bullets, before - 1) << "one trigger within the fire ratio";
    EXPECT_EQ(r.app->ErrorCount(), 0);
}

}  // namespace
}  // namespace pw
