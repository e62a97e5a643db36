// The aiming pointers on the shipped armed Cubs: the crosshair ahead of the gun and on aim hits,
// the ballistic bomb marker's prediction and size, and the pointer while paused.
#include <cmath>

#include <gtest/gtest.h>

#include "combat_run.h"
#include "game/combat/pointer_info.h"

namespace pw {
namespace {

// Checks the bomb prediction as plain arithmetic first, then the pointers on a running plane. The
// BombFall tests call PredictBombFall and BombPointerSize directly, without a scene. The
// AimingPointer tests start a CombatRun, let frames pass and compare the pointer's transform with
// what WeaponController left in its public fields.
TEST(BombFall, TwentyMetresAtThirtyMetresASecondLandsAbout66MetresAhead) {
    // sp1 is the speed after a 20 m fall, the root of 2 * 9.81 * 20, or 19.8. The expected t1 of
    // 2.22 s is about a tenth longer than the plain fall time of 2.02 s, and hd is 30 * 2.22 =
    // 66.6.
    BombFall f = PredictBombFall(20, Vector3(0, 0, 30), 1);
    EXPECT_NEAR(f.sp1, 19.8f, 0.05f);
    EXPECT_NEAR(f.t1, 2.22f, 0.01f);
    EXPECT_NEAR(f.hd, 66.6f, 0.2f);
    EXPECT_FLOAT_EQ(f.ld, 0);
}

TEST(BombFall, AClimbAddsItsVerticalSpeedToTheForwardTravel) {
    BombFall level = PredictBombFall(20, Vector3(0, 0, 30), 1);
    BombFall climb = PredictBombFall(20, Vector3(0, 5, 30), 1);
    // With t1 at 2.22 s, climbing at 5 m/s adds about 11.1 m to the travel.
    EXPECT_NEAR(climb.hd - level.hd, 5 * level.t1, 1e-3f);
}

TEST(BombFall, AGravityFactorOfZeroOrBelowCountsAsOne) {
    // The sideways speed of 2 gives ld a value worth comparing; without one it is 0.
    BombFall one = PredictBombFall(20, Vector3(2, 0, 30), 1);
    for (float g : {0.f, -1.f, -9.f}) {
        SCOPED_TRACE(g);
        BombFall f = PredictBombFall(20, Vector3(2, 0, 30), g);
        EXPECT_TRUE(std::isfinite(f.sp1) && std::isfinite(f.t1) && std::isfinite(f.hd));
        EXPECT_FLOAT_EQ(f.t1, one.t1);
        EXPECT_FLOAT_EQ(f.ld, one.ld);
    }
}

TEST(BombFall, TheMarkerGrowsWithHeightUpToItsFullSize) {
    // Size is vd / 80 * 12, held at 12 from 80 m up: 20 m gives 3, and 200 m still gives 12.
    struct Case { float vd, size; } cases[] = {{0, 0}, {20, 3}, {40, 6}, {80, 12}, {200, 12}};
    for (auto c : cases) EXPECT_FLOAT_EQ(BombPointerSize(c.vd, 80, 12), c.size) << c.vd;
}

TEST(AimingPointer, TheCrosshairRestsSixPointerDistancesAheadAndJumpsToATarget) {
    CombatRun r;
    ASSERT_NO_FATAL_FAILURE(r.Start());
    WeaponController& wc = *r.wc;
    Transform& pointer = wc.active_pointer->GetTransform();
    auto* looks = wc.active_pointer->GetComponent<PointerInfo>();
    ASSERT_NE(looks, nullptr);
    wc.weapons.at(0).range = 200;   // short of the tree line at the end of the runway
    r.app->RunFor(0.5);
    // The parked plane keeps its gun in place, so this point serves again once the board is gone.
    Vector3 rest = r.Gun().TransformPoint({0, 0, 6 * wc.pointer_fix_dist});
    EXPECT_LT((pointer.Position() - rest).Magnitude(), 0.5f);
    EXPECT_EQ(looks->Shown(), 0);

    HitProbe& board = r.Board("Board", 150, 0, "Target");
    r.app->RunFor(0.5);
    // On a hit the pointer sits at the measured distance, raised 0.7 in the gun's own space.
    Vector3 onTarget = r.Gun().TransformPoint({0, 0.7f, wc.dist_log});
    EXPECT_NEAR(wc.dist_log, 150 - 0.25f, 0.5f);
    EXPECT_LT((pointer.Position() - onTarget).Magnitude(), 0.5f);
    EXPECT_EQ(looks->Shown(), 2);
    EXPECT_EQ(wc.curr_pointer, 2);

    // Only the tag changes while the board still stands in the line of aim, so the look must
    // follow the tag and not the hit.
    board.GetGameObject().tag = "";
    r.app->RunFrames(1);
    EXPECT_EQ(looks->Shown(), 0) << "an untagged object is aimed at with the plain look";
    r.app->Destroy(&board.GetGameObject());
    r.app->RunFor(0.5);
    EXPECT_LT((pointer.Position() - rest).Magnitude(), 0.5f);
    EXPECT_EQ(looks->Shown(), 0);
}

TEST(AimingPointer, ThePointerHoldsStillWhilePaused) {
    CombatRun r;
    ASSERT_NO_FATAL_FAILURE(r.Start());
    Transform& pointer = r.wc->active_pointer->GetTransform();
    r.app->RunFor(0.5);
    r.app->SetTimeScale(0);
    Vector3 held = pointer.Position();
    // A tagged board ahead would make a running pointer jump, so holding still here shows that
    // aiming has stopped.
    r.Board("Board", 100, 0, "Target");
    r.app->RunFrames(10);
    EXPECT_TRUE(pointer.Position().IsFinite());
    EXPECT_LT((pointer.Position() - held).Magnitude(), 1e-3f);
    r.app->SetTimeScale(1);
}

TEST(AimingPointer, TheBallisticMarkerLiesBelowTheParkedBomberWithItsSizeByHeight) {
    CombatRun r;
    ASSERT_NO_FATAL_FAILURE(r.Start(kCubBomber));
    WeaponController& wc = *r.wc;
    ASSERT_TRUE(wc.advancedBombPointer);
    r.app->RunFor(0.5);
    EXPECT_GT(wc.vd, 0.0f);
    EXPECT_LT(wc.vd, 2.0f) << "parked: the bomb origin is just above the runway";
    // Recomputed from the controller's own limits, so the check holds when those are tuned.
    EXPECT_NEAR(wc.lc, BombPointerSize(wc.vd, wc.max_vd, wc.max_pointer_size), 1e-4f);
    Vector3 scale = wc.active_pointer->GetTransform().LocalScale();
    EXPECT_NEAR(scale.x, wc.lc, 1e-4f);
    Vector3 p = wc.active_pointer->GetTransform().Position();
    EXPECT_LT((p - wc.wanted_point_pos_work).Magnitude(), 0.5f);
    EXPECT_LT(p.y, wc.main_bomb_origin->Position().y);
}

}  // namespace
}  // namespace pw
