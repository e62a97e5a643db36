// The plane's damage and crash: the rules on a small rig, then the shipped Cub on the Airfield.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "airfield_run.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "flight_rig.h"
#include "game/cameras/camera_follow.h"
#include "game/combat/damage.h"
#include "game/flight/plane_smoother.h"

namespace pw {
namespace {

// Stands in for the visual body and the running mode: what the damage tells them by name.
struct DamageProbe : Behaviour {
    // Kept in the order of the calls, so a test can compare which parts broke and in what
    // sequence. The other messages carry no argument and need only a count.
    std::vector<int> destroyedParts;
    int destroyPlanes = 0, smokes = 0, smokeOffs = 0, crashes = 0;
    void DestroyPart(int part) { destroyedParts.push_back(part); }
    void DestroyPlane() { ++destroyPlanes; }
    void HandleSmokeDamage() { ++smokes; }
    void TurnSmokeDamage() { ++smokeOffs; }
    void Crash() { ++crashes; }
    // Messages are sent by name, so each handler is registered here under its own name. One left
    // out would keep its counter at zero and look like a message that was never sent.
    static void Reflect(TypeBuilder<DamageProbe>& t) {
        PW_MESSAGE(t, DestroyPart);
        PW_MESSAGE(t, DestroyPlane);
        PW_MESSAGE(t, HandleSmokeDamage);
        PW_MESSAGE(t, TurnSmokeDamage);
        PW_MESSAGE(t, Crash);
    }
};

// Compares whole strings, so a longer message that merely contains the text is not counted.
int Count(const std::vector<std::string>& v, const std::string& s) { return int(std::count(v.begin(), v.end(), s)); }

// The flight rig's plane with the four parts of a real template: the rig's wing is the left wing,
// a right wing and a tail are added; structure points as the shipped Cub's.
struct DamageRig : FlightRig {
    // The part number ties everything together: 0 body, 1 left wing, 2 right wing, 3 tail. It
    // indexes plane->colliders and plane->parts_resistance alike, and it is the part_type on each
    // PartCollider.
    Collider* body = nullptr;
    Collider* wingLeft = nullptr;
    Collider* wingRight = nullptr;
    Collider* tail = nullptr;
    // Two separate probes, so that what the visual body hears is never mixed up with what the mode
    // hears.
    DamageProbe* visual = nullptr;
    DamageProbe* mode = nullptr;

    // With started false the scene keeps the start hold on and the plane comes out of Ready() not
    // yet started. Parts, points and probes are all in place before Ready() runs, so the plane is
    // set up with the complete template.
    explicit DamageRig(bool started = true) {
        scene->start1 = started;
        GameObject& physics = plane->GetGameObject();
        body = physics.GetComponent<Collider>();
        // Must be read before plane->colliders is replaced below, because the rig's wing is found
        // through its slot in the old list.
        wingLeft = plane->colliders[1].Get();
        wingLeft->GetGameObject().AddComponent<PartCollider>().part_type = 1;
        wingRight = &AddPart("WingRight", {0.45f, 0.1f, 0.05f}, {0.8f, 0.04f, 0.3f}, 2);
        tail = &AddPart("Tail", {0, 0.05f, -0.55f}, {0.5f, 0.2f, 0.15f}, 3);
        plane->main_coll = body;
        plane->wing_coll_left = wingLeft;
        plane->wing_coll_right = wingRight;
        plane->tail_coll = tail;
        // The order has to follow the part numbers, and parts_resistance on the next line has to
        // match it entry for entry. Swapping two entries would break off the wrong part.
        plane->colliders = {Ref<Collider>(body), Ref<Collider>(wingLeft), Ref<Collider>(wingRight), Ref<Collider>(tail)};
        plane->parts_resistance = {40, 20, 20, 15};
        visual = &plane->smoothedPlane->GetGameObject().AddComponent<DamageProbe>();
        GameObject& m = app.CreateObject("ModeRoot");
        mode = &m.AddComponent<DamageProbe>();
        scene->modeRoot = &m;
        Ready();
    }

