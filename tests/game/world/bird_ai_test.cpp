/*
 * Exercises a bird's behaviour: which target it flies to, when it moves on, how it avoids walls,
 * glides and dies. A rig builds the app and an area of waypoint groups and safe points first, then
 * the birds, and usually waits for a bird to start. The tests then run frames or call single steps
 * such as ChangeTarget and ObstacleCheck directly, and read the bird's fields afterwards. The last
 * tests cover the renderer that switches the animation and the manager that finds and activates
 * birds.
 */
#include "game/world/bird_ai.h"

#include <cmath>
#include <set>

#include <gtest/gtest.h>

#include "game/world/bird_manager.h"
#include "game/world/bird_renderer.h"
#include "game/world/bird_rig.h"

namespace pw {
namespace {

// A target without a position gives "(none)", which matches neither the safe point nor the
// waypoint names, so a check on it fails instead of dereferencing null.
std::string NameOf(const AiTargetInfo& t) { return t.pos ? t.pos->GetGameObject().name : "(none)"; }

TEST(AiTargetController, NumbersGroupsWaypointsAndSafePointsAndHidesTheirMarkers) {
    BirdRig r;
    // Two groups, of 3 and 2 waypoints, and 2 safe points. Ids equal the index in their own list,
    // so waypoint ids start again at 0 in each group.
    r.Targets({3, 2}, 2);
    auto& area = r.targets->targets[0];
    EXPECT_TRUE(r.targets->ready);
    EXPECT_EQ(area.groups[1].id, 1);
    EXPECT_EQ(area.groups[0].trgts[2].id, 2);
    EXPECT_EQ(area.safe_trgts[1].id, 1);
    EXPECT_FALSE(area.groups[0].trgts[2].pos->GetGameObject().GetComponent<Renderer>()->Enabled());
    EXPECT_FALSE(area.safe_trgts[0].pos->GetGameObject().GetComponent<Renderer>()->Enabled());
}

TEST(BirdAi, FliesASafePointThenAGroupsWaypointsInOrderThenANewGroupNeverTheSame) {
    BirdRig r;
    r.Targets({3, 2, 4}, 3);
    BirdAi& b = r.Bird("Bird", Vector3(0, 30, 0));
    r.Started(b);
    EXPECT_EQ(b.life, 10);
    EXPECT_NE(b.actual_trgt_group.id, 0) << "the scene's record has id 0, as the first dice";
    int group = b.actual_trgt_group.id;
    // One round goes from a safe point through a whole group and back to safe mode, which takes
    // one ChangeTarget more than the group has waypoints: 4 calls for a group of 3.
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(b.safe_flight_mode);
        // rfind from position 0 can match only at the start, so it returns 0 just for names that
        // begin with "Safe".
        EXPECT_EQ(NameOf(b.trgt).rfind("Safe", 0), 0u) << NameOf(b.trgt);
        b.ChangeTarget();  // arrived at the safe point
        size_t n = b.actual_trgt_group.trgts.size();
        for (size_t w = 0; w < n; ++w) {
            EXPECT_EQ(NameOf(b.trgt), "G" + std::to_string(group) + "W" + std::to_string(w));
            b.ChangeTarget();
        }
        // The new group need not be set when ChangeTarget returns, so frames are run until the id
        // differs. A bird that kept drawing its old group would fail here.
        ASSERT_TRUE(r.app->RunUntilOrFail([&] { return b.actual_trgt_group.id != group; }, 60, "a new group"));
        group = b.actual_trgt_group.id;
        EXPECT_EQ(b.next_group, group);
    }
}

TEST(BirdAi, TheMindShufflerDrawsWholeArrivalDistancesAndSkipsOnAFive) {
    BirdRig r;
    r.Targets({6, 6}, 2);
    BirdAi& b = r.Bird("Bird", Vector3(0, 30, 0));
    r.Started(b);
    b.ChangeTarget();  // into the group
    int skips = 0;
    for (int i = 0; i < 300; ++i) {
        std::string before = NameOf(b.trgt);
        bool safe = b.safe_flight_mode;
        b.MindShuffler();
        EXPECT_GE(b.min_trgt_dist, 2);
        EXPECT_LE(b.min_trgt_dist, 13);
        // The cast drops any fraction, so 7 passes while 7.5 would be compared with 7 and fail.
        EXPECT_EQ(b.min_trgt_dist, float(int(b.min_trgt_dist)));
        EXPECT_GE(b.rot_speed, 0.2f);
        EXPECT_LE(b.rot_speed, 1.3f);
        // Moving on can show as another target name or as a switch of safe mode, so both are
        // compared with the values read at the start of this round.
        bool changed = NameOf(b.trgt) != before || b.safe_flight_mode != safe;
        // Checked in both directions: a five must move the bird on, and any other dice must leave
        // its target alone.
        EXPECT_EQ(changed, b.dice1 == 5) << i;
        skips += b.dice1 == 5;
        r.app->RunFrames(1);
    }
    EXPECT_GT(skips, 10);
    EXPECT_LT(skips, 60);
}

TEST(BirdAi, OnlyTheLatestWaypointWatchdogMovesTheBirdOn) {
    BirdRig r;
    r.Targets({3, 3}, 2);
    BirdAi& b = r.Bird("Bird", Vector3(0, 30, 0));
    r.Started(b);
    b.ChangeTarget();  // W0
    std::string g = "G" + std::to_string(b.actual_trgt_group.id);
    b.ChangeTarget();  // W1, watchdog A
    // Watchdog A starts at 0 s and B at 5 s. The next 7 s lead to 12 s, after A's end at 10 but
    // before B's at 15; the last 4 s lead to 16 s, after B's end.
    r.app->RunFor(5.0);
    b.ChangeTarget();  // W2 (the last), watchdog B
    ASSERT_EQ(NameOf(b.trgt), g + "W2");
    r.app->RunFor(7.0);  // A's 10 s are over: it must not act on B's waypoint
    EXPECT_EQ(NameOf(b.trgt), g + "W2");
    EXPECT_FALSE(b.safe_flight_mode);
    r.app->RunFor(4.0);  // B's 10 s: the bird is sent on (the group's end: a safe point)
    EXPECT_TRUE(b.safe_flight_mode);
}

TEST(BirdAi, ASafePointNotReachedInFifteenSecondsDrawsANewGroupOnce) {
    BirdRig r;
    r.Targets({1, 1, 1}, 3);
    BirdAi& b = r.Bird("Bird", Vector3(0, 30, 0));
    r.Started(b);
    b.ChangeTarget();  // the group's only waypoint
    b.ChangeTarget();  // its end: safe mode, the 15 s watchdog
    ASSERT_TRUE(r.app->RunUntilOrFail([&] { return NameOf(b.trgt).rfind("Safe", 0) == 0; }, 60, "the next draw"));
    int group = b.actual_trgt_group.id;
    // These 14 s stay inside the 15 s limit, and the 2 s after them cross it.
    r.app->RunFor(14.0);
    EXPECT_EQ(b.actual_trgt_group.id, group);
    r.app->RunFor(2.0);
    EXPECT_NE(b.actual_trgt_group.id, group) << "another group";
    int second = b.actual_trgt_group.id;
    // Longer than another full 15 s, so a watchdog that started itself again would show as a
    // further change of group.
    r.app->RunFor(20.0);
    EXPECT_EQ(b.actual_trgt_group.id, second) << "once";
}

TEST(BirdAi, FewerThanTwoGroupsOrNoSafePointNeverLoopsNorIndexesAnEmptyList) {
    struct Case { std::vector<int> groups; int safe; bool flies; } cases[] = {
        {{2}, 2, true}, {{}, 2, false}, {{2, 2}, 0, false},
    };
    for (auto& c : cases) {
        // Ten times the group count plus the safe points gives 12, 2 and 20, a different trace for
        // each case.
        SCOPED_TRACE(c.groups.size() * 10 + size_t(c.safe));
        BirdRig r;
        r.Targets(c.groups, c.safe);
        BirdAi& b = r.Bird("Bird", Vector3(0, 30, 0));
        r.app->RunFrames(5);
        EXPECT_EQ(bool(b.trgt.pos), c.flies);
        if (!c.flies) {
            EXPECT_TRUE(r.app->HasLog("has no waypoint group or no safe point"));
            continue;
        }
        // The three calls lead from the safe point to the first waypoint, to the second, and past
        // the end into safe mode.
        b.ChangeTarget();
        b.ChangeTarget();
        b.ChangeTarget();  // the end of the only group
        r.app->RunFrames(3);
        // No other id can be drawn here, so a draw repeated until the group differs would never
        // end.
        EXPECT_EQ(b.actual_trgt_group.id, 0) << "the only group is kept";
        EXPECT_TRUE(b.safe_flight_mode);
        EXPECT_EQ(NameOf(b.trgt).rfind("Safe", 0), 0u);
    }
}

TEST(BirdAi, GlidesAboveItsWaypointAndFlapsLevelOrBelow) {
    // With the waypoint at 30 m, the bird starts 30 m above it, level with it and 25 m below it.
    struct Case { float height; bool glide; } cases[] = {{60, true}, {30, false}, {5, false}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.height);
        BirdRig r;
        r.Targets({2, 2}, 1);
        BirdAi& b = r.Bird("Bird", Vector3(0, c.height, 0), 10);
        b.glide_speed = 6;
        r.Started(b);
        b.ChangeTarget();  // a waypoint at 30 m
        r.app->RunFrames(30);
        EXPECT_EQ(b.glideOn, c.glide);
        EXPECT_EQ(b.regOn, !c.glide);
        EXPECT_TRUE(b.GetComponent<Animation>()->IsPlaying(c.glide ? "glide" : "idle"));
        // The speed is eased rather than set, so after 30 frames it must have left 0 but still be
        // under its goal, which is glide_speed 6 when gliding and the 10 given to the rig when
        // flapping.
        EXPECT_GT(b.wanted_speed, 0);
        EXPECT_LT(b.wanted_speed, c.glide ? 6.0f : 10.0f) << "easing towards its speed";
    }
}

