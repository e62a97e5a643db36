// The gun turret on the real loop and physics: its start delay, its sight, its aim and its limit
// step, its rate of fire, its death and what it ignores.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "../combat/turret_rig.h"
#include "engine/core/random.h"
#include "game/combat/intercept_point.h"
#include "projectile_rig.h"

namespace pw {
namespace {

TEST(TurretController, GoesLiveFiveSecondsOfGameTimeAfterItIsEnabled) {
    TurretRig rig;
    // The object is built by hand because the rig's Turret() sets start_time to 0 and restarts the
    // set-up, which would remove the very delay under test.
    GameObject& g = rig.app->CreateObject("Turret");
    auto& t = g.AddComponent<TurretController>();
    EXPECT_EQ(t.start_time, 5);
    // The two runs end at 4.9 s and 5.1 s, one on each side of the 5 s delay, so a frame of
    // rounding cannot decide the result.
    rig.app->RunFor(4.9);
    EXPECT_FALSE(t.started);
    rig.app->RunFor(0.2);
    EXPECT_TRUE(t.started);
}

TEST(TurretController, EngagesATargetAtExactlyItsRangeAndNotOneCentimetreFarther) {
    TurretRig rig;
    auto& t = rig.Turret();
    rig.app->RunFrames(2);
    Vector3 eye = t.raycaster->Position();
    // The target box is 2 m deep, so its near face stands at 59 m in the first case and 59.01 m in
    // the second, inside the range of 60 both times. Only a range measured to the centre tells the
    // cases apart.
    struct Case { float extra; bool seen; } cases[] = {{0.0f, true}, {0.01f, false}};
    for (auto [extra, seen] : cases) {
        SCOPED_TRACE(extra);
        // The target's centre (what the range is measured to) at range + extra straight ahead.
        GameObject& tg = rig.Target(eye + Vector3{0, 0, t.attackRange + extra});
        rig.app->RunFrames(1);
        EXPECT_EQ(TurretController::CanSeeTarget(t.raycaster.Get(), &tg.GetTransform(), t.attackRange, t.layerMask), seen);
        // The first target has to be gone before the second is placed almost on the same spot, or
        // the two would overlap in the line of sight.
        rig.app->DestroyImmediate(&tg);
    }
}

TEST(TurretController, AWallInTheLineOfSightHoldsThePoseAndTheFire) {
    TurretRig rig;
    auto& t = rig.Turret();
    GameObject& tg = rig.Target({20, 2, 20});
    // The wall stands halfway along the line from the raycaster at (0, 2, 0) to the target. The
    // target is about 28 m away, well inside the range of 60, so the wall is the only thing that
    // can hold the turret back.
    rig.Wall({10, 2, 10}, {6, 6, 0.5f});
    t.target = &tg.GetTransform();
    // The target is 45 degrees off the starting heading, so any turning at all would break the
    // exact comparison below.
    Quaternion before = t.turret_x->Rotation();
    rig.app->RunFor(1.0);
    EXPECT_EQ(t.turret_x->Rotation(), before);
    EXPECT_EQ(t.BulletsFired(), 0);
}

TEST(TurretController, AHitOnAColliderOfTheTargetsBodyCountsAsSeen) {
    TurretRig rig;
    auto& t = rig.Turret();
    GameObject& tg = rig.Target({0, 2, 20}, {}, 1);
    // A second collider of the same body, between the turret and the body's own box.
    GameObject& shield = rig.app->CreateObject("Shield", &tg.GetTransform());
    // The shield's centre is at z = 17 and the target's own face at 19.5, so the sight ray meets
    // the shield first. The shield has a transform of its own and no Rigidbody: the hit counts
    // only if it is traced to the body above it.
    shield.GetTransform().SetLocalPosition({0, 0, -3});
    shield.AddComponent<BoxCollider>().size = {3, 3, 0.2f};
    rig.app->RunFrames(2);
    EXPECT_TRUE(TurretController::CanSeeTarget(t.raycaster.Get(), &tg.GetTransform(), 60, t.layerMask));
}

TEST(TurretController, TurnsOntoAStandingTargetAndFiresOneBulletPerFireRate) {
    TurretRig rig;
    auto& t = rig.Turret();
    GameObject& tg = rig.Target({25, 2, 25}, {}, 3);
    t.target = &tg.GetTransform();
    std::vector<float> shots;
    // Stepping one frame at a time dates each shot to its frame and would show two bullets leaving
    // in the same frame.
    for (int i = 0; i < 60 * 3; ++i) {
        int before = t.BulletsFired();
        rig.app->RunFrames(1);
        EXPECT_LE(t.BulletsFired() - before, 1);
        if (t.BulletsFired() > before) shots.push_back(float(rig.app->GetTime().time));
    }
    // Shots at 0, 0.5 and so on up to 2.5 s make six. The lower bound of five leaves time for the
    // first turn onto the target, and the upper bound of seven allows one at the very end.
    ASSERT_GE(shots.size(), 5u) << "three seconds in the cone at 0.5 s a shot";
    EXPECT_LE(shots.size(), 7u);
    // The small allowance covers the rounding of game time to float, not a faster gun.
    for (size_t i = 1; i < shots.size(); ++i) EXPECT_GE(shots[i] - shots[i - 1], 0.5f - 1e-3f);
    Vector3 toTarget = tg.GetTransform().Position() - t.turret_z->Position();
    EXPECT_LT(Vector3::Angle(t.turret_z->Forward(), toTarget), t.shootAngleDistance);
}

TEST(TurretController, ItsBulletsMeetACrossingTargetAtTheLeadPoint) {
    TurretRig rig;
    auto& t = rig.Turret();
    // At 100 m/s a bullet needs about 0.43 s to meet this target, which covers about 5 m in that
    // time. The box reaches only 1.5 m to each side of its centre, so a bullet sent to where the
    // target is at the shot would pass behind it.
    GameObject& tg = rig.Target({-20, 2, 40}, {12, 0, 0}, 3);
    auto& probe = tg.AddComponent<AmountProbe>();
    t.target = &tg.GetTransform();
    ASSERT_TRUE(rig.app->RunUntilOrFail([&] { return !probe.hits.empty(); }, 60 * 3, "a bullet on the crossing target"));
}

TEST(TurretController, WithNoGunnerErrorItAimsAtTheExactLeadPointAndWithOneWithinSevenMetresAbove) {
    TurretRig rig;
    // A fixed seed makes the random error drawn in the second half the same in every run.
    rig.app->GetRandom().Seed(1234);
    auto& t = rig.Turret();
    GameObject& tg = rig.Target({-10, 2, 40}, {8, 0, 0}, 3);
    t.target = &tg.GetTransform();
    t.fire_rate = 100;   // one shot at most: the aim is what is measured
    rig.app->RunFrames(3);
    // The expected point uses the turret's own numbers, 250 / 2.5 = 100 m/s, and a shooter at
    // rest.
    Vector3 expected = InterceptPoint::FirstOrderIntercept(
        t.turret_z->Position(), {}, t.shotSpeed / t.distanceFactor, tg.GetTransform().Position(),
        tg.GetComponent<Rigidbody>()->Velocity());
    rig.app->RunFrames(1);
    // The target moved a frame: compare with the lead from where it was at that frame's aim.
    EXPECT_EQ(t.LastError(), Vector3::Zero());
    // At 8 m/s the target moves about 0.13 m in a frame, so half a metre covers the frame between
    // the two calculations.
    EXPECT_LT((t.TargetPoint() - expected).Magnitude(), 0.5f);

    t.gunner_error = 1;
    bool anyPositive = false;
    for (int i = 0; i < 100; ++i) {
        rig.app->RunFrames(1);
        Vector3 e = t.LastError();
        for (float c : {e.x, e.y, e.z}) {
            EXPECT_GE(c, 0.0f);
            EXPECT_LE(c, 7.0f);
            // Without this check an error stuck at zero would pass both bounds.
            anyPositive |= c > 0.5f;
        }
    }
    EXPECT_TRUE(anyPositive);
}

TEST(TurretController, WithNoErrorTheAimPointIsTheLeadPointOfThatFrame) {
    TurretRig rig;
    auto& t = rig.Turret();
    // The call is made for its effect on LastError; the next check shows that a zero error hands
    // the point back unchanged.
    t.AbilityAdjust({});   // gunner_error 0
    EXPECT_EQ(t.LastError(), Vector3::Zero());
    EXPECT_EQ(t.AbilityAdjust({3, 4, 5}), (Vector3{3, 4, 5}));
}

TEST(TurretController, TheElevationLimitPullsTheBarrelBackAtMostOneDegreeAFrame) {
    // Limits in the 0..360 reading; the barrel does not aim itself (speed_y 0), so only the limit
    // step moves it.
    struct Case { float start, lo, hi, afterOne; } cases[] = {
        {40, 0, 20, 39},    // above the high limit: one degree down toward it
        {5, 10, 30, 6},     // below the low limit: one degree up
        {15, 10, 30, 15},   // inside: unchanged
        {350, 0, 20, 351},  // read as 350, above 20: the shorter way round, through 360
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.start);
        // A new rig for each case keeps the pose and the limits of one case out of the next.
        TurretRig rig;
        auto& t = rig.Turret();
        GameObject& tg = rig.Target({0, 2, 30});
        t.target = &tg.GetTransform();
        t.speed_x = t.speed_y = 0;
        t.z_limit = true;
        t.z_limits = {c.lo, c.hi};
        rig.app->RunFrames(2);   // live
        // The angle is set only once the turret is live, so exactly one limit step lies between
        // this line and the check.
        t.turret_z->SetLocalEulerAngles({c.start, 0, 0});
        rig.app->RunFrames(1);
        // DeltaAngle compares round the circle, so a reading of -9 and one of 351 count as the
        // same angle.
        EXPECT_NEAR(Mathf::DeltaAngle(t.turret_z->LocalEulerAngles().x, c.afterOne), 0, 1e-2f);
    }
}

TEST(TurretController, AnInfiniteLeadSpeedNeverPoisonsThePose) {
    TurretRig rig;
    auto& t = rig.Turret();
    // In float, 250 / 0 is infinity, and a lead worked out from it could turn into NaN and spread
    // into the rotations.
    t.distanceFactor = 0;   // shotSpeed / 0
    GameObject& tg = rig.Target({-10, 2, 30}, {10, 0, 0}, 3);
    t.target = &tg.GetTransform();
    rig.app->RunFor(0.5);
    EXPECT_TRUE(t.turret_x->Rotation().IsFinite());
    EXPECT_TRUE(t.turret_z->Rotation().IsFinite());
    EXPECT_TRUE(t.TargetPoint().IsFinite());
    Vector3 toTarget = tg.GetTransform().Position() - t.turret_z->Position();
    EXPECT_LT(Vector3::Angle(t.turret_z->Forward(), toTarget), 10.0f) << "it aims at the target's present position";
}

TEST(TurretController, ATargetWithoutABodyCountsAsStandingStill) {
    TurretRig rig;
    auto& t = rig.Turret();
    GameObject& tg = rig.Wall({0, 2, 30}, {2, 2, 2});   // a static box: no body to read
    t.target = &tg.GetTransform();
    rig.app->RunFor(0.3);
    // With no velocity to add, the lead point has to fall on the target's own position.
    EXPECT_LT((t.TargetPoint() - tg.GetTransform().Position()).Magnitude(), 1e-3f);
}

TEST(TurretController, DiesAtExactlyZeroLifeReportsOnceFallsAndThenIgnoresHits) {
    // Gravity is on here because the last check needs the dead turret to fall.
    TurretRig rig(true);
    auto& mode = rig.app->Spawn<ModeRecorder>("Mode");
    auto& t = rig.Turret();
    t.targetController = &mode;
    t.score = 7;
    t.isImportant = true;
    rig.app->RunFrames(2);
    Vector3 at = t.GetTransform().Position();
    // Two of these hits take the life of 50 to exactly 0, which tests the boundary itself and not
    // a value below it.
    Damage half(0, 25, {0, 0, -1}, at);
    SendHit(t.GetGameObject(), 10.0f);   // an amount hit: not for a turret
    EXPECT_FLOAT_EQ(t.life, 50);
    SendHit(t.GetGameObject(), half);
    EXPECT_FALSE(t.dead);
    SendHit(t.GetGameObject(), half);
    EXPECT_TRUE(t.dead) << "life exactly 0";
    ASSERT_EQ(mode.scores.size(), 1u);
    EXPECT_TRUE(mode.scores[0].imp);
    EXPECT_EQ(mode.scores[0].sc, 7);
    // A hit after death must neither take life down to -25 nor report the score a second time.
    SendHit(t.GetGameObject(), half);
    EXPECT_FLOAT_EQ(t.life, 0);
    EXPECT_EQ(mode.scores.size(), 1u);
    // The rig gives the turret no Rigidbody, so finding one here means that dying added it.
    auto* rb = t.GetComponent<Rigidbody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_FLOAT_EQ(rb->mass, 0.2f);
    rig.app->RunFor(1.0);
    EXPECT_LT(t.GetTransform().Position().y, at.y - 1) << "it falls";
}

TEST(TurretController, KilledWithoutAModeItStaysWhereItIs) {
    TurretRig rig(true);
    auto& t = rig.Turret();
    rig.app->RunFrames(2);
    SendHit(t.GetGameObject(), Damage(0, 100, {0, 0, -1}, {}));
    EXPECT_TRUE(t.dead);
    // With gravity on, a body would make the turret drop; having none is what keeps it in place.
    EXPECT_EQ(t.GetComponent<Rigidbody>(), nullptr);
}

TEST(TurretController, KilledByItsAirshipItStopsAtOnceWithoutFallingOrReporting) {
    TurretRig rig;
    auto& mode = rig.app->Spawn<ModeRecorder>("Mode");
    auto& t = rig.Turret();
    t.targetController = &mode;
    GameObject& tg = rig.Target({0, 2, 30});
    t.target = &tg.GetTransform();
    rig.app->RunFor(1.0);
    ASSERT_GT(t.BulletsFired(), 0) << "it was firing";
    // The flag is written directly, with no hit sent, so the steps that a fatal hit sets off do
    // not run.
    t.dead = true;
    Quaternion pose = t.turret_x->Rotation();
    int shots = t.BulletsFired();
    // The new place is about 22 m away and 63 degrees off the old heading, in range and in plain
    // view, so a turret still working would turn and fire.
    tg.GetTransform().SetPosition({20, 2, 10});
    rig.app->RunFor(1.0);
    EXPECT_EQ(t.turret_x->Rotation(), pose);
    EXPECT_EQ(t.BulletsFired(), shots);
    EXPECT_TRUE(mode.scores.empty());
    EXPECT_EQ(t.GetComponent<Rigidbody>(), nullptr);
}

}  // namespace
}  // namespace pw