    // The position is local to the plane, since the new object is its child and moves with it. The
    // part number goes on a PartCollider next to the box.
    Collider& AddPart(const char* name, Vector3 at, Vector3 size, int part) {
        GameObject& g = app.CreateObject(name, &plane->GetTransform());
        g.GetTransform().SetLocalPosition(at);
        auto& box = g.AddComponent<BoxCollider>();
        box.size = size;
        g.AddComponent<PartCollider>().part_type = part;
        return box;
    }
    bool Crashed() const { return plane->deton_check; }
};

TEST(PlaneDamage, AnImpactTakesItsTruncatedStrengthFromLifeAndFromThePart) {
    // For the tail the trace is: 5 points leave life at 50 - 5 = 45, the tail at 15 - 5 = 10 and
    // the body at 40 - 5 = 35. For part 0 the part and the body are the same entry, so 12.7 takes
    // 12 once and both columns read 28.
    struct Case { int part; float strength; int life, partPoints, bodyPoints; } cases[] = {
        {1, 2.9f, 48, 18, 40},   // 2.9 deals 2
        {2, 0.9f, 50, 20, 40},   // below 1 deals nothing
        {3, 5.0f, 45, 10, 35},   // the tail also takes from the main body
        {0, 12.7f, 38, 28, 28},
        {1, std::numeric_limits<float>::quiet_NaN(), 50, 20, 40},   // no number, no points
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.part);
        DamageRig r;
        r.plane->Hit(c.part, c.strength);
        EXPECT_EQ(r.plane->life, c.life);
        EXPECT_EQ(r.plane->parts_resistance[size_t(c.part)], c.partPoints);
        EXPECT_EQ(r.plane->parts_resistance[0], c.bodyPoints);
        // One update is expected even from the rows that deal nothing, 0.9 and the NaN, so the bar
        // is refreshed whether or not life changed.
        EXPECT_EQ(r.scene->damageUpdates, 1) << "the damage bar follows every impact";
        EXPECT_EQ(r.scene->damageLife, float(c.life));
        EXPECT_EQ(r.scene->damageMax, 50.0f);
        EXPECT_FALSE(r.Crashed());
    }
}

TEST(PlaneDamage, APartBreaksBelowOnePointTheMainBodyAtZeroEachWithItsConsequences) {
    // Each pair of strengths sits on the edge. A wing has 20 points: 19 leaves 1 and it holds, 20
    // leaves 0 and it breaks. The body has 40, so 39 holds and 40 does not. The 15 that break the
    // tail also come off the body, which keeps 25 and so is not spent itself.
    struct Case {
        int part;
        float strength;
        bool breaks;
        float dragY, dragX;   // share of the drag left
        bool engineOff, rudderOff;
    } cases[] = {
        {1, 19, false, 1, 1, false, false},  {1, 20, true, 0.1f, 0.2f, false, false},
        {2, 20, true, 0.1f, 0.2f, false, false}, {3, 15, true, 0.1f, 1, true, true},
        {0, 39, false, 1, 1, false, false},  {0, 40, true, 1, 1, true, false},
    };
    for (auto c : cases) {
        SCOPED_TRACE(std::to_string(c.part) + " by " + std::to_string(c.strength));
        DamageRig r;
        // Taken before the hit, because the break scales these values in place and the table gives
        // only the share that remains.
        Vector3 drag = r.plane->drag, regDrag = r.plane->regDrag;
        float rudder = r.plane->rudder;
        r.plane->Hit(c.part, c.strength);
        EXPECT_EQ(r.Crashed(), c.breaks);
        std::vector<int> parts;
        if (c.breaks) parts = {c.part == 0 ? 3 : c.part};  // a spent main body breaks off the tail
        EXPECT_EQ(r.visual->destroyedParts, parts);
        EXPECT_EQ(r.visual->destroyPlanes, c.breaks ? 1 : 0);
        EXPECT_EQ(r.mode->crashes, c.breaks ? 1 : 0) << "the mode hears \"Crash\"";
        EXPECT_EQ(Count(r.scene->messages, "CRASH !!!"), c.breaks ? 1 : 0);
        EXPECT_EQ(r.scene->crashViews, c.breaks ? 1 : 0);
        EXPECT_NEAR(r.plane->drag.y, drag.y * c.dragY, 1e-4f);
        EXPECT_NEAR(r.plane->regDrag.y, regDrag.y * c.dragY, 1e-4f);
        EXPECT_NEAR(r.plane->drag.x, drag.x * c.dragX, 1e-4f);
        EXPECT_NEAR(r.plane->regDrag.x, regDrag.x * c.dragX, 1e-4f);
        EXPECT_EQ(!r.plane->engine_on, c.engineOff);
        EXPECT_EQ(r.plane->engineForce == 0, c.engineOff);
        EXPECT_EQ(r.plane->rudder == 0, c.rudderOff);
        // Guards the rudder check above: had the rudder been zero from the start, the tail row
        // would pass without the break doing anything.
        EXPECT_NE(rudder, 0.0f);
        for (auto& w : r.plane->wheels) {
            ASSERT_TRUE(w);
            EXPECT_EQ(w->GetGameObject().ActiveSelf(), !c.breaks) << "the wheels go with the crash";
        }
        // Frames have to pass before the collider and the sound are checked, so that work finished
        // during a frame has been done.
        r.app.RunFrames(2);
        // The body is left out: when it is spent it is the tail that goes, so its own collider
        // says nothing about the break.
        if (c.part != 0) {
            EXPECT_EQ(bool(r.plane->colliders[size_t(c.part)]), !c.breaks) << "a broken part's collider is gone";
        }
        auto* sound = r.plane->GetComponent<AudioSource>();
        ASSERT_NE(sound, nullptr);
        if (c.breaks) {
            EXPECT_EQ(sound->volume, 0.0f) << "the engine falls silent";
        }
    }
}

TEST(PlaneDamage, TheCrashHappensOnceWhileLaterBreaksStillReachTheVisualBody) {
    // All three hits come with no frame between them, so the second strike on the left wing has to
    // be refused even though no frame has run since it broke.
    DamageRig r;
    r.plane->Hit(1, 25);
    r.plane->Hit(2, 25);
    r.plane->Hit(1, 25);  // already broken off: nothing further
    r.app.RunFrames(2);
    EXPECT_EQ(r.visual->destroyedParts, (std::vector<int>{1, 2}));
    // The visual body is told of every break, so it hears DestroyPlane twice, while the mode, the
    // camera view and the message belong to the crash and come once.
    EXPECT_EQ(r.visual->destroyPlanes, 2);
    EXPECT_EQ(r.mode->crashes, 1);
    EXPECT_EQ(r.scene->crashViews, 1);
    EXPECT_EQ(Count(r.scene->messages, "CRASH !!!"), 1);
    // The third hit breaks nothing but still costs life, and life is not held at zero: 50 - 25 -
    // 25 - 25 = -25.
    EXPECT_EQ(r.plane->life, 50 - 75);
}

TEST(PlaneDamage, NothingCountsBeforeTheStartHoldIsReleased) {
    DamageRig r(false);
    ASSERT_FALSE(r.plane->isStarted);
    // Both strengths are far more than the part's points, 50 against 20 and 999 against 40, so a
    // hit that slipped through would show as a crash and not only as a lower number.
    r.plane->Hit(1, 50);
    r.plane->Hit(0, 999);
    // The "Hit" message with a bare amount is a weapon hit on multiplayerLife, not the impact
    // method of the same name called above.
    r.plane->GetGameObject().SendMessage("Hit", 60.0f);
    EXPECT_EQ(r.plane->life, 50);
    EXPECT_EQ(r.plane->parts_resistance, (std::vector<int>{40, 20, 20, 15}));
    EXPECT_EQ(r.plane->multiplayerLife, 50.0f);
    EXPECT_FALSE(r.plane->multiplayer_dead);
    EXPECT_FALSE(r.Crashed());
    // The bar stays untouched too, although after the start even an impact that deals nothing
    // updates it.
    EXPECT_EQ(r.scene->damageUpdates, 0);
}

// Weapon hits that run the pool out before the start hold is released used to leave the plane
// dead to weapons but never crashed: now they are ignored, and the pool still ends in a crash.
TEST(PlaneDamage, WeaponHitsBeforeTheStartAreIgnoredSoALaterRunOutStillCrashes) {
    DamageRig r(false);
    GameObject& g = r.plane->GetGameObject();
    g.SendMessage("Hit", 60.0f);
    // The second way a weapon hit can arrive. Both have to honour the hold, which is why two
    // ignored lines are expected below.
    r.plane->MultiplayerBulletHit(1, 60, 0);
    EXPECT_EQ(r.plane->multiplayerLife, 50.0f);
    EXPECT_FALSE(r.plane->multiplayer_dead);
    EXPECT_GE(r.app.LogCount("weapon hit ignored: the run has not started"), 2);

    // Releasing the hold does not start the plane on the spot; it notices over the following
    // frames, so the test waits for isStarted before it hits again.
    r.scene->start1 = true;
    ASSERT_TRUE(r.app.RunUntilOrFail([&] { return r.plane->isStarted; }, 60, "the start"));
    // The same 60 as before the start. It exceeds the full pool of 50, and it can only crash the
    // plane now if the earlier hits left no dead mark behind.
    g.SendMessage("Hit", 60.0f);
    EXPECT_TRUE(r.plane->multiplayer_dead);
    EXPECT_TRUE(r.Crashed());
    EXPECT_EQ(r.mode->crashes, 1);
}

TEST(PlaneDamage, PartNumbersOutsideThePlaneAreIgnoredWithAnErrorLine) {
    // Valid parts are 0 to 3, so -1 and 4 are the nearest numbers outside on either side. Nothing
    // may be taken from life for them.
    for (int part : {-1, 4, 99}) {
        SCOPED_TRACE(part);
        DamageRig r;
        int errors = r.app.ErrorCount();
        r.plane->Hit(part, 30);
        EXPECT_EQ(r.app.ErrorCount(), errors + 1);
        EXPECT_EQ(r.plane->life, 50);
        EXPECT_FALSE(r.Crashed());
    }
    // A part with points but no collider listed takes its damage and cannot break off.
    DamageRig r;
    // Adds points for part 4 while the collider list still ends at 3. The 30 exceed the 10 points,
    // so the break is attempted and finds nothing to remove: life falls to 50 - 30 = 20, one error
    // is logged and there is no crash.
    r.plane->parts_resistance.push_back(10);
    int errors = r.app.ErrorCount();
    r.plane->Hit(4, 30);
    EXPECT_EQ(r.app.ErrorCount(), errors + 1);
    EXPECT_EQ(r.plane->life, 20);
    EXPECT_FALSE(r.Crashed());
    // A part collider reporting a part the plane does not have.
    DamageRig w;
    w.wingRight->GetGameObject().GetComponent<PartCollider>()->part_type = 7;
    errors = w.app.ErrorCount();
    w.wingRight->GetGameObject().SendMessage("Hit", 5.0f);  // passed on as a weapon hit: fine
    // Water reaching a part is reported with the part's own number, here 7. The weapon hit above
    // and this call together may log just one error, and neither touches life.
    w.plane->WaterEnter(7);
    EXPECT_EQ(w.app.ErrorCount(), errors + 1);
    EXPECT_EQ(w.plane->life, 50);
}

TEST(PlaneDamage, WeaponHitsDrawOnTheirOwnPoolSmokeBelowHalfAndCrashAtZero) {
    // The steps run on one plane and add up: 50 - 26 = 24, then 23.5, 20 and 0. Weapon damage
    // keeps its fraction, unlike an impact. Smoke starts under 24, so the first step stops exactly
    // on the limit. The hit that empties the pool crashes the plane without another smoke message.
    struct Step { float dmg; bool bullet; float pool; int smokes; bool damaged, dead; } steps[] = {
        {26, false, 24, 0, false, false},    // half minus 1 exactly: no smoke
        {0.5f, false, 23.5f, 1, true, false},
        {3.5f, false, 20, 2, true, false},   // smoke each time, the power cut once
        {20, false, 0, 2, true, true},
        {10, false, 0, 2, true, true},       // a spent pool takes no more
    };
    DamageRig r;
    // Values of the undamaged plane, which each step is compared with.
    float force = r.plane->engineForce, pitch = r.plane->audio_max_pitch;
    for (auto s : steps) {
        SCOPED_TRACE(s.pool);
        r.plane->GetGameObject().SendMessage("Hit", s.dmg);
        EXPECT_FLOAT_EQ(r.plane->multiplayerLife, s.pool);
        EXPECT_EQ(r.visual->smokes, s.smokes);
        EXPECT_EQ(r.plane->flightDamage_on, s.damaged);
        // The factor is applied once. A second cut on the third step would leave 0.49 of the force
        // instead of 0.7, and death takes the force to zero.
        EXPECT_FLOAT_EQ(r.plane->engineForce, s.dead ? 0 : (s.damaged ? force * 0.7f : force));
        EXPECT_FLOAT_EQ(r.plane->audio_max_pitch, s.damaged ? pitch * 0.7f : pitch);
        EXPECT_EQ(r.plane->multiplayer_dead, s.dead);
        EXPECT_EQ(r.Crashed(), s.dead);
    }
    EXPECT_EQ(r.mode->crashes, 1);
    EXPECT_EQ(r.app.LogCount("PlaneController       simple Hit(dmg = 26)   "), 1);
}

TEST(PlaneDamage, AnotherPlayersBulletSmokesAtHalfAndALandingRepairsThePool) {
    DamageRig r;
    float force = r.plane->engineForce;
    // The pool drops to 24, the same amount that gave no smoke for a "Hit" message. This path
    // compares with half the pool, 25, and not with one point less.
    r.plane->MultiplayerBulletHit(2, 26, 0);
    EXPECT_FLOAT_EQ(r.plane->multiplayerLife, 24);
    EXPECT_EQ(r.visual->smokes, 1) << "below half, where a \"Hit\" amount would leave none";
    EXPECT_TRUE(r.plane->flightDamage_on);
    EXPECT_EQ(r.app.LogCount("PlaneController MultiplayerBulletHit()     safe_area = False"), 1);
    // The repair has to undo the whole state: refill the pool, tell the visual body to stop
    // smoking and give back the force that the 0.7 cut took.
    r.plane->ResetMultiplayerLife();
    EXPECT_FLOAT_EQ(r.plane->multiplayerLife, 50);
    EXPECT_EQ(r.visual->smokeOffs, 1);
    EXPECT_FALSE(r.plane->flightDamage_on);
    EXPECT_FLOAT_EQ(r.plane->engineForce, force);
    // Exactly the full pool. It brings the crash only because the repair refilled it to 50, and it
    // shows that reaching zero is enough.
    r.plane->MultiplayerBulletHit(2, 50, 0);
    EXPECT_TRUE(r.plane->multiplayer_dead);
    EXPECT_TRUE(r.Crashed());
}

TEST(PlaneDamage, AWeaponHitThatIsNoNumberIsIgnoredWithAnErrorLine) {
    DamageRig r;
    int errors = r.app.ErrorCount();
    // A NaN taken from the pool would make the pool NaN, and every comparison of NaN with zero is
    // false, so the plane could never run out. Infinity is refused in the same way, each with its
    // own error line.
    r.plane->GetGameObject().SendMessage("Hit", std::numeric_limits<float>::quiet_NaN());
    r.plane->GetGameObject().SendMessage("Hit", std::numeric_limits<float>::infinity());
    EXPECT_EQ(r.app.ErrorCount(), errors + 2);
    EXPECT_FLOAT_EQ(r.plane->multiplayerLife, 50);
    r.plane->GetGameObject().SendMessage("Hit", 50.0f);
    EXPECT_TRUE(r.Crashed()) << "the pool still runs out";
}

TEST(PlaneDamage, ASafeAreaBlocksWeaponDamageButNotImpacts) {
    DamageRig r;
    r.plane->safe_area = true;
    r.plane->GetGameObject().SendMessage("Hit", 60.0f);
    r.plane->MultiplayerBulletHit(1, 60, 0);
    EXPECT_FLOAT_EQ(r.plane->multiplayerLife, 50);
    EXPECT_FALSE(r.plane->multiplayer_dead);
    // Two weapon hits were blocked but the state of the area is logged once, so one of the two
    // paths stays silent about it.
    EXPECT_EQ(r.app.LogCount("safe_area = True"), 1);
    // Spends the left wing's 20 points exactly. Flying into something is not a weapon hit, so the
    // safe area does not stop it.
    r.plane->Hit(1, 20);
    EXPECT_TRUE(r.Crashed());
}

TEST(PlaneDamage, AHitCarryingADamageRecordDealsNoDamage) {
    DamageRig r;
    // The same message name with another argument type. Either record carries 60, enough to empty
    // the pool, so any of it counting would show at once.
    r.plane->GetGameObject().SendMessage("Hit", Damage(1, 60, Vector3{0, 1, 0}, r.Tr().Position()));
    r.plane->GetGameObject().SendMessage("Hit", Damage(60.0f));
    EXPECT_FLOAT_EQ(r.plane->multiplayerLife, 50);
    EXPECT_EQ(r.plane->life, 50);
    EXPECT_FALSE(r.Crashed());
    // A part passes a bare amount on to the plane.
    r.wingRight->GetGameObject().SendMessage("Hit", 10.0f);
    // 50 - 10 = 40, drawn from the weapon pool and not from the wing's own points.
    EXPECT_FLOAT_EQ(r.plane->multiplayerLife, 40);
}

// The contact rule, on contacts as the physics hands them over.
TEST(PlaneDamage, TheContactRuleSkipsContactsFromBelowAndWeaponsAndFindsThePart) {
    // In each row, collider picks an entry of mine below, and part is the one expected to take the
    // damage, -1 meaning the contact is ignored. The two tilted rows bracket the limit for
    // contacts from below: an upward share of 0.940 is skipped, 0.866 counts. With waterOnly set,
    // even a straight upward normal counts.
    struct Case { const char* what; Vector3 normal; int collider; int layer; bool waterOnly; int part; } cases[] = {
        {"from below", {0, 1, 0}, 1, 0, false, -1},
        {"20 degrees off up", {0.342f, 0.940f, 0}, 1, 0, false, -1},
        {"30 degrees off up", {0.5f, 0.866f, 0}, 1, 0, false, 1},
        {"from the side", {1, 0, 0}, 2, 0, false, 2},
        {"from ahead", {0, 0, -1}, 3, 0, false, 3},
        {"the body from above", {0, -1, 0}, 0, 0, false, 0},
        {"a water plane from below", {0, 1, 0}, 2, 0, true, 2},
        {"a projectile", {1, 0, 0}, 2, 20, false, -1},
        {"a collider that is no part", {1, 0, 0}, 4, 0, false, -1},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.what);
        DamageRig r;
        r.plane->waterOnly = c.waterOnly;
        GameObject& other = r.app.CreateObject("Obstacle");
        other.SetLayer(c.layer);
        auto& otherCol = other.AddComponent<BoxCollider>();
        // The order matches the collider column. The last slot is filled below with a collider on
        // a child of the plane that is not in its parts list.
        Collider* mine[] = {r.body, r.wingLeft, r.wingRight, r.tail, nullptr};
        GameObject& stray = r.app.CreateObject("Stray", &r.plane->GetTransform());
        mine[4] = &stray.AddComponent<SphereCollider>();
        Collision col;
        col.collider = &otherCol;
        col.gameObject = &other;
        // A speed of 25.5 is dealt as 25. Several normals stand at right angles to this velocity
        // and still give the full 25, so the strength is the whole relative speed and not its
        // share along the normal.
        col.relativeVelocity = {0, 0, -25.5f};
        col.contacts.push_back(ContactPoint{r.Tr().Position(), c.normal, mine[c.collider], &otherCol, 0});
        r.plane->OnCollisionEnter(col);
        // Points may go below zero: a wing ends at 20 - 25 = -5. The tail row also charges the
        // body, leaving 15 there and -10 on the tail.
        std::vector<int> points = {40, 20, 20, 15};
        if (c.part >= 0) {
            points[size_t(c.part)] -= 25;
            if (c.part == 3) points[0] -= 25;
        }
        EXPECT_EQ(r.plane->parts_resistance, points);
        EXPECT_EQ(r.plane->life, c.part >= 0 ? 25 : 50);
        EXPECT_EQ(r.app.LogCount("Plane object hit: 'Obstacle' part affected: "), c.part >= 0 ? 1 : 0);
        // A skipped projectile leaves its own log line, which tells it apart from a contact
        // skipped for its direction.
        if (c.layer == 20) {
            EXPECT_EQ(r.app.LogCount("contact with the weapon layer ignored"), 1);
        }
    }
}

