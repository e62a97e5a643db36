// The destructible targets, their groups, the airship and the spawn points, on the real loop,
// reporting to a recording stand-in for the combat modes (and, for the track set-up, to the plane
// combat mode itself).
#include <gtest/gtest.h>

#include "../combat/turret_rig.h"
#include "engine/physics/collider.h"
#include "engine/render/particle_system.h"
#include "game/combat/plane_combat_target_group.h"
#include "game/combat/spawn_general.h"
#include "game/combat/target_controller.h"
#include "game/combat/target_flipping.h"
#include "game/combat/target_obj.h"
#include "game/combat/target_obj_2.h"
#include "game/combat/zeppelin_controller.h"
#include "game/combat/zeppelin_path_node.h"
#include "game/modes/combat_mode_controller_plane.h"

namespace pw {
namespace {

// Builds targets from bare objects and components, hits them with a plain float amount or with a
// Damage record made by Record, and checks their state, their physics and what the recording mode
// was told. TargetsRig adds the recorder of the plane mode to TurretRig, and AirshipRig adds a
// path and an airship with a turret to that. Frames run before the first hit, because the
// components set up their starting state in them. The last test uses the real plane mode instead
// and checks how it numbers a whole track.
Damage Record(float amount) { return Damage(0, amount, {0, 0, -1}, {}); }

// The recorder is spawned in the constructor, so it is there before a test creates its first
// target. Its lists next, remaining and infos keep the reports in the order they came.
struct TargetsRig : TurretRig {
    PlaneModeRecorder* mode = nullptr;
    TargetsRig() : TurretRig(true) { mode = &app->Spawn<PlaneModeRecorder>("PlaneMode"); }
    GameObject& Child(const std::string& name, Transform* parent = nullptr) { return app->CreateObject(name, parent); }
};

// The hits are sent to the Collider child, which holds no damage itself: its Target_collider
// passes them to the controller on the root.
TEST(TargetController, TruncatesEachHitAndIsDestroyedOnlyAboveItsMaximum) {
    TargetsRig rig;
    GameObject& root = rig.Child("Target");
    GameObject& mesh = rig.Child("Mesh", &root.GetTransform());
    GameObject& wreck = rig.Child("Wreck", &root.GetTransform());
    wreck.AddComponent<BoxCollider>();
    GameObject& part = rig.Child("Part", &root.GetTransform());
    part.AddComponent<BoxCollider>();
    GameObject& col = rig.Child("Collider", &root.GetTransform());
    col.AddComponent<BoxCollider>();
    auto& tc = root.AddComponent<TargetController>();
    tc.max_damage = 100;
    tc.simple_mesh = &mesh;
    tc.destroyed_mesh = &wreck;
    tc.parts = {Ref<GameObject>(&part)};
    tc.time_to_add = 15;
    tc.score = 40;
    col.AddComponent<Target_collider>().targetController = &tc;
    // The wreck and the part are created active, and it is the start-up in these frames that hides
    // them.
    rig.app->RunFrames(2);
    EXPECT_FALSE(wreck.ActiveSelf());
    EXPECT_FALSE(part.ActiveSelf());
    // The sum runs 40, 80, 100, and 100 of 100 still stands. 0.9 adds 0, and the last 1 makes 101,
    // which destroys the target. Both kinds of hit add to the same sum.
    struct Step { bool record; float amount; int damage; bool destroyed; } steps[] = {
        {true, 40, 40, false}, {false, 40, 80, false}, {true, 20, 100, false},
        {false, 0.9f, 100, false},   // truncated to nothing
        {true, 1, 101, true},
    };
    for (auto s : steps) {
        SCOPED_TRACE(s.damage);
        if (s.record) SendHit(col, Record(s.amount));
        else SendHit(col, s.amount);
        EXPECT_EQ(tc.damage, s.damage);
        EXPECT_EQ(tc.destroyed, s.destroyed);
    }
    EXPECT_FALSE(mesh.ActiveSelf());
    EXPECT_TRUE(wreck.ActiveSelf());
    // The test leaves this flag alone, so it is the destruction that turned the wreck's collider
    // into a trigger.
    EXPECT_TRUE(wreck.GetComponent<Collider>()->isTrigger);
    EXPECT_TRUE(part.ActiveSelf());
    // The part was given a collider only, so its body comes from the destruction. It is taken away
    // again within the 5.2 s run below, while the part itself stays.
    EXPECT_NE(part.GetComponent<Rigidbody>(), nullptr);
    ASSERT_EQ(rig.mode->next.size(), 1u);
    EXPECT_FLOAT_EQ(rig.mode->next[0].tm, 15);
    EXPECT_EQ(rig.mode->next[0].sc, 40);
    SendHit(col, Record(50));
    EXPECT_EQ(rig.mode->next.size(), 1u) << "destroyed once";
    rig.app->RunFor(5.2);
    EXPECT_EQ(part.GetComponent<Rigidbody>(), nullptr) << "the parts settle where they lie";
    EXPECT_TRUE(part.ActiveSelf());
}

TEST(Target_obj_2, AnAmountHitSmokesFromThreeQuartersAndARecordHitDoesNot) {
    struct Case { bool record; bool smoke; } cases[] = {{false, true}, {true, false}};
    // Each case gets its own rig, so the damage of one does not carry over. Both hits take 25 off
    // a life of 100, and only the kind of hit decides about the smoke.
    for (auto c : cases) {
        SCOPED_TRACE(c.record);
        TargetsRig rig;
        GameObject& g = rig.Child("Obj");
        g.AddComponent<BoxCollider>();
        GameObject& smoke = rig.Child("Smoke", &g.GetTransform());
        auto& ps = smoke.AddComponent<ParticleSystem>();
        // Emission starts switched off, so a true reading later can only come from the hit.
        ps.emissionEnabled = false;
        auto& t = g.AddComponent<Target_obj_2>();
        t.smokeEffect = &ps;
        rig.app->RunFrames(1);
        if (c.record) SendHit(g, Record(25));
        else SendHit(g, 25.0f);
        rig.app->RunFrames(1);
        EXPECT_EQ(t.life, 75);
        EXPECT_EQ(ps.emissionEnabled, c.smoke);
    }
}

TEST(Target_obj_2, KilledByAnAmountItFallsReportsAndGoes) {
    TargetsRig rig;
    GameObject& g = rig.Child("Obj");
    g.GetTransform().SetPosition({0, 10, 0});
    g.AddComponent<BoxCollider>();
    auto& rb = g.AddComponent<Rigidbody>();
    // The body is held still until the killing hit, which has to clear isKinematic and set
    // useGravity for the fall.
    rb.isKinematic = true;
    rb.useGravity = false;
    auto& t = g.AddComponent<Target_obj_2>();
    t.dieTime = 1;
    t.score = 30;
    rig.app->RunFrames(1);
    SendHit(g, 150.0f);
    EXPECT_TRUE(t.dead);
    EXPECT_FALSE(rb.isKinematic);
    EXPECT_TRUE(rb.useGravity);
    ASSERT_EQ(rig.mode->next.size(), 1u);
    EXPECT_EQ(rig.mode->next[0].sc, 30);
    // The Ref turns false once the object is destroyed, which is what the wait at the end tests.
    // The plain references g, t and rb must not be used after that point.
    Ref<GameObject> ref = &g;
    // Half of dieTime is long enough to drop below the starting height of 10 and too short for the
    // removal.
    rig.app->RunFor(0.5);
    ASSERT_TRUE(ref);
    EXPECT_LT(g.GetTransform().Position().y, 10);
    ASSERT_TRUE(rig.app->RunUntilOrFail([&] { return !ref; }, 60, "its removal dieTime after"));
}

TEST(Target_obj_2, WithoutABodyItGetsOneToFallAndAGroupMemberReportsToItsGroup) {
    TargetsRig rig;
    GameObject& groupObj = rig.Child("Group");
    auto& group = groupObj.AddComponent<PlaneCombatTargetGroup>();
    // One slot for each member, 0 while it stands and 1 once it is destroyed. A member's id is its
    // index here.
    group.targets = {0, 0};
    GameObject& g = rig.Child("Obj", &groupObj.GetTransform());
    g.AddComponent<BoxCollider>();
    auto& t = g.AddComponent<Target_obj_2>();
    t.is_group_member = true;
    t.id = 1;
    rig.app->RunFrames(2);
    SendHit(g, 500.0f);
    ASSERT_NE(g.GetComponent<Rigidbody>(), nullptr);
    EXPECT_EQ(group.targets[1], 1);
    EXPECT_EQ(rig.mode->remaining, std::vector<int>{1});
    // With slot 0 still standing the group is not complete, and a member leaves the report to its
    // group, so the mode has been told of one target remaining and of no finished objective.
    EXPECT_TRUE(rig.mode->next.empty());
}

TEST(PlaneCombatTargetGroup, AnnouncesWhatIsLeftReportsOnceCompleteAndLogsAWrongId) {
    TargetsRig rig;
    auto& group = rig.app->Spawn<PlaneCombatTargetGroup>("Group");
    group.targets = {0, 0, 0};
    group.time_to_add = 20;
    group.score = 99.9f;
    group.simple_info_only = true;
    group.simple_info = "BRIDGE DOWN";
    rig.app->RunFrames(1);
    // This call goes by name and the following ones directly, and both must reach the same count:
    // id 0 leaves 2, id 2 leaves 1, and id 2 again announces 1 once more.
    group.GetGameObject().SendMessage("TargetDestroyed", 0);
    group.TargetDestroyed(2);
    group.TargetDestroyed(2);   // twice counts once
    EXPECT_EQ(rig.mode->remaining, (std::vector<int>{2, 1, 1}));
    EXPECT_TRUE(rig.mode->next.empty());
    group.TargetDestroyed(1);
    ASSERT_EQ(rig.mode->next.size(), 1u);
    EXPECT_FLOAT_EQ(rig.mode->next[0].tm, 20);
    EXPECT_EQ(rig.mode->next[0].sc, 99) << "the score handed on truncated";
    EXPECT_EQ(rig.mode->infos, std::vector<std::string>{"BRIDGE DOWN"});
    group.TargetDestroyed(0);
    group.TargetDestroyed(1);
    EXPECT_EQ(rig.mode->next.size(), 1u) << "a completed group reports once";
    // The completing call and the two after it announce nothing, so the three entries from before
    // are still the whole list.
    EXPECT_EQ(rig.mode->remaining.size(), 3u);
    // Three slots allow the ids 0 to 2, so 3 is the first wrong one. The count is taken just
    // before it, so that only the error of that call is measured.
    int errors = rig.app->ErrorCount();
    group.TargetDestroyed(3);
    EXPECT_EQ(rig.app->LogCount("PlaneCombatTargetGroup        >>>>>>> ERROR   destroyed a target with wrong id "), 1);
    EXPECT_EQ(rig.app->ErrorCount(), errors + 1);
}

TEST(Target_flipping, FlipsDownOnceAndEndsEvenForAnAngleGivenOutsideTheCircle) {
    // Angles outside the circle are brought into it: 370 - 360 = 10 and -30 + 360 = 330. A flip
    // that waited for a reading of 370 or -30 would never end.
    struct Case { float flipped; float expected; } cases[] = {{90, 90}, {370, 10}, {-30, 330}};
    for (auto c : cases) {
        SCOPED_TRACE(c.flipped);
        TurretRig rig;
        auto& mode = rig.app->Spawn<ModeRecorder>("Mode");
        GameObject& g = rig.app->CreateObject("Board");
        auto& t = g.AddComponent<Target_flipping>();
        t.resistance = 10;
        t.score = 5;
        t.flipped_rot = c.flipped;
        rig.app->RunFor(0.5);   // under a second of game clock: it turns over several frames
        SendHit(g, Record(9.9f));
        EXPECT_FALSE(t.dead) << "9.9 counts as 9";
        // 9 + 1 = 10 reaches the resistance exactly, and here that is enough, whereas a
        // TargetController has to be taken above its maximum.
        SendHit(g, Record(1));
        EXPECT_TRUE(t.dead);
        ASSERT_TRUE(rig.app->RunUntilOrFail([&] { return !t.Flipping(); }, 600, "the end of the flip"));
        // DeltaAngle gives the shortest way round, so readings on either side of the step from 360
        // to 0 compare correctly.
        EXPECT_NEAR(Mathf::DeltaAngle(g.GetTransform().LocalEulerAngles().z, c.expected), 0, 0.05f);
        EXPECT_EQ(mode.scores.size(), 1u);
        SendHit(g, Record(50));
        EXPECT_EQ(mode.scores.size(), 1u);
    }
}

TEST(Target_obj, IsKnockedAwayOnItsDeathAndAgainByLaterHits) {
    TurretRig rig;
    auto& mode = rig.app->Spawn<ModeRecorder>("Mode");
    GameObject& g = rig.app->CreateObject("Crate");
    g.AddComponent<BoxCollider>();
    auto& t = g.AddComponent<Target_obj>();
    t.resistance = 5;
    t.isImportant = true;
    rig.app->RunFrames(1);
    // A hit equal to the resistance of 5 already kills.
    SendHit(g, Record(5));
    ASSERT_TRUE(t.dead);
    auto* rb = g.GetComponent<Rigidbody>();
    ASSERT_NE(rb, nullptr);
    // The crate was created without a body, so both the Rigidbody and its mass of 0.2 come from
    // its death.
    EXPECT_FLOAT_EQ(rb->mass, 0.2f);
    rig.app->RunFrames(3);
    EXPECT_GT(rb->Velocity().Magnitude(), 0.1f);
    ASSERT_EQ(mode.scores.size(), 1u);
    // The isImportant flag set above is handed on with the score.
    EXPECT_TRUE(mode.scores[0].imp);
}

// An airship on a three-node path, its turret on board.
struct AirshipRig : TargetsRig {
    // These plain pointers refer to objects of the app. z and turret dangle once the airship is
    // removed, so a test that waits for the removal has to do so through a Ref.
    ZeppelinController* z = nullptr;
    TurretController* turret = nullptr;
    std::vector<GameObject*> nodes;
    AirshipRig() {
        // Gravity matters only for the fall of a dead airship; the living one is kinematic and
        // does not use it.
        app->GetSystem<PhysicsWorld>()->SetGravity({0, -9.81f, 0});
        GameObject& path = Child("Path");
        // Three corners of a 40 by 40 square at the ship's own height, which starts from the
        // fourth corner. The way back from node 2 to node 0 is the diagonal, about 56.6 long.
        Vector3 at[] = {{0, 50, 40}, {40, 50, 40}, {40, 50, 0}};
        for (int i = 0; i < 3; ++i) {
            GameObject& n = Child("Node" + std::to_string(i), &path.GetTransform());
            n.GetTransform().SetPosition(at[i]);
            auto& box = n.AddComponent<BoxCollider>();
            // The trigger reaches 6 to each side of the node, so a ship that turns only gradually
            // can enter it without meeting the exact centre.
            box.size = {12, 12, 12};
            box.isTrigger = true;
            n.AddComponent<ZeppelinPathNode>();
            nodes.push_back(&n);
        }
        GameObject& ship = Child("Airship");
        ship.GetTransform().SetPosition({0, 50, 0});
        ship.AddComponent<BoxCollider>().size = {4, 4, 10};
        auto& rb = ship.AddComponent<Rigidbody>();
        rb.isKinematic = true;
        rb.useGravity = false;
        z = &ship.AddComponent<ZeppelinController>();
        // The order in path_tr is the order of flight, and ActualMoveTargetId gives an index into
        // it.
        for (auto* n : nodes) z->path_tr.emplace_back(&n->GetTransform());
        z->vehicle_speed = 15;
        z->turn_speed = 3;
        z->max_health = z->health = 200;
        z->die_time = 3;
        z->score = 50.7f;
        // The turret hangs 5 below the ship's centre. It is a child, so that it travels along, and
        // is also listed in turrets, as it has to die with the ship.
        turret = &Turret({0, 45, 0});
        turret->GetTransform().SetParent(&ship.GetTransform());
        z->turrets = {Ref<TurretController>(turret)};
    }
};

TEST(ZeppelinController, LoopsItsPathOnTriggerEntriesCarryingItsTurrets) {
    AirshipRig rig;
    rig.app->RunFrames(1);
    EXPECT_TRUE(rig.nodes[0]->ActiveSelf());
    EXPECT_FALSE(rig.nodes[1]->ActiveSelf());
    // An id is added only when it differs from the last one, so the list holds the order of the
    // nodes and not one entry per frame.
    std::vector<int> visited{rig.z->ActualMoveTargetId()};
    Vector3 offset = rig.turret->GetTransform().Position() - rig.z->GetTransform().Position();
    // Five entries are enough to show the step from node 2 back to node 0. The limit of 3600
    // frames ends the loop if the ship never enters a node.
    for (int i = 0; i < 60 * 60 && visited.size() < 5; ++i) {
        rig.app->RunFrames(1);
        if (rig.z->ActualMoveTargetId() != visited.back()) visited.push_back(rig.z->ActualMoveTargetId());
    }
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 0, 1}));
    int shown = 0;
    for (auto* n : rig.nodes) shown += n->ActiveSelf() ? 1 : 0;
    EXPECT_EQ(shown, 1) << "only the node flown to is shown";
    Vector3 nowOffset = rig.turret->GetTransform().Position() - rig.z->GetTransform().Position();
    // Lengths are compared and not vectors, because the offset turns with the ship while its
    // length of 5 stays the same.
    EXPECT_NEAR(nowOffset.Magnitude(), offset.Magnitude(), 1e-3f) << "the turret rides along";
}

