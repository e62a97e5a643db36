// The missile launcher and its homing missiles on the real loop and physics, with a stand-in hub
// (its start2 flag) and the shipped missile template.
#include <gtest/gtest.h>

#include "../combat/turret_rig.h"
#include "combat_run.h"
#include "engine/physics/collider.h"
#include "game/combat/i_combat_scene.h"
#include "game/combat/usb_missile.h"
#include "game/combat/usb_turret_controller.h"
#include "game/combat/plane_missile.h"
#include "game/flight/jet_engine_controller.h"
#include "game/hud/main_gui.h"

namespace pw {
namespace {

// Builds a launcher, a player aircraft and single missiles in code and checks their timing,
// aiming, damage and removal. LauncherRig supplies the scene: its constructor spawns the hub,
// Player() makes the tagged target, and Launcher() assembles the turret and fills its rails, so a
// test that wants a target calls Player() first. The launcher stays idle until a test sets start2
// on the hub. Launches are read from rails going empty, while the missile tests skip the launcher
// and send "Fire" themselves.
struct FakeHub : Behaviour, ICombatScene {
    bool start2 = false;
    bool Start1() const override { return true; }
    bool Start2() const override { return start2; }
    bool CombatMode() const override { return true; }
    bool MultiplayerOn() const override { return false; }
    static void Reflect(TypeBuilder<FakeHub>&) {}
};

// player and l stay null until Player() and Launcher() have run. Loaded() reads through l, so it
// needs Launcher() first.
struct LauncherRig : TurretRig {
    FakeHub* hub = nullptr;
    ModeRecorder* mode = nullptr;
    GameObject* player = nullptr;
    UsbTurretController* l = nullptr;