TEST(PlaneDamage, AVtolEngineColliderStrikesItsPartFor200OnEveryContact) {
    DamageRig r;
    r.plane->isVtol = true;
    GameObject& engine = r.app.CreateObject("Engine2", &r.plane->GetTransform());
    Collider& e2 = engine.AddComponent<SphereCollider>();
    GameObject& engine1 = r.app.CreateObject("Engine1", &r.plane->GetTransform());
    // The position in this list decides the part: index i stands for part i + 1, so Engine2 at
    // index 1 strikes the right wing.
    r.plane->vtol_colliders = {Ref<Collider>(&engine1.AddComponent<SphereCollider>()), Ref<Collider>(&e2)};
    // Enough points for two strikes: 400 - 200 - 200 = 0. With the usual 20, the first contact
    // would already break the part and the second would prove nothing.
    r.plane->parts_resistance = {400, 400, 400, 400};
    GameObject& other = r.app.CreateObject("Obstacle");
    Collision col;
    col.gameObject = &other;
    // No relative velocity is set, so the 200 cannot come from speed. The other collider is null
    // as well, and the rule has to manage without it.
    col.contacts.push_back(ContactPoint{r.Tr().Position(), {1, 0, 0}, &e2, nullptr, 0});
    r.plane->OnCollisionEnter(col);
    r.plane->OnCollisionEnter(col);
    EXPECT_EQ(r.plane->parts_resistance, (std::vector<int>{400, 400, 0, 400})) << "engine collider 1 is part 2";
    EXPECT_EQ(r.plane->life, 50 - 400);
}