TEST(ZeppelinController, ANodeStraightAboveKeepsItsHeading) {
    AirshipRig rig;
    // The ship is at (0, 50, 0), so the direction to this node has no level part and gives no
    // heading to turn to. A rotation built from such a zero direction could become NaN, hence the
    // check that it is finite.
    rig.nodes[0]->GetTransform().SetPosition({0, 90, 0});
    rig.z->vehicle_speed = 0;   // it stays right below the node
    rig.app->RunFrames(1);
    Quaternion before = rig.z->GetTransform().Rotation();
    rig.app->RunFrames(10);
    EXPECT_TRUE(rig.z->GetTransform().Rotation().IsFinite());
    EXPECT_LT(Quaternion::Angle(before, rig.z->GetTransform().Rotation()), 1e-3f);
}

TEST(ZeppelinController, SmokesAtHalfHealthTakesNoRayShotsAndDiesOnItsTimeline) {
    AirshipRig rig;
    GameObject& smoke = rig.Child("Smoke", &rig.z->GetTransform());
    auto& ps = smoke.AddComponent<ParticleSystem>();
    ps.emissionEnabled = false;
    rig.z->smokeEffect = &ps;
    GameObject& ship = rig.z->GetGameObject();
    // The ship starts on the targets' layer so that its move to layer 0 on death can be seen.
    ship.SetLayer(kTargetsLayer);
    rig.app->RunFrames(2);
    SendHit(ship, Record(500));
    EXPECT_FLOAT_EQ(rig.z->health, 200) << "a record hit (a ray shot, a missile) does nothing";
    // 200 - 99 = 101 is still above half and makes no smoke. The next 1 brings it to exactly 100,
    // where the smoke starts, and the last 100 takes it to 0.
    SendHit(ship, 99.0f);
    EXPECT_FALSE(ps.emissionEnabled);
    SendHit(ship, 1.0f);
    EXPECT_TRUE(ps.emissionEnabled) << "at 100 of 200";
    SendHit(ship, 100.0f);
    rig.app->RunFrames(1);
    EXPECT_TRUE(rig.z->Dead());
    EXPECT_TRUE(rig.turret->dead);
    EXPECT_EQ(ship.Layer(), 0);
    EXPECT_TRUE(ship.GetComponent<Collider>()->isTrigger);
    EXPECT_TRUE(rig.mode->next.empty());
    // With the single frame above this stays just under 2 s after the death, and the further 0.2 s
    // passes that mark.
    rig.app->RunFor(1.9);
    EXPECT_TRUE(rig.mode->next.empty()) << "it reports 2 s after its death";
    rig.app->RunFor(0.2);
    ASSERT_EQ(rig.mode->next.size(), 1u);
    EXPECT_EQ(rig.mode->next[0].sc, 50);
    float y = ship.GetTransform().Position().y;
    rig.app->RunFor(1.0);
    EXPECT_LT(ship.GetTransform().Position().y, y - 1) << "it falls";
    EXPECT_TRUE(rig.turret->dead);
    // About 3.1 s have gone by since the killing hit, more than the die_time of 3, and the ship is
    // still there: the time to its removal is not counted from the hit itself.
    Ref<GameObject> ref = &ship;
    ASSERT_TRUE(rig.app->RunUntilOrFail([&] { return !ref; }, 60 * 3, "its removal die_time after"));
}