    explicit LauncherRig(bool gravity = false) : TurretRig(gravity) {
        hub = &app->Spawn<FakeHub>("SceneController");
        mode = &app->Spawn<ModeRecorder>("Mode");
    }
    // The player's aircraft (tagged "PlayerS"), a body on the player's layer.
    GameObject& Player(Vector3 at) {
        // The launcher looks for the tag while it is being set up, and the tag goes on only after
        // Target() has made the object, so this must be finished before Launcher() is called.
        player = &Target(at, {}, 2);
        player->tag = "PlayerS";
        player->name = "Player";
        return *player;
    }
    // A launcher at the origin with `rails` holders on its launch head, set up from `setup`.
    UsbTurretController& Launcher(UsbTurretSetup setup, int rails = 4) {
        GameObject& root = app->CreateObject("Launcher");
        root.SetLayer(kTargetsLayer);
        root.AddComponent<BoxCollider>();
        // Base and head each sit 1 m above their parent, which puts the head 2 m above the root.
        // Turning the base carries the head, the eye and the rails with it.
        GameObject& base = app->CreateObject("Base", &root.GetTransform());
        base.GetTransform().SetLocalPosition({0, 1, 0});
        GameObject& head = app->CreateObject("Head", &base.GetTransform());
        head.GetTransform().SetLocalPosition({0, 1, 0});
        GameObject& eye = app->CreateObject("Eye", &head.GetTransform());
        l = &root.AddComponent<UsbTurretController>();
        l->turret_x = &base.GetTransform();
        l->turret_y = &head.GetTransform();
        l->raycaster = &eye.GetTransform();
        l->missiles_parent = &head.GetTransform();
        l->layerMask = kTurretSight;
        // A list of one prefab makes 0 the only ammo_type inside it; the test with type 3 relies
        // on that.
        l->missiles_prefabs = {Ref<GameObject>(app->GetResources().Load<GameObject>("Weapons/Missile"))};
        for (int i = 0; i < rails; ++i) {
            GameObject& h = app->CreateObject("Rail" + std::to_string(i), &head.GetTransform());
            // The rails stand 1 m apart. With four of them x runs -1.5, -0.5, 0.5, 1.5, centred on
            // the head; another count would sit off centre.
            h.GetTransform().SetLocalPosition({float(i) - 1.5f, 0.6f, 0});
            MissileHolder mh;
            mh.holder = &h.GetTransform();
            l->missiles_comp.push_back(mh);
        }
        // Must come after the joints, prefabs and rails are in place: the rails are loaded during
        // this call, before a frame has run.
        l->ExternalSetup(setup);
        return *l;
    }
    // Times are in seconds: fire_rate is the gap between two launches, and reloadTime the wait
    // after the empty rails are noticed. In turret_speed, x drives the base and y the head.
    static UsbTurretSetup Setup(bool canReload, int startTime = 0) {
        UsbTurretSetup s;
        s.start_time = startTime;
        s.fire_rate = 2;
        s.attack_range = 200;
        s.shootAngleDistance = 3;
        s.reloadTime = 10;
        s.canReload = canReload;
        s.turret_speed = {30, 30};
        s.score = 12;
        return s;
    }
    int Loaded() const {
        int n = 0;
        for (auto& h : l->missiles_comp) n += h.loaded ? 1 : 0;
        return n;
    }
};

// Launch times: the game clock of each frame in which a rail was emptied.
std::vector<float> RunCountingLaunches(LauncherRig& rig, int frames) {
    std::vector<float> times;
    for (int i = 0; i < frames; ++i) {
        int before = rig.Loaded();
        rig.app->RunFrames(1);
        // A refill raises the count and is ignored. Two rails emptied in one frame would give one
        // entry, so four entries mean four separate frames.
        if (rig.Loaded() < before) times.push_back(float(rig.app->GetTime().time));
    }
    return times;
}

TEST(UsbTurretController, WaitsForStart2AndItsStartTimeThenLaunchesFourMissilesTwoSecondsApartAndSwitchesOffOnce) {
    LauncherRig rig;
    rig.Player({0, 30, 150});
    auto& l = rig.Launcher(LauncherRig::Setup(false, 3));
    EXPECT_EQ(l.target.Get(), &rig.player->GetTransform()) << "found by its tag \"PlayerS\"";
    EXPECT_EQ(rig.Loaded(), 4);
    // The first fill logs the same line as a later reload, even with canReload false.
    EXPECT_EQ(rig.app->LogCount("UsbTurretController        ----- RELOADING MISSILES ------ "), 1);
    rig.app->RunFor(5);
    EXPECT_FALSE(l.Started()) << "no start2 yet";
    // The 5 seconds already run exceed the start time of 3, so staying off for another 2.9 shows
    // that the countdown begins at start2 and not with the scene.
    rig.hub->start2 = true;
    rig.app->RunFor(2.9);
    EXPECT_FALSE(l.Started());
    EXPECT_EQ(rig.Loaded(), 4);
    // Four launches two seconds apart span 6 seconds; the rest of the 12 leaves time for starting,
    // aiming and switching off.
    std::vector<float> launches = RunCountingLaunches(rig, 60 * 12);
    ASSERT_EQ(launches.size(), 4u);
    for (size_t i = 1; i < launches.size(); ++i) EXPECT_NEAR(launches[i] - launches[i - 1], 2.0f, 0.05f);
    EXPECT_FALSE(l.Started()) << "switched off";
    EXPECT_EQ(rig.app->LogCount("Turret OFF"), 1) << "the switch-off starts once";
}

TEST(UsbTurretController, WithReloadTheFifthAttemptNoticesTheEmptyRailsAndTheyAreRefilledLater) {
    LauncherRig rig;
    rig.Player({0, 30, 150});
    auto& l = rig.Launcher(LauncherRig::Setup(true));
    rig.hub->start2 = true;
    ASSERT_TRUE(rig.app->RunUntilOrFail([&] { return rig.Loaded() == 0; }, 60 * 10, "four launches"));
    // Emptying the last rail does not set the finished state; the next attempt finds nothing to
    // launch and does. The reload is therefore timed from here, not from the fourth launch.
    ASSERT_TRUE(rig.app->RunUntilOrFail([&] { return l.MissilesFinished(); }, 60 * 3, "the fifth attempt"));
    float noticed = float(rig.app->GetTime().time);
    EXPECT_EQ(rig.app->LogCount("UsbTurretController        ----- MISSILES FINISHED ------ "), 1);
    EXPECT_EQ(rig.app->LogCount("UsbTurretController        ----- CAN RELOAD ------ "), 1);
    // Accepts whichever sign of the reload shows first, a filled rail or the Reloading() state, so
    // the time is taken at its start.
    ASSERT_TRUE(rig.app->RunUntilOrFail([&] { return rig.Loaded() > 0 || l.Reloading(); }, 60 * 12, "the reload"));
    EXPECT_NEAR(float(rig.app->GetTime().time) - noticed, 10.0f, 0.1f);
    EXPECT_EQ(rig.app->LogCount("UsbTurretController        ----- RELOAD PROCEDURE START ------ "), 1);
    ASSERT_TRUE(rig.app->RunUntilOrFail([&] { return !l.MissilesFinished(); }, 60 * 4, "aiming again"));
    // The 13 seconds are the reloadTime of 10 plus 3 more before the finished state clears.
    EXPECT_NEAR(float(rig.app->GetTime().time) - noticed, 13.0f, 0.1f);
    EXPECT_TRUE(l.Started());
}

TEST(UsbTurretController, OnlyTheLaunchHeadsAlignmentFires) {
    // In the second case the base never turns, yet lock_check must reach 2. So 2 stands for the
    // head's alignment and is not a count of aligned joints; the base alone gives 1.
    struct Case { const char* what; float speedX, speedY; bool fires; } cases[] = {
        {"the base turns, the head is held away", 30, 0, false},
        {"the head turns, the base is held away", 0, 30, true},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.what);
        LauncherRig rig;
        rig.Player({0, 1, 100});   // level with the base: its horizontal turn can align it
        auto setup = LauncherRig::Setup(false);
        setup.turret_speed = {c.speedX, c.speedY};
        auto& l = rig.Launcher(setup);
        // The base starts turned away from the player, the head (which it carries) pitched up.
        l.turret_x->SetRotation(Quaternion::Euler(0, 120, 0));
        l.turret_y->SetLocalRotation(Quaternion::Euler(-60, 0, 0));
        rig.hub->start2 = true;
        int maxLock = 0;
        for (int i = 0; i < 60 * 3; ++i) {
            rig.app->RunFrames(1);
            // Keeps the peak, because the value left after the last frame need not be the highest
            // one reached.
            maxLock = std::max(maxLock, l.lock_check);
        }
        EXPECT_EQ(rig.Loaded() < 4, c.fires);
        EXPECT_EQ(maxLock, c.fires ? 2 : 1);
    }
}

TEST(UsbTurretController, AnAmmunitionTypeOutsideItsListIsLoggedAndSkipped) {
    LauncherRig rig;
    rig.Player({0, 10, 100});
    auto setup = LauncherRig::Setup(false);
    setup.ammo_type = 3;
    // Read before Launcher(), because the error is logged inside it. One error is expected for the
    // whole fill, not one for each of the four rails.
    int errors = rig.app->ErrorCount();
    auto& l = rig.Launcher(setup);
    EXPECT_EQ(rig.app->ErrorCount(), errors + 1);
    EXPECT_EQ(rig.Loaded(), 0);
    rig.hub->start2 = true;
    rig.app->RunFor(3);
    EXPECT_GE(l.used_missiles, 1) << "empty rails still count their attempts";
}

TEST(UsbTurretController, DiesAsTheGunTurretDoesReportingItsScore) {
    LauncherRig rig(true);
    auto& l = rig.Launcher(LauncherRig::Setup(false));
    rig.app->RunFrames(1);
    SendHit(l.GetGameObject(), Damage(0, 50, {0, 0, 1}, {}));
    EXPECT_TRUE(l.dead);
    ASSERT_EQ(rig.mode->scores.size(), 1u);
    EXPECT_EQ(rig.mode->scores[0].sc, 12);
    // Launcher() gives the root no Rigidbody, so one found here was added by the controller.
    ASSERT_NE(l.GetComponent<Rigidbody>(), nullptr);
    EXPECT_EQ(rig.Loaded(), 4) << "a dead launcher keeps its missiles";
}

// A missile made from the shipped template at `at`, nose along `dir`.
UsbMissile& Missile(LauncherRig& rig, Vector3 at, Vector3 dir) {
    // Each call makes a fresh copy, so a test can change ranges, thrust or homing on it before
    // sending "Fire" and leave the template as it was.
    GameObject* g = rig.app->Instantiate(*rig.app->GetResources().Load<GameObject>("Weapons/Missile"), at,
                                         Quaternion::LookRotation(dir, Vector3::Up()));
    EXPECT_NE(g, nullptr);
    return *g->GetComponent<UsbMissile>();
}

TEST(UsbMissile, ArmsAfterATenthAndDetonatesAtOnceWithItsTargetInRangeHittingEachColliderOnce) {
    LauncherRig rig;
    GameObject& heli = rig.Player({0, 0, 3});
    heli.AddComponent<BoxCollider>().center = {0, 1.5f, 0};   // a second collider on the body
    auto& probe = heli.AddComponent<HitProbe>();
    GameObject& far = rig.Target({0, 0, 60});
    auto& farProbe = far.AddComponent<HitProbe>();
    auto& m = Missile(rig, {0, 0, -2}, {0, 0, 1});
    // The aircraft is 5 m away, inside the detect_range of 6 from the start, so only the arming
    // delay holds the detonation back. The far target, 62 m away, lies well outside the
    // explosion_range of 8.
    m.detect_range = 6;
    m.explosion_range = 8;
    m.GetGameObject().SendMessage("Fire", &heli.GetTransform());
    EXPECT_FALSE(m.armed);
    float launched = float(rig.app->GetTime().time);
    ASSERT_TRUE(rig.app->RunUntilOrFail([&] { return m.exploded; }, 60, "the detonation"));
    EXPECT_NEAR(float(rig.app->GetTime().time) - launched, 0.1f, 0.02f);
    EXPECT_EQ(probe.records, 2) << "one record hit per collider of the body";
    EXPECT_FLOAT_EQ(probe.last.damage, m.power);
    EXPECT_EQ(farProbe.records, 0);
    EXPECT_EQ(rig.app->LogCount("Missile DETONATE !!!!  ALL DONE "), 1);
    // A Ref turns null when its object is destroyed, which shows the removal; m must not be used
    // after that. The missile outlives its detonation, so the flag and the removal need separate
    // waits.
    Ref<GameObject> ref = &m.GetGameObject();
    ASSERT_TRUE(rig.app->RunUntilOrFail([&] { return !ref; }, 60 * 3, "the missile's removal"));
}

TEST(UsbMissile, HomesTurningItsNoseAndFallsAfterItsThrust) {
    LauncherRig rig(true);
    GameObject& tgt = rig.Player({60, 40, 200});
    // Kinematic, so that gravity, on in this test, does not pull the target down during the
    // flight.
    tgt.GetComponent<Rigidbody>()->isKinematic = true;
    auto& m = Missile(rig, {0, 20, 0}, {0, 0.2f, 1});
    m.thrust_time = 1.5f;
    m.GetGameObject().SendMessage("Fire", &tgt.GetTransform());
    auto* rb = m.GetComponent<Rigidbody>();
    rig.app->RunFor(1.0);
    EXPECT_FALSE(rb->useGravity);
    Vector3 to = tgt.GetTransform().Position() - m.GetTransform().Position();
    EXPECT_LT(Vector3::Angle(m.GetTransform().Forward(), to), 20.0f) << "its nose turned toward the target";
    // Takes the flight to 1.6 seconds, just past the thrust_time of 1.5, when gravity must have
    // been switched on.
    rig.app->RunFor(0.6);
    EXPECT_TRUE(m.BurnedOut());
    EXPECT_TRUE(rb->useGravity);
    float vy = rb->Velocity().y;
    float speed = rb->Velocity().Magnitude();
    rig.app->RunFor(0.5);
    // At Earth gravity half a second takes about 4.9 m/s off the vertical speed, so asking for a
    // loss above 3 leaves a margin.
    EXPECT_LT(rb->Velocity().y, vy - 3) << "it falls";
    EXPECT_LT(rb->Velocity().Magnitude(), speed + 1) << "no more thrust";
}

TEST(UsbMissile, FlyingAlongWorldForwardItKeepsItsRotationRollIncluded) {
    // The up hint is world forward: along world z there is no look rotation to turn to, and the
    // missile keeps its own (here rolled 45 degrees) instead of snapping to some other roll.
    LauncherRig rig;
    GameObject& tgt = rig.Player({0, 0, 400});
    tgt.GetComponent<Rigidbody>()->isKinematic = true;
    auto& m = Missile(rig, {0, 0, 0}, {0, 0, 1});
    Quaternion rolled = Quaternion::Euler(0, 0, 45);
    // Set after Missile(), whose look rotation would otherwise replace the roll, and before
    // "Fire", so that the flight starts with it.
    m.GetTransform().SetRotation(rolled);
    m.GetGameObject().SendMessage("Fire", &tgt.GetTransform());
    rig.app->RunFor(0.5);
    EXPECT_TRUE(m.GetTransform().Rotation().IsFinite());
    EXPECT_LT(Quaternion::Angle(m.GetTransform().Rotation(), rolled), 0.5f);
}

TEST(UsbMissile, OneThatNeverHitsIsRemovedAfterSixtySeconds) {
    LauncherRig rig;
    GameObject& tgt = rig.Player({0, 0, 30});
    auto& m = Missile(rig, {0, 0, 0}, {0, 1, 0});
    // With homing off and a detect_range of 0 the missile neither turns toward the target nor goes
    // off near it, so its lifetime is what ends it.
    m.isHoming = false;
    m.detect_range = 0;
    m.GetGameObject().SendMessage("Fire", &tgt.GetTransform());
    Ref<GameObject> ref = &m.GetGameObject();
    rig.app->RunFor(59);
    EXPECT_TRUE(ref);
    // 120 frames are two seconds, so a removal between 59 and 61 seconds passes.
    ASSERT_TRUE(rig.app->RunUntilOrFail([&] { return !ref; }, 120, "the removal at 60 s"));
}

TEST(PlaneMissile, FindsTheHubByNameRunsItsJetAndDetonatesLikeTheOther) {
    LauncherRig rig;
    GameObject& tgt = rig.Player({0, 0, 2});
    GameObject& g = rig.app->CreateObject("PlaneMissile");
    g.AddComponent<CapsuleCollider>().direction = 2;
    auto& rb = g.AddComponent<Rigidbody>();
    // Kinematic, so forces do not move the missile from its place 2 m from the target, within the
    // detect_range of 4.
    rb.isKinematic = true;
    auto& jet = g.AddComponent<JetEngineController>();
    auto& m = g.AddComponent<PlaneMissile>();
    m.jet_engine = &jet;
    m.detect_range = 4;
    EXPECT_EQ(m.sceneController.Get(), rig.hub) << "looked up by the object \"SceneController\"";
    g.SendMessage("Fire", &tgt.GetTransform());
    ASSERT_TRUE(rig.app->RunUntilOrFail([&] { return m.exploded; }, 60, "the detonation"));
    // The text searched for is also the start of the closing "ALL DONE" line, so both lines are
    // counted.
    EXPECT_EQ(rig.app->LogCount("Missile DETONATE !!!! "), 2) << "the detonation and its end";
}

}  // namespace
}  // namespace pw