TEST(PlaneDamage, APropellerStrikesOnceFor100) {
    DamageRig r;
    GameObject& prop = r.app.CreateObject("Propeller", &r.plane->GetTransform());
    auto& strike = prop.AddComponent<PropellerCollider>();
    // The strike reports to the plane through this reference, so it has to be set before the first
    // contact.
    strike.planeController = r.plane;
    Collision col;
    // The collision is empty, so the 100 is a fixed amount. Enter, stay and a second enter
    // together cost it once: life 50 - 100 = -50, body 40 - 100 = -60. The hitted flag keeps the
    // later contacts out.
    strike.OnCollisionEnter(col);
    strike.OnCollisionStay(col);
    strike.OnCollisionEnter(col);
    EXPECT_EQ(r.plane->life, -50);
    EXPECT_EQ(r.plane->parts_resistance[0], -60);
    EXPECT_TRUE(r.Crashed());
    EXPECT_TRUE(strike.hitted);
}

// Water on the real loop: a plane that cannot land on water crashes into it; a float plane
// crashes when a part collider touches the water.
TEST(PlaneDamage, WaterCrashesALandplaneAndAFloatPlaneWhoseWingTipTouchesIt) {
    // The water box is 0.2 wide. At x = 0 it lies in the path of the fuselage; at x = -0.65 it
    // covers -0.75 to -0.55, beyond the tail's half width of 0.25, so that only the left wing runs
    // through it.
    struct Case { const char* what; bool floats; float waterX; std::vector<int> broken; } cases[] = {
        {"landplane through the water", false, 0, {}},
        {"float plane, wing tip in the water", true, -0.65f, {1}},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.what);
        DamageRig r;
        r.plane->canLandOnWater = c.floats;
        GameObject& water = r.app.CreateObject("Water");
        water.tag = "Water";
        water.GetTransform().SetPosition({c.waterX, 30, -780});
        auto& box = water.AddComponent<BoxCollider>();
        box.size = {0.2f, 30, 2};  // tall: the plane may sink a little on the way
        box.isTrigger = true;
        r.Airborne({0, 30, -800}, 25);
        r.Controls(1);
        // The water spans z from -781 to -779, so at -770 the plane is well past it and the
        // trigger has had its chance to fire.
        ASSERT_TRUE(r.app.RunUntilOrFail([&] { return r.Tr().Position().z > -770; }, 120, "passing the water"));
        EXPECT_TRUE(r.plane->water_crash);
        EXPECT_TRUE(r.Crashed());
        // An empty list means the broken parts are not checked, not that none broke.
        if (!c.broken.empty()) {
            EXPECT_EQ(r.visual->destroyedParts, c.broken);
        }
        EXPECT_EQ(r.app.LogCount("Plane Part             >>>>>>>>>>>>>>>WATER ! ") > 0, c.floats || c.waterX == 0);
    }
}