TEST(SpawnGeneral, CopiesItsTemplateWithPoseParentAndScaleAndGoes) {
    TargetsRig rig;
    GameObject& tpl = rig.Child("Balloon");
    tpl.AddComponent<ZeppelinController>();
    // The template is inactive, and Spawn still has to make a complete copy from it.
    tpl.SetActive(false);
    GameObject& parent = rig.Child("Track");
    parent.GetTransform().SetPosition({5, 0, 0});
    GameObject& path = rig.Child("Path");
    for (int i = 0; i < 3; ++i) rig.Child("N" + std::to_string(i), &path.GetTransform());
    GameObject& sp = rig.Child("Spawn", &parent.GetTransform());
    sp.GetTransform().SetLocalPosition({1, 2, 3});
    sp.GetTransform().SetLocalRotation(Quaternion::Euler(0, 90, 0));
    sp.GetTransform().SetLocalScale({2, 2, 2});
    // This kind of spawn point also fills the copy's path_tr from the children of pathRoot; the
    // template's own path is empty.
    auto& s = sp.AddComponent<SpawnBalloon>();
    s.prefab = &tpl;
    s.pathRoot = &path.GetTransform();
    GameObject* copy = s.Spawn();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetTransform().Parent(), &parent.GetTransform());
    // The parent's x of 5 and the local position (1, 2, 3) make (6, 2, 3) in the world.
    EXPECT_LT((copy->GetTransform().Position() - Vector3{6, 2, 3}).Magnitude(), 1e-4f);
    EXPECT_LT(Quaternion::Angle(copy->GetTransform().Rotation(), Quaternion::Euler(0, 90, 0)), 1e-2f);
    EXPECT_EQ(copy->GetTransform().LocalScale(), (Vector3{2, 2, 2}));
    auto* z = copy->GetComponent<ZeppelinController>();
    ASSERT_EQ(z->path_tr.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(z->path_tr[size_t(i)]->GetGameObject().name, "N" + std::to_string(i));
    // The spawn point removes itself after spawning, which is checked through a Ref after one more
    // frame.
    Ref<GameObject> spawn = &sp;
    rig.app->RunFrames(1);
    EXPECT_FALSE(spawn);
}