TEST(BirdAi, AGoalAtItsOwnPositionKeepsItsRotation) {
    BirdRig r;
    r.Targets({2, 2}, 1);
    BirdAi& b = r.Bird("Bird", Vector3(0, 30, 0));
    r.Started(b);
    // A heading other than 0, so that a rotation reset to identity would be noticed.
    b.GetTransform().SetEulerAngles(Vector3(0, 90, 0));
    b.emergency = true;
    // Goal minus position is then the zero vector, which has no direction; normalising it without
    // a check could put NaN into the rotation.
    b.emergency_target_pos = b.GetTransform().Position();
    b.min_trgt_dist = -1;  // not arrived: it steers towards its own position
    r.app->RunFrames(1);
    Vector3 e = b.GetTransform().EulerAngles();
    EXPECT_NEAR(e.y, 90, 1e-2);
    EXPECT_FALSE(std::isnan(e.x) || std::isnan(e.y) || std::isnan(e.z));
}

// A wall 6 m ahead (the bird looks along +z).
TEST(BirdAi, EvadesAWallSidewaysTowardsItsTargetOrClimbsOverIt) {
    struct Case { float wallWidth; float targetX; bool climbs; float side; } cases[] = {
        {40, 0, true, 0},       // all three rays blocked
        {2, 0, true, 0},        // the target straight ahead: climb
        {2, -200, false, -1},   // the target to the left (sensor 0's side): evade left
        {2, 200, false, 1},     // to the right: evade right
    };
    for (auto& c : cases) {
        // Target x plus wall width gives 40, 2, -198 and 202, so one number identifies the case.
        SCOPED_TRACE(c.targetX + c.wallWidth);
        BirdRig r;
        r.Targets({2, 2}, 1);
        BirdAi& b = r.Bird("Bird", Vector3(0, 30, 0));
        r.Started(b);
        // Replaces the target chosen at the start, so that the side to evade to depends on the
        // case alone.
        b.trgt.pos = &r.Point("Goal", Vector3(c.targetX, 30, 300));
        GameObject& wall = r.app->CreateObject("Wall");
        wall.GetTransform().SetPosition(Vector3(0, 30, 6));
        wall.GetTransform().SetLocalScale(Vector3(c.wallWidth, 40, 1));
        wall.AddComponent<BoxCollider>();
        {
            // Makes this app the current one for the direct call; the braces end that before the
            // results are read.
            App::Scope scope(*r.app);
            b.ObstacleCheck();
        }
        EXPECT_TRUE(b.emergency);
        EXPECT_EQ(b.climbing, c.climbs);
        Vector3 centre = b.reactive_brain.sensors[1].pos->Position();
        if (c.climbs) {
            EXPECT_NEAR(b.emergency_target_pos.y, centre.y + 10, 1e-3);
            // The level is 3 when the wide wall blocks every ray and 1 for the narrow wall, which
            // stands in front of the middle sensor only.
            EXPECT_EQ(b.emergency_level, c.wallWidth > 10 ? 3 : 1);
        } else {
            // Multiplying by side lets one comparison serve both directions: x at -5 with side -1
            // gives 5, while a turn to the wrong side gives a negative number.
            EXPECT_GT(b.emergency_target_pos.x * c.side, 3) << "towards the free side";
            EXPECT_GT(b.angle * c.side, 0) << "negative on sensor 0's side";
        }
    }
}