// Who turns water into a water crash: the plane's own trigger rule and its part colliders.
TEST(PlaneDamage, OnlyAPartColliderTakesAFloatPlaneIntoTheWater) {
    // The rule in short: a landplane crashes on any touch of water, a float plane only when a part
    // collider is the one that touches. The row with alreadyCrashed makes sure the body's trigger
    // does not clear a water crash that is already on.
    struct Case { const char* what; bool floats, alreadyCrashed, throughPart; const char* tag; bool waterCrash; } cases[] = {
        {"landplane body", false, false, false, "Water", true},
        {"float plane body", true, false, false, "Water", false},
        {"float plane in a water crash", true, true, false, "Water", true},
        {"float plane wing", true, false, true, "Water", true},
        {"landplane on dry land", false, false, false, "Untagged", false},
        {"float plane wing on dry land", true, false, true, "Untagged", false},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.what);
        DamageRig r;
        r.plane->canLandOnWater = c.floats;
        r.plane->water_crash = c.alreadyCrashed;
        GameObject& water = r.app.CreateObject("Water");
        water.tag = c.tag;
        auto& box = water.AddComponent<BoxCollider>();
        box.isTrigger = true;
        // The triggers are called directly, without physics, so each row exercises exactly one of
        // the two ways in.
        if (c.throughPart) r.wingLeft->GetGameObject().GetComponent<PartCollider>()->OnTriggerEnter(box);
        else r.plane->OnTriggerEnter(box);
        EXPECT_EQ(r.plane->water_crash, c.waterCrash);
        // The part logs every trigger it enters, water or not, so the dry land row counts one line
        // as well.
        EXPECT_EQ(r.app.LogCount("Plane Part trigger enter ! "), c.throughPart ? 1 : 0);
    }
}