TEST(CombatModeController_plane, FiresTheSpawnPointsThenNumbersTheActiveTargetsInHierarchyOrder) {
    TurretRig rig;
    auto& mode = rig.app->Spawn<CombatModeController_plane>("PlaneMode");
    GameObject& tpl = rig.app->CreateObject("Ship");   // stands for a template: copies of it are active
    tpl.AddComponent<ZeppelinController>();
    GameObject& root = rig.app->CreateObject("Track");
    GameObject& a = rig.app->CreateObject("A", &root.GetTransform());
    auto& ta = a.AddComponent<TargetController>();
    GameObject& hidden = rig.app->CreateObject("Hidden", &root.GetTransform());
    auto& tb = hidden.AddComponent<TargetController>();
    hidden.SetActive(false);
    GameObject& sp = rig.app->CreateObject("Spawn", &root.GetTransform());
    sp.AddComponent<SpawnGeneral>().prefab = &tpl;
    sp.SetActive(false);   // inactive spawn points fire too
    GameObject& c = rig.app->CreateObject("C", &root.GetTransform());
    auto& tc = c.AddComponent<TargetController>();
    // The whole track is inactive when it is handed over, so SetupTrack has to show it, fire the
    // spawn point and only then number the targets. Numbering first would miss the airship.
    root.SetActive(false);
    mode.SetupTrack(root);
    // A, Hidden, C and the copy make four. The object Ship is active too, but it lies outside the
    // track and is not counted.
    ASSERT_EQ(mode.Targets().size(), 4u);
    EXPECT_EQ(ta.id, 0);
    EXPECT_EQ(tb.id, 1) << "the track's children are shown first";
    EXPECT_EQ(tc.id, 2);
    auto* spawned = dynamic_cast<ZeppelinController*>(mode.Targets()[3].Get());
    ASSERT_NE(spawned, nullptr) << "the spawned airship comes last, under the spawn point's parent";
    // An airship carries its number in group_id, a TargetController in id.
    EXPECT_EQ(spawned->group_id, 3);
    EXPECT_EQ(mode.targets_count, 4);
}

}  // namespace
}  // namespace pw