TEST(BirdAi, ClimbingOverAWallItKeepsItsAttitudeAndEasesToANinthOfItsSpeed) {
    BirdRig r;
    r.Targets({2, 2}, 1);
    BirdAi& b = r.Bird("Bird", Vector3(0, 30, 0), 9);
    b.reactive_brain.update_time = 0.2f;
    r.Started(b);
    b.trgt.pos = &r.Point("Goal", Vector3(0, 30, 300));
    GameObject& wall = r.app->CreateObject("Wall");
    wall.GetTransform().SetPosition(Vector3(0, 30, 8));
    // Six high and centred on 30, the wall reaches from 27 to 33, which is why the bird must end
    // above 33.
    wall.GetTransform().SetLocalScale(Vector3(60, 6, 1));
    wall.AddComponent<BoxCollider>();
    b.GetTransform().SetRotation(Quaternion::Identity());
    // Starts at full speed, so the easing towards 9 / 9 = 1 can be seen during the short climb
    // below.
    b.wanted_speed = 9;
    ASSERT_TRUE(r.app->RunUntilOrFail([&] { return b.climbing; }, 60, "the climb"));
    Quaternion attitude = b.GetTransform().Rotation();
    float y0 = b.GetTransform().Position().y;
    r.app->RunFor(0.7);  // within the emergency's second
    EXPECT_TRUE(b.climbing);
    // At 4 m/s the 0.7 s give a rise of 2.8 m, with 0.3 m allowed either way.
    EXPECT_NEAR(b.GetTransform().Position().y, y0 + 4 * 0.7f, 0.3f) << "at climb_speed";
    EXPECT_LT(Quaternion::Angle(attitude, b.GetTransform().Rotation()), 0.01f) << "its attitude kept";
    EXPECT_LT(b.wanted_speed, 6.0f) << "easing towards 1 m/s";
    ASSERT_TRUE(r.app->RunUntilOrFail([&] { return !b.climbing; }, 600, "the climb's end"));
    EXPECT_GT(b.GetTransform().Position().y, 33) << "above the wall, its centre ray free";
}