// ---- the shipped Cub on the Airfield ----

DamageProbe& ProbeTheMode(AirfieldRun& run) {
    // Call this after Start(), when the running mode has its root, and before the event to be
    // counted, since the probe only hears what is sent after it is added.
    GameObject* root = run.sc->actual_gameMode_root.Get();
    EXPECT_NE(root, nullptr);
    return root->AddComponent<DamageProbe>();
}

TEST(PlaneDamage, TheCubTakesOffAndClimbsWithoutAScratch) {
    AirfieldRun run;
    // A fatal failure inside Start() only leaves Start() itself. This wrapper ends the test too,
    // so nothing below works on a half built run.
    ASSERT_NO_FATAL_FAILURE(run.Start());
    Transform& body = run.plane->GetTransform();
    run.input->thrust_input = 1;
    // Negative elevator raises the nose.
    run.input->elevator_input = -0.5f;
    ASSERT_TRUE(run.app->RunUntilOrFail([&] { return body.Position().y > run.start.y + 10; }, 60 * 60, "climbing 10 m"));
    EXPECT_EQ(run.plane->life, run.plane->maxLife);
    // Full points after the take-off roll show that wheel and runway contacts cost nothing.
    EXPECT_EQ(run.plane->parts_resistance, (std::vector<int>{40, 20, 20, 15}));
    EXPECT_FALSE(run.plane->deton_check);
    auto* prop = body.Find("Propeller");
    ASSERT_NE(prop, nullptr);
    auto* strike = prop->GetGameObject().GetComponent<PropellerCollider>();
    ASSERT_NE(strike, nullptr);
    // The shipped propeller must already point at the plane, because its strike is dealt through
    // this reference.
    EXPECT_EQ(strike->planeController.Get(), run.plane);
    EXPECT_FALSE(strike->hitted);
}

