/*
 * Drives PlaneSmoother, the drawn plane that glides after a separate physics body, at three
 * levels: loaded from template text, in a small rig built in code, and in a flight on the shipped
 * Airfield. In the rig tests data runs one way: a test writes inputs to an inactive
 * PlaneController or moves the body, runs frames, then reads transforms, shadows, spray or the
 * multiplayer record. Events enter by SendMessage or direct calls, and SentLog keeps what was sent
 * to the peer. The rig's constructor runs a frame before any test body, because the surfaces' rest
 * rotations are taken then.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "airfield_run.h"
#include "engine/content/content_loader.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"
#include "flight_rig.h"
#include "game/cameras/camera_follow.h"

namespace pw {
namespace {

TEST(PlaneSmoother, HoldsThePlanePartsRecordFromTheTemplate) {
    TestApp app;
    auto* loader = dynamic_cast<ContentLoader*>(app.GetSceneSource());
    ASSERT_NE(loader, nullptr);
    // References are written as paths from the template's root, such as Body/Prop. A path may
    // stand for an object, a transform or a component on it, according to the type of the field
    // that receives it.
    const char* text = R"({"name": "Parts", "children": [
      {"name": "Body", "components": [{"type": "PlaneController"}],
       "children": [{"name": "Prop"}, {"name": "AileronL"}, {"name": "AileronR"}]},
      {"name": "Visual", "components": [{"type": "PlaneSmoother", "fields": {"plane": {
        "planeController": "Body", "propellers": ["Body/Prop"], "ailerons": ["Body/AileronL", "Body/AileronR"],
        "breackable_parts": ["Body/Prop"], "broken_parts": [0],
        "start_rot_aileron": [[0, 0, 0, 1], [0, 0, 0, 1]], "aileronMultiplier": 1.5, "doubleRudderInverter": true}}}]}]})";
    // Errors are counted from here, so anything logged while the app started is not blamed on the
    // template.
    int before = app.ErrorCount();
    GameObject* t = loader->LoadTemplateText(app, text, "Vehicles/Parts.json");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(app.ErrorCount(), before);
    auto* smoother = t->GetTransform().Find("Visual")->GetGameObject().GetComponent<PlaneSmoother>();
    ASSERT_NE(smoother, nullptr);
    const PlaneParts& parts = smoother->plane;
    EXPECT_EQ(parts.planeController.Get(), t->GetTransform().Find("Body")->GetGameObject().GetComponent<PlaneController>());
    ASSERT_EQ(parts.ailerons.size(), 2u);
    EXPECT_TRUE(parts.ailerons[1]);
    EXPECT_EQ(parts.propellers.size(), 1u);
    EXPECT_EQ(parts.breackable_parts.size(), 1u);
    EXPECT_EQ(parts.start_rot_aileron.size(), 2u);
    EXPECT_FLOAT_EQ(parts.aileronMultiplier, 1.5f);
    // The text does not mention elevator_mult, so this is the record's own default surviving a
    // partly filled record.
    EXPECT_FLOAT_EQ(parts.elevator_mult, 1.0f);
    EXPECT_TRUE(parts.doubleRudderInverter);
}

// Both shipped planes carry a whole visual body: every reference resolves.
TEST(PlaneSmoother, TheShippedPlanesCarryTheirWholeVisualBody) {
    // A new app for each plane keeps the error count and the loaded templates of one from
    // affecting the other.
    for (const char* name : {"Cub", "Trainer"}) {
        SCOPED_TRACE(name);
        TestApp app;
        auto* loader = dynamic_cast<ContentLoader*>(app.GetSceneSource());
        ASSERT_NE(loader, nullptr);
        std::string text;
        ASSERT_TRUE(ReadTextFile(ContentDir() + "/Resources/Vehicles/" + name + ".json", text));
        int before = app.ErrorCount();
        GameObject* t = loader->LoadTemplateText(app, text, std::string("Vehicles/") + name + ".json");
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(app.ErrorCount(), before);
        auto* s = t->GetTransform().Find("Visual")->GetGameObject().GetComponent<PlaneSmoother>();
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(s->realThing);
        EXPECT_TRUE(s->plane.planeController);
        // The exact count matters as well as the references: an unresolved path still leaves an
        // entry in the list, and a missing entry would leave no null to find.
        auto all = [](const auto& refs, size_t n) {
            if (refs.size() != n) return false;
            for (const auto& r : refs)
                if (!r) return false;
            return true;
        };
        EXPECT_TRUE(all(s->plane.propellers, 1));
        EXPECT_TRUE(all(s->plane.ailerons, 2));
        EXPECT_TRUE(all(s->plane.elevator, 1));
        EXPECT_TRUE(all(s->plane.rudder, 1));
        EXPECT_TRUE(all(s->plane.breackable_parts, 4)) << "one per part of the damage model";
        EXPECT_TRUE(all(s->trail_renderers, 2));
        EXPECT_TRUE(all(s->on_water_particles, 2));
        EXPECT_TRUE(s->shadowTop && s->shadowDown && s->inside_target);
        EXPECT_EQ(s->camera_infos.size(), 2u) << "the regular preset and the weapons' one";
        ASSERT_TRUE(s->smoke_damage_effect);
        EXPECT_NE(s->smoke_damage_effect->GetComponent<JetEngineController>(), nullptr);
        for (auto& trail : s->trail_renderers) EXPECT_FALSE(trail->IsEnabled()) << "trails start off";
    }
}

// A stand-in for the match controller: what the visual body sent.
class SentLog final : public Behaviour, public IPlaneNetwork {
public:
    // Kept in order of sending, so comparing the whole list also shows that nothing else was sent.
    std::vector<std::string> sent;
    void SendReliableData(const std::string& str) override { sent.push_back(str); }
    int Count(const std::string& s) const { return int(std::count(sent.begin(), sent.end(), s)); }
};

// A visual body with every kind of part, over a ground box, on the real loop. The plane
// controller it reads sits on an inactive object: the test writes its control values.
struct VisualRig {
    // The raw pointers below refer to objects living in this app, so they must not be used after
    // the rig is gone.
    TestApp app;
    TestFlightScene* scene = nullptr;
    Transform* body = nullptr;
    Rigidbody* rb = nullptr;
    PlaneController* pc = nullptr;
    PlaneSmoother* s = nullptr;
    Transform *prop = nullptr, *aileronL = nullptr, *aileronR = nullptr, *elevator = nullptr;
    Transform *rudder0 = nullptr, *rudder1 = nullptr;
    GameObject *wing = nullptr, *top = nullptr, *down = nullptr;
    ParticleSystem* spray = nullptr;
    TrailRenderer* trail = nullptr;

    // Builds the scene, ground, controls, physics body and visual body in that order, then links
    // them through the smoother's fields. The three flags have to be arguments because they are
    // set before the first frame runs.
    explicit VisualRig(bool drone = false, bool canLandOnWater = false, bool doubleRudderInverter = false) {
        scene = &app.CreateObject("SceneController").AddComponent<TestFlightScene>();
        // Held back so that a test can try what is refused before the start; Start1() opens it.
        scene->start1 = false;
        GameObject& ground = app.CreateObject("Ground");
        // A box 1 m high centred at -0.5 puts the ground's surface at y = 0, so a body's y is its
        // height above the ground.
        ground.GetTransform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<BoxCollider>().size = {200, 1, 200};

        GameObject& controls = app.CreateObject("Controls");
        // Switched off before the component is added, so the controller does not run and overwrite
        // the inputs a test has written.
        controls.SetActive(false);
        pc = &controls.AddComponent<PlaneController>();
        pc->isDrone = drone;
        pc->canLandOnWater = canLandOnWater;

        GameObject& b = app.CreateObject("Body");
        b.GetTransform().SetPosition({0, 2, 0});
        body = &b.GetTransform();
        rb = &b.AddComponent<Rigidbody>();
        rb->useGravity = false;
        // Kinematic and without gravity, the body stays where a test puts it, and any movement of
        // the visual body comes from the smoother.
        rb->isKinematic = true;

        GameObject& v = app.CreateObject("Visual");
        auto child = [&](const char* name, Transform& parent, Vector3 pos = {}) {
            GameObject& g = app.CreateObject(name, &parent);
            g.GetTransform().SetLocalPosition(pos);
            return &g.GetTransform();
        };
        Transform& vt = v.GetTransform();
        prop = child("Prop", vt, {0, 0, 0.5f});
        // The ailerons and the trail hang below the wing, so they go along when the wing breaks
        // off.
        wing = &child("Wing", vt)->GetGameObject();
        aileronL = child("AileronL", wing->GetTransform(), {-0.4f, 0, 0});
        aileronR = child("AileronR", wing->GetTransform(), {0.4f, 0, 0});
        elevator = child("Elevator", vt, {0, 0, -0.5f});
        rudder0 = child("Rudder0", vt, {-0.1f, 0.1f, -0.5f});
        rudder1 = child("Rudder1", vt, {0.1f, 0.1f, -0.5f});
        // Turned before the first frame, since that is when the smoother records the rest
        // rotation. The right aileron stays at identity, so the two sides need different results.
        aileronL->SetLocalRotation(Quaternion::Euler(0, 0, 5));  // a rest rotation to keep
        top = &child("ShadowTop", vt)->GetGameObject();
        down = &child("ShadowDown", vt)->GetGameObject();
        spray = &child("Spray", vt)->GetGameObject().AddComponent<ParticleSystem>();
        spray->playOnAwake = false;
        spray->emissionEnabled = false;
        trail = &child("Trail", *aileronL)->GetGameObject().AddComponent<TrailRenderer>();

        s = &v.AddComponent<PlaneSmoother>();
        s->realThing = body;
        s->plane.planeController = pc;
        s->plane.propellers = {prop};
        s->plane.ailerons = {aileronL, aileronR};
        s->plane.elevator = {elevator};
        s->plane.rudder = {rudder0, rudder1};
        s->plane.breackable_parts = {wing};
        s->plane.doubleRudderInverter = doubleRudderInverter;
        s->shadowTop = top;
        s->shadowDown = down;
        s->shadow_raycast_mask = LayerMask::All();
        s->on_water_particles = {spray};
        s->trail_renderers = {trail};
        // Runs the smoother's start with its fields already filled: it moves onto the body and
        // fills lists such as start_rot_elevator, which a later test indexes without having set
        // them.
        app.RunFrames(1);
    }

    // Two frames pass after the flag opens, enough for a wrongly queued request to show itself.
    void Start1() {
        scene->start1 = true;
        app.RunFrames(2);
    }
    // Puts both bodies at a pose at once (the visual body snaps).
    void Pose(Vector3 p, Quaternion q) {
        body->SetPositionAndRotation(p, q);
        // Without the snap the visual body would glide to the new pose over many frames, and a
        // test would read a bank somewhere in between.
        s->ForceSet();
    }
    MultiplayerObjectData record;  // the match controller's copy of this aircraft
    // Makes the game a two-player one. The smoother goes on writing into this rig's record, and
    // the player number becomes part of each message, as in DestroyPart#2#0.
    SentLog& Network(int player = 2) {
        SentLog& net = app.CreateObject("Match").AddComponent<SentLog>();
        s->SetupMultiplayer(record, player, &net);
        return net;
    }
};

TEST(PlaneSmoother, FollowsThePositionAlongAGreatCircleAndTheRotationBySlerp) {
    VisualRig rig;
    Transform& v = rig.s->GetTransform();
    EXPECT_LT(Vector3::Distance(v.Position(), rig.body->Position()), 1e-4f) << "put on the physics body at start";
    // Two points at radius 100 and a right angle apart make arc and chord easy to tell apart: a
    // tenth of the way along, the chord point (90, 0, 10) is 90.6 from the origin, the arc point
    // still 100.
    Vector3 from{100, 0, 0}, to{0, 0, 100};
    v.SetPositionAndRotation(from, Quaternion::Identity());
    rig.body->SetPositionAndRotation(to, Quaternion::Euler(0, 90, 0));
    rig.app.RunFrames(1);
    // Read after the frame, so deltaTime is the step the smoother has just used.
    float k = rig.app.GetTime().deltaTime * rig.s->damping;
    Vector3 p = v.Position();
    EXPECT_LT(Vector3::Distance(p, Vector3::Slerp(from, to, k)), 1e-3f);
    EXPECT_NEAR(p.Magnitude(), 100, 0.01f) << "on the arc, not the chord";
    EXPECT_GT(Vector3::Distance(p, Vector3::Lerp(from, to, k)), 1.0f);
    float turned = Quaternion::Angle(Quaternion::Identity(), v.Rotation());
    // The rotation's share of the way is deltaTime * rotationDamping * 2, twice what the
    // position's rule would give for the same rate.
    EXPECT_NEAR(turned, 90 * rig.app.GetTime().deltaTime * rig.s->rotationDamping * 2, 0.1f);
}

TEST(PlaneSmoother, ControlSurfacesDeflectFromTheirRestRotations) {
    for (bool inverter : {false, true}) {
        SCOPED_TRACE(inverter ? "double rudder inverter" : "rudders together");
        VisualRig rig(false, false, inverter);
        Quaternion restL = Quaternion::Euler(0, 0, 5);
        // Half pitch gives 25 degrees about x, full roll 50 degrees with opposite signs on the two
        // sides, and full turn -30 degrees about y.
        rig.pc->graphicalPitchInput = 0.5f;
        rig.pc->rollInput = 1;
        rig.pc->turnInput = 1;
        rig.app.RunFrames(1);
        EXPECT_LT(Quaternion::Angle(rig.elevator->LocalRotation(), Quaternion::Euler(25, 0, 0)), 0.01f);
        // The rest rotation comes first in the product, so the surface turns about its own tilted
        // hinge. The other order would turn it about the parent's x axis.
        EXPECT_LT(Quaternion::Angle(rig.aileronL->LocalRotation(), restL * Quaternion::Euler(50, 0, 0)), 0.01f);
        EXPECT_LT(Quaternion::Angle(rig.aileronR->LocalRotation(), Quaternion::Euler(-50, 0, 0)), 0.01f);
        EXPECT_LT(Quaternion::Angle(rig.rudder0->LocalRotation(), Quaternion::Euler(0, -30, 0)), 0.01f);
        // The inverter flips the second rudder and leaves the first alone.
        EXPECT_LT(Quaternion::Angle(rig.rudder1->LocalRotation(), Quaternion::Euler(0, inverter ? 30.0f : -30.0f, 0)), 0.01f);
        // Centred inputs must give the exact rest rotation again, which fails if deflections are
        // added to the current rotation frame after frame.
        rig.pc->graphicalPitchInput = rig.pc->rollInput = rig.pc->turnInput = 0;
        rig.app.RunFrames(1);
        EXPECT_LT(Quaternion::Angle(rig.aileronL->LocalRotation(), restL), 0.01f) << "back at rest";
    }
}

TEST(PlaneSmoother, AHeldControlTurnsItsSurfaceBackWhenSomethingElseTurnedItOrItsRestChanged) {
    VisualRig rig;
    rig.pc->graphicalPitchInput = 0.5f;
    rig.pc->turnInput = 1;
    // The second frame has the same inputs as the first, so the surfaces are already settled when
    // something else turns them.
    rig.app.RunFrames(2);
    Quaternion up = Quaternion::Euler(25, 0, 0);
    ASSERT_LT(Quaternion::Angle(rig.elevator->LocalRotation(), up), 0.01f);
    rig.elevator->SetLocalRotation(Quaternion::Euler(0, 40, 0));
    rig.rudder0->SetLocalRotation(Quaternion::Identity());
    rig.app.RunFrames(1);
    EXPECT_LT(Quaternion::Angle(rig.elevator->LocalRotation(), up), 0.01f) << "turned by something else, set again";
    EXPECT_LT(Quaternion::Angle(rig.rudder0->LocalRotation(), Quaternion::Euler(0, -30, 0)), 0.01f);
    Quaternion rest = Quaternion::Euler(0, 0, 10);
    // The input is unchanged here, so a smoother that only reacted to new inputs would miss the
    // new rest rotation.
    rig.s->plane.start_rot_elevator[0] = rest;
    rig.app.RunFrames(1);
    EXPECT_LT(Quaternion::Angle(rig.elevator->LocalRotation(), rest * up), 0.01f) << "a new rest rotation";
}

// Degrees turned in a quarter second: planes about z (idling at 360 a second), drones about y.
TEST(PlaneSmoother, PropellersSpinWithThrustAndIdleAt360DegreesASecond) {
    // A plane turns at 360 + 720 * thrust degrees a second: thrust 0.25 gives 540, or 135 in a
    // quarter second. A drone adds 7200 * throttle instead: 0.01 gives 432, or 108.
    struct Case { bool drone; float thrust, throttle, degrees; Vector3 axis; } cases[] = {
        {false, 0, 0, 90, {0, 0, 1}},
        {false, 0.25f, 0, 135, {0, 0, 1}},
        {true, 0, 0, 90, {0, 1, 0}},
        {true, 0, 0.01f, 108, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.drone ? "drone" : "plane") + " thrust " + std::to_string(c.thrust));
        VisualRig rig(c.drone);
        rig.pc->thrustInput = c.thrust;
        rig.pc->throttle = c.throttle;
        // The propeller has already idled during the rig's first frame, so the turn is measured
        // from here and not from identity.
        Quaternion before = rig.prop->LocalRotation();
        // The angle between two rotations never reads above 180, so the run is short enough to
        // keep the largest case, 135, below that.
        rig.app.RunFrames(15);  // 1/60 s each
        Quaternion turn = Quaternion::Inverse(before) * rig.prop->LocalRotation();
        EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), turn), c.degrees, 0.5f);
        Vector3 axis{turn.x, turn.y, turn.z};
        // The absolute value accepts either direction of spin; the axis is what is tested.
        EXPECT_NEAR(std::abs(Vector3::Dot(axis.Normalized(), c.axis)), 1, 1e-3f);
    }
}

TEST(PlaneSmoother, ShowsTheUpperOrLowerShadowByBankAndNoneWithoutGroundNear) {
    // The lower shadow takes over beyond 120 degrees of bank to either side. A bank of -130 is the
    // same pose as 230, so the rule has to hold on both sides of 180.
    struct Case { const char* what; float height, bank; bool top, down; } cases[] = {
        {"upright over the ground", 2, 0, true, false},
        {"banked 110 degrees", 2, 110, true, false},
        {"inverted past 120", 2, 130, false, true},
        {"inverted the other way", 2, -130, false, true},
        {"upright 30 m up", 30, 0, false, false},
        {"inverted 30 m up", 30, 180, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VisualRig rig;
        rig.Pose({0, c.height, 0}, Quaternion::Euler(0, 0, c.bank));
        // The ground is not tested on each frame, so a single frame could still show the shadow
        // from the earlier pose.
        rig.app.RunFor(0.5);  // past a ground test
        EXPECT_EQ(rig.top->ActiveSelf(), c.top);
        EXPECT_EQ(rig.down->ActiveSelf(), c.down);
    }
}

TEST(PlaneSmoother, SprayOnWaterScalesWithSpeedAboveThreeMetresASecond) {
    // Above the threshold the rates are 24 and 28 times the whole speed, not the excess: 4 m/s
    // gives 96 to 112. At exactly 3 they are still zero.
    struct Case { float speed, min, max; } cases[] = {{2, 0, 0}, {3, 0, 0}, {4, 96, 112}, {10, 240, 280}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        VisualRig rig(false, true);
        // A kinematic body is not moved by its velocity, so it is released before the speed is
        // set.
        rig.rb->isKinematic = false;
        rig.rb->SetVelocity({0, 0, c.speed});
        rig.s->prev_water = false;
        rig.s->watered = true;
        rig.app.RunFrames(1);
        // Holds for the slow cases too: the spray is switched on at 2 m/s, but at a rate of zero.
        EXPECT_TRUE(rig.spray->IsEmitting());
        EXPECT_NEAR(rig.spray->rateOverTime.constantMin, c.min, 0.01f);
        EXPECT_NEAR(rig.spray->rateOverTime.constantMax, c.max, 0.01f);
    }
    VisualRig dry(false, false);
    dry.s->watered = true;
    dry.app.RunFrames(1);
    EXPECT_FALSE(dry.spray->IsEmitting()) << "a plane that cannot land on water makes no spray";
}

TEST(PlaneSmoother, TrailsStartSlowAndStop) {
    VisualRig rig;
    // Off first, so that the check below proves StartTrail() turned it on.
    rig.trail->SetEnabled(false);
    rig.s->StartTrail();
    EXPECT_TRUE(rig.s->trailOn);
    EXPECT_TRUE(rig.trail->IsEnabled());
    EXPECT_FLOAT_EQ(rig.trail->time, 0.8f);
    rig.s->SlowTrail();
    EXPECT_FALSE(rig.s->trailOn);
    // SlowTrail() clears the flag but leaves the renderer on with a 0.1 s tail, so the trail
    // shrinks away; StopTrail() is what hides it.
    EXPECT_TRUE(rig.trail->IsEnabled());
    EXPECT_FLOAT_EQ(rig.trail->time, 0.1f);
    rig.s->StopTrail();
    EXPECT_FALSE(rig.trail->IsEnabled());
}

TEST(PlaneSmoother, APartBreaksOffOnlyAfterStart1AndOnce) {
    VisualRig rig;
    SentLog& net = rig.Network(2);
    rig.wing->SendMessage("DestroyPart", 0);  // not the visual body: nothing
    rig.s->GetGameObject().SendMessage("DestroyPart", 0);
    EXPECT_EQ(rig.wing->GetComponent<Rigidbody>(), nullptr) << "before start1: ignored";
    rig.Start1();
    EXPECT_EQ(rig.wing->GetComponent<Rigidbody>(), nullptr) << "and not queued";
    // The list holds one part, so 5 and -1 are outside it at either end and must be ignored
    // without touching the part at 0.
    rig.s->GetGameObject().SendMessage("DestroyPart", 5);  // no such part
    rig.s->GetGameObject().SendMessage("DestroyPart", -1);
    rig.s->GetGameObject().SendMessage("DestroyPart", 0);
    rig.s->GetGameObject().SendMessage("DestroyPart", 0);
    ASSERT_NE(rig.wing->GetComponent<Rigidbody>(), nullptr);
    // A second break would add another collider, so one box shows that the repeat did nothing.
    EXPECT_EQ(rig.wing->GetComponents<BoxCollider>().size(), 1u) << "broken once";
    EXPECT_EQ(rig.wing->GetTransform().Parent(), rig.s->GetTransform().Parent()) << "off the visual body";
    // One message for five requests to the visual body: those refused or repeated are not passed
    // to the peer either.
    EXPECT_EQ(net.sent, std::vector<std::string>{"DestroyPart#2#0"});
    float y = rig.wing->GetTransform().Position().y;
    rig.app.RunFor(0.5);
    // Half a second of free fall is about 1.2 m. From a height of 2 m the wing is still above the
    // ground, so 0.3 m leaves a wide margin.
    EXPECT_LT(rig.wing->GetTransform().Position().y, y - 0.3f) << "it falls free";
}

TEST(PlaneSmoother, ThePlaneExplodesOnceAndTellsThePeerOnce) {
    VisualRig rig;
    SentLog& net = rig.Network(1);
    // start1 is still false in this rig: unlike the loss of a part, the explosion does not wait
    // for it.
    rig.s->GetGameObject().SendMessage("DestroyPlane");
    rig.s->GetGameObject().SendMessage("DestroyPlane");
    EXPECT_TRUE(rig.s->destroyed);
    EXPECT_EQ(net.sent, std::vector<std::string>{"DestroyPlane#1"});
}

TEST(PlaneSmoother, SmokeComesOnceALifeAndAgainAfterItWasTurnedOff) {
    VisualRig rig;
    SentLog& net = rig.Network(3);
    auto* smoke = rig.app.GetResources().Load<GameObject>("Effects/DamageSmoke");
    ASSERT_NE(smoke, nullptr) << "the shipped smoke";
    rig.s->smoke_damage_effect = smoke;
    // The second pass shows that turning the smoke off makes the smoother ready to start and
    // report it again.
    for (int life = 0; life < 2; ++life) {
        SCOPED_TRACE(life);
        rig.s->HandleSmokeDamage();
        rig.s->HandleSmokeDamage();
        ASSERT_TRUE(rig.s->smoke_damage_effect_obj);
        EXPECT_EQ(rig.s->smoke_damage_effect_obj->GetTransform().Parent(), &rig.s->GetTransform());
        ASSERT_TRUE(rig.s->smoke_damage_effect_controller);
        ParticleSystem* ps = rig.s->smoke_damage_effect_controller->smokeEmitter.Get();
        ASSERT_NE(ps, nullptr);
        EXPECT_TRUE(ps->IsEmitting());
        // Two calls in each life add one message: the count is 1 after the first life and 2 after
        // the second.
        EXPECT_EQ(net.Count("SmokeDamage#3"), life + 1);
        rig.s->TurnSmokeDamage();
        EXPECT_FALSE(rig.s->smoke_damage_on);
        // Both the flag and the object reference are cleared; the next life needs a new object
        // under the visual body.
        EXPECT_FALSE(rig.s->smoke_damage_effect_obj);
    }
    VisualRig plain;
    plain.s->HandleSmokeDamage();
    EXPECT_FALSE(plain.s->smoke_damage_on) << "no smoke template: nothing";
}

TEST(PlaneSmoother, WritesTheStateRecordEachFrameOfATwoPlayerGame) {
    VisualRig rig;
    rig.Network(1);
    rig.pc->thrustInput = 0.5f;
    rig.pc->rollInput = -0.25f;
    rig.body->SetPosition({3, 4, 5});
    rig.app.RunFrames(1);
    // The record holds the visual body's position after this frame's glide, not the (3, 4, 5) of
    // the physics body it is still moving towards.
    EXPECT_EQ(rig.record.position, rig.s->GetTransform().Position());
    EXPECT_FLOAT_EQ(rig.record.thrustInput, 0.5f);
    EXPECT_FLOAT_EQ(rig.record.rollInput, -0.25f);
    EXPECT_TRUE(rig.s->isMultiplayerGame);
}

TEST(PlaneSmoother, ShakeRaisesTheSmoothingRatesAndShakeOffRestoresThem) {
    VisualRig rig;
    // Read from the component, so the test holds for whatever rates it is given.
    float d = rig.s->damping, r = rig.s->rotationDamping;
    rig.s->GetGameObject().SendMessage("Shake");
    EXPECT_FLOAT_EQ(rig.s->damping, d * 3);
    EXPECT_FLOAT_EQ(rig.s->rotationDamping, r * 10);
    rig.s->GetGameObject().SendMessage("ShakeOff");
    EXPECT_FLOAT_EQ(rig.s->damping, d);
    EXPECT_FLOAT_EQ(rig.s->rotationDamping, r);
}

// On the shipped Airfield: the Cub's visual body sits on its physics body, hands the camera its
// preset, shows its upper shadow on the runway, and flies along with trails after take-off.
TEST(PlaneSmoother, OnTheAirfieldTheCubsVisualBodyFliesWithItsPhysicsBody) {
    AirfieldRun run;
    // A fatal failure inside Start() returns only from Start(); this stops the test before it uses
    // pointers that were not filled.
    ASSERT_NO_FATAL_FAILURE(run.Start());
    ASSERT_TRUE(run.plane->planeSmoother);
    PlaneSmoother& s = *run.plane->planeSmoother;
    EXPECT_TRUE(s.started);
    EXPECT_EQ(run.sc->smoothedTarget.Get(), &s.GetTransform());
    auto* follow = run.app->FindObjectOfType<CameraFollow>();
    ASSERT_NE(follow, nullptr);
    ASSERT_FALSE(s.camera_infos.empty());
    // The camera takes preset 0 without being asked, by the time the run has started.
    EXPECT_FLOAT_EQ(follow->reg_distance, s.camera_infos[0].distance);
    EXPECT_FLOAT_EQ(follow->reg_height, s.camera_infos[0].height);
    EXPECT_TRUE(s.shadowTop->ActiveSelf()) << "parked over the runway";
    EXPECT_FALSE(s.shadowDown->ActiveSelf());
    Transform& prop = *s.plane.propellers[0];
    Quaternion before = prop.LocalRotation();
    run.app->RunFrames(5);
    // At the idle rate five frames of 1/60 s turn it 30 degrees, well over the limit.
    EXPECT_GT(Quaternion::Angle(before, prop.LocalRotation()), 10.0f) << "the propeller idles";

    TakesOff(run);
    // One above the minimum, so that small changes in speed around the threshold do not switch the
    // trails while they are checked.
    ASSERT_TRUE(run.app->RunUntilOrFail([&] { return run.plane->actual_speed > run.plane->trail_MinSpeed + 1; }, 60 * 30,
                                        "trail speed"));
    run.app->RunFor(0.5);
    // It trails the physics body by about a frame-time smoothing lag: speed over damping.
    float lag = Vector3::Distance(s.GetTransform().Position(), run.plane->GetTransform().Position());
    // At 30 m/s and a damping of 10, for example, the steady lag is 3 m and the limit 4.5 m.
    EXPECT_LT(lag, 1.5f * run.plane->actual_speed / s.damping);
    EXPECT_LT(Quaternion::Angle(s.GetTransform().Rotation(), run.plane->GetTransform().Rotation()), 10.0f);
    EXPECT_TRUE(s.trailOn);
    EXPECT_TRUE(s.trail_renderers[0]->IsEnabled());
    // More than two points means the trail has been drawn along the path during the half second,
    // not merely switched on.
    EXPECT_GT(s.trail_renderers[0]->PositionCount(), 2);

    s.GetGameObject().SendMessage("SetFollowCam", 1);
    EXPECT_FLOAT_EQ(follow->reg_distance, s.camera_infos[1].distance);
    s.GetGameObject().SendMessage("SetFollowCam", 7);  // no such preset: nothing changes
    EXPECT_FLOAT_EQ(follow->reg_distance, s.camera_infos[1].distance);
    // The refused number is named in the log, once for the one bad request.
    EXPECT_EQ(run.app->LogCount("[PlaneSmoother] SetFollowCam() set_ 7"), 1);
}

}  // namespace
}  // namespace pw