TEST(BirdAi, AHitOrATwelveMetreASecondCollisionKillsAndTheBirdFalls) {
    for (bool collision : {false, true}) {
        SCOPED_TRACE(collision);
        BirdRig r;
        r.Targets({2, 2}, 1);
        BirdAi& b = r.Bird("Bird", Vector3(0, 30, 0));
        r.Started(b);
        if (collision) {
            GameObject& stone = r.app->CreateObject("Stone");
            stone.GetTransform().SetPosition(Vector3(0, 30, -3));
            auto& rb = stone.AddComponent<Rigidbody>();
            rb.useGravity = false;
            rb.mass = 5;
            stone.AddComponent<SphereCollider>().radius = 0.2f;
            // The stone starts 3 m behind the bird and moves just faster than the 12 m/s that
            // kills; without gravity it stays level with its mark.
            rb.SetVelocity(Vector3(0, 0, 12.5f));
            ASSERT_TRUE(r.app->RunUntilOrFail([&] { return b.dead; }, 60, "the collision"));
        } else {
            // Life starts at 10, so a hit of 4 leaves 6 and the next hit of 6 brings it to exactly
            // 0, which already counts as dead.
            r.app->Find("Bird")->SendMessage("Hit", 4.0f);
            EXPECT_FALSE(b.dead);
            EXPECT_FLOAT_EQ(b.life, 6);
            r.app->Find("Bird")->SendMessage("Hit", 6.0f);
            EXPECT_TRUE(b.dead);
        }
        auto* body = b.GetComponent<Rigidbody>();
        // A kinematic body ignores gravity, so death has to clear that flag as well as switch
        // gravity on. Free fall from rest covers about 4.9 m in the second below, well over the 2
        // m asked for.
        EXPECT_FALSE(body->isKinematic);
        EXPECT_TRUE(body->useGravity);
        float y = b.GetTransform().Position().y;
        r.app->RunFor(1.0);
        EXPECT_LT(b.GetTransform().Position().y, y - 2) << "it falls";
    }
}