TEST(PlaneDamage, TheCubsLeftWingStrikesTheTowerBreaksOffAndTheCrashReachesHudCameraAndMode) {
    AirfieldRun run;
    ASSERT_NO_FATAL_FAILURE(run.Start());
    DamageProbe& mode = ProbeTheMode(run);
    GameObject* tower = run.app->Find("World/Tower");
    ASSERT_NE(tower, nullptr);
    // The plane is put 3.4 east of the tower's middle, so its left wing spans x + 2.55 to x +
    // 3.35, across the face, and the fuselage begins at x + 3.25. It starts 15 m short and flies
    // along z.
    Vector3 t = tower->GetTransform().Position();
    // The tower's east face at x + 3: the left wing (x - 0.85 .. x - 0.05) overlaps it, the
    // fuselage (x +- 0.15) passes clear.
    Launch(run, {t.x + 3.4f, t.y, t.z - 15}, Quaternion::Identity(), 25);
    ASSERT_TRUE(run.app->RunUntilOrFail([&] { return run.plane->deton_check; }, 120, "the crash"));
    run.app->RunFrames(2);
    EXPECT_FALSE(run.plane->colliders[1]) << "the left wing broke off";
    EXPECT_TRUE(run.plane->colliders[2]);
    // Life is a whole number, so this asks for at least 20 lost, the least that can break a wing
    // with 20 points.
    EXPECT_LT(run.plane->life, run.plane->maxLife - 19);
    // At least one line, since a strike on the real loop may bring more than one contact with the
    // tower.
    EXPECT_GE(run.app->LogCount("Plane object hit: 'Tower' part affected: 1"), 1);
    EXPECT_EQ(Count(run.sc->Messages(), "CRASH !!!"), 1);
    EXPECT_EQ(mode.crashes, 1);
    auto* follow = run.app->FindObjectOfType<CameraFollow>();
    ASSERT_NE(follow, nullptr);
    EXPECT_TRUE(follow->crashed) << "the camera's crash view";
    for (auto& w : run.plane->wheels) {
        ASSERT_TRUE(w);
        EXPECT_FALSE(w->GetGameObject().ActiveSelf());
    }
    // The wreck stays in the world and may touch things again. Two more seconds must not bring a
    // second crash.
    run.app->RunFor(2.0);
    EXPECT_EQ(mode.crashes, 1) << "once";
    EXPECT_EQ(run.plane->GetComponent<AudioSource>()->volume, 0.0f);
}