TEST(BirdAi, ItsAnimationRunsOnlyWhileItIsSeen) {
    BirdRig r;
    r.Targets({2, 2}, 1);
    BirdAi& b = r.Bird("Bird", Vector3(0, 30, 0));
    GameObject& mesh = r.app->CreateObject("Mesh", &b.GetTransform());
    auto& br = mesh.AddComponent<BirdRenderer>();
    br.birdController = &b;
    // Calling the callbacks directly means no camera has to see the mesh; they reach the bird's
    // Animation through birdController.
    br.OnBecameInvisible();
    EXPECT_FALSE(b.GetComponent<Animation>()->Enabled());
    br.OnBecameVisible();
    EXPECT_TRUE(b.GetComponent<Animation>()->Enabled());
}

TEST(BirdManager, FindsTheBirdsAndSwitchesThemOnForTheBirdCatcher) {
    BirdRig r;
    r.Targets({2, 2}, 1);
    BirdAi& a = r.Bird("A", Vector3(0, 30, 0));
    BirdAi& b = r.Bird("B", Vector3(5, 30, 0));
    a.bird_id = 7;
    b.bird_id = 9;
    auto& m = r.app->Spawn<BirdManager>("Birds");
    m.FindAll();
    ASSERT_EQ(m.bird_controllers.size(), 2u);
    // Both lists must use the same index for the same bird.
    EXPECT_EQ(m.birds[1].Get(), &m.bird_controllers[1]->GetGameObject());
    // A set makes the check independent of the order in which birds are found, and two different
    // ids reveal one bird listed twice.
    std::set<int> ids{m.bird_controllers[0]->bird_id, m.bird_controllers[1]->bird_id};
    EXPECT_EQ(ids, (std::set<int>{7, 9}));
    a.GetGameObject().SetActive(false);
    b.GetGameObject().SetActive(false);
    // ActivateBirds has to pass over an empty entry in the list.
    m.birds.push_back(nullptr);
    m.ActivateBirds();
    EXPECT_TRUE(a.GetGameObject().ActiveSelf());
    EXPECT_TRUE(b.GetGameObject().ActiveSelf());
}

}  // namespace
}  // namespace pw