TEST(PlaneDamage, TheCubDivingNoseFirstIntoTheGroundStrikesItsPropellerAndCrashes) {
    AirfieldRun run;
    ASSERT_NO_FATAL_FAILURE(run.Start());
    DamageProbe& mode = ProbeTheMode(run);
    // 12 m up and 60 m ahead of the start point, which leaves room for the dive to reach the
    // ground nose first.
    Vector3 p = run.start + Vector3{0, 12, 60};
    Launch(run, p, Quaternion::Euler(45, 0, 0), 20);  // nose 45 degrees down
    ASSERT_TRUE(run.app->RunUntilOrFail([&] { return run.plane->deton_check; }, 180, "the crash"));
    auto* strike = run.plane->GetTransform().Find("Propeller")->GetGameObject().GetComponent<PropellerCollider>();
    EXPECT_TRUE(strike->hitted);
    // The propeller's 100 alone is more than the body's 40 points, so the strike spends the main
    // body and brings the crash.
    EXPECT_LE(run.plane->parts_resistance[0], 0);
    EXPECT_EQ(mode.crashes, 1);
    EXPECT_EQ(Count(run.sc->Messages(), "CRASH !!!"), 1);
}

// On the shipped game: hits while the start hold is on do nothing; after it, they run the pool
// out and crash the plane.
TEST(PlaneDamage, TheCubIgnoresWeaponHitsWhileTheStartHoldIsOnAndCrashesToThemAfter) {
    AirfieldRun run;
    // The false leaves the start hold on, which the isStarted check below confirms after 30
    // frames.
    ASSERT_NO_FATAL_FAILURE(run.Start(3, false));
    GameObject& body = run.plane->GetGameObject();
    run.app->RunFrames(30);
    ASSERT_FALSE(run.plane->isStarted);
    // 80 is more than the whole pool, so a single hit that counted would crash the plane.
    body.SendMessage("Hit", 80.0f);
    EXPECT_FALSE(run.plane->multiplayer_dead);
    EXPECT_FLOAT_EQ(run.plane->multiplayerLife, 50);
    run.sc->ReleaseStartHold();
    ASSERT_TRUE(run.app->RunUntilOrFail([&] { return run.plane->isStarted; }, 600, "the start"));
    DamageProbe& mode = ProbeTheMode(run);
    // The pool goes from 50 to 20: under the smoke limit but not spent. The second 30 finishes it,
    // so smoke and crash are seen apart.
    body.SendMessage("Hit", 30.0f);
    EXPECT_FALSE(run.plane->deton_check);
    // Stops the test if the plane has no visual body, since the next line reads through this
    // reference.
    ASSERT_TRUE(run.plane->planeSmoother);
    EXPECT_TRUE(run.plane->planeSmoother->smoke_damage_on) << "below half of the pool the visual body smokes";
    EXPECT_TRUE(run.plane->flightDamage_on);
    body.SendMessage("Hit", 30.0f);
    EXPECT_TRUE(run.plane->deton_check);
    EXPECT_EQ(mode.crashes, 1);
    EXPECT_EQ(Count(run.sc->Messages(), "CRASH !!!"), 1);
}

}  // namespace
}  // namespace pw
