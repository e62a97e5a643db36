/*
 * Checks the collision and trigger callbacks: who receives them, what they carry, and when enter,
 * stay and exit are sent. ContactProbe components count the callbacks on their object, while the
 * tests move bodies by gravity, by hand or by force and run frames or fixed steps in between. A
 * pair that touches gets one enter, a stay per step while a side is awake, and one exit when it
 * parts or when one side is disabled, deactivated or destroyed. Later tests cover pairs told to
 * ignore each other, sleeping bodies, and listeners added while a contact is already under way.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "physics_test_helpers.h"

namespace pw {
namespace {

using physics_test::ContactProbe;
using physics_test::PhysicsApp;

// A body "Craft" with two child colliders: "Hull" (box) and, below it, "Skid" (sphere).
struct Craft {
    // The pointers do not own anything: the components belong to the app passed to MakeCraft and
    // must not be used after it is gone.
    Rigidbody* body;
    BoxCollider* hull;
    SphereCollider* skid;
};

Craft MakeCraft(PhysicsApp& p, Vector3 at) {
    GameObject& root = p.app.CreateObject("Craft");
    root.GetTransform().SetPosition(at);
    Rigidbody& rb = root.AddComponent<Rigidbody>();
    rb.mass = 2;
    GameObject& hull = p.app.CreateObject("Hull", &root.GetTransform());
    BoxCollider& box = hull.AddComponent<BoxCollider>();
    box.size = {2, 0.5f, 1};
    GameObject& skid = p.app.CreateObject("Skid", &root.GetTransform());
    // The sphere reaches from 1 m to 0.5 m below the root, while the hull ends 0.25 m below it, so
    // the skid is sure to touch the ground first.
    skid.GetTransform().SetLocalPosition({0, -0.75f, 0});
    SphereCollider& sphere = skid.AddComponent<SphereCollider>();
    sphere.radius = 0.25f;
    return {&rb, &box, &sphere};
}

TEST(Contacts, CollisionEnterReportsRelativeSpeedAndNamesTheChildColliderHit) {
    PhysicsApp p;
    GameObject& ground = p.Ground(0);
    // Probes sit on the ground, the body and both children, so the test can tell who is called as
    // well as who is not.
    auto& groundProbe = ground.AddComponent<ContactProbe>();
    Craft craft = MakeCraft(p, {0, 6, 0});
    auto& bodyProbe = craft.body->GetGameObject().AddComponent<ContactProbe>();
    auto& skidProbe = craft.skid->GetGameObject().AddComponent<ContactProbe>();
    auto& hullProbe = craft.hull->GetGameObject().AddComponent<ContactProbe>();

    p.app.RunUntilOrFail([&] { return bodyProbe.collisionEnter > 0; }, 300, "the craft landing");
    // The skid's bottom falls 6 - 0.75 - 0.25 = 5 m before it touches.
    float impactSpeed = std::sqrt(2 * 9.81f * 5.0f);
    const Collision& c = bodyProbe.firstEnter;
    // The expected speed is the square root of 98.1, about 9.9 m/s. The 6 % margin, about 0.6 m/s,
    // allows for the simulation moving in whole steps.
    EXPECT_NEAR(c.relativeVelocity.Magnitude(), impactSpeed, impactSpeed * 0.06f);
    // The velocity is the other side's minus the receiver's own: the ground's 0 minus about -9.9
    // gives a positive value.
    EXPECT_GT(c.relativeVelocity.y, 0) << "the ground rises toward the craft";
    EXPECT_EQ(c.collider, ground.GetComponent<BoxCollider>());
    // The ground has no body, so the object and transform reported are those of the collider
    // itself.
    EXPECT_EQ(c.rigidbody, nullptr);
    EXPECT_EQ(c.gameObject, &ground);
    EXPECT_EQ(c.transform, &ground.GetTransform());
    ASSERT_FALSE(c.contacts.empty());
    EXPECT_EQ(c.contacts[0].thisCollider, craft.skid) << "the child collider that was hit";
    EXPECT_EQ(c.contacts[0].otherCollider, ground.GetComponent<BoxCollider>());
    EXPECT_GT(c.contacts[0].normal.y, 0.9f) << "the normal points toward the craft";
    EXPECT_NEAR(c.contacts[0].point.y, 0.0f, 0.3f);
    EXPECT_GT(c.impulse.y, 0.0f) << "the impulse pushes the craft up";

    EXPECT_EQ(skidProbe.collisionEnter, 1) << "the collider's own object";
    EXPECT_EQ(bodyProbe.collisionEnter, 1) << "and its body's object, once each";
    EXPECT_EQ(hullProbe.collisionEnter, 0);
    ASSERT_EQ(groundProbe.collisionEnter, 1);
    // The same contact from the other side: the roles of the two colliders are swapped, and the
    // normal and the velocity point the other way.
    const Collision& g = groundProbe.firstEnter;
    EXPECT_EQ(g.collider, craft.skid);
    EXPECT_EQ(g.rigidbody, craft.body);
    // When the other side has a body, the transform is that of the body while gameObject is the
    // object of the collider that was hit, here the skid.
    EXPECT_EQ(g.transform, &craft.body->GetTransform()) << "the other body's transform";
    EXPECT_EQ(g.gameObject, &craft.skid->GetGameObject());
    ASSERT_FALSE(g.contacts.empty());
    EXPECT_LT(g.contacts[0].normal.y, -0.9f) << "toward the ground, seen from the ground";
    EXPECT_LT(g.relativeVelocity.y, 0);

    p.app.RunFor(1.0);
    // A loose lower bound, since a craft that comes to rest may fall asleep and then gets no more
    // stays.
    EXPECT_GT(bodyProbe.collisionStay, 20) << "stays every step while touching";
    EXPECT_EQ(bodyProbe.collisionExit, 0);
    // Moves the body clear of the ground in one jump; the steps that follow must notice the lost
    // contact and tell both sides.
    craft.body->SetPosition({0, 5, 0});
    p.RunSteps(2);
    EXPECT_EQ(bodyProbe.collisionExit, 1);
    EXPECT_EQ(groundProbe.collisionExit, 1);
}

// One trigger case: `a` and `b` start apart; `drive` is called before every frame.
struct TriggerCase {
    const char* name;
    // Creates the objects in the given app and sets both pointers, which the loop uses right after
    // the call.
    std::function<void(PhysicsApp&, GameObject*& a, GameObject*& b)> build;
    // Left null when gravity does the moving; the loop tests for that before calling.
    std::function<void(GameObject& a, GameObject& b)> drive;
    bool reports;
};

TEST(Contacts, TriggerEnterStayExitForDynamicKinematicAndStaticPairs) {
    auto staticTrigger = [](PhysicsApp& p, const char* name) -> GameObject& {
        GameObject& g = p.app.CreateObject(name);
        g.GetTransform().SetPosition({0, 0, 0});
        auto& box = g.AddComponent<BoxCollider>();
        box.size = {2, 2, 2};
        box.isTrigger = true;
        return g;
    };
    // Moves 0.1 m per frame, so 150 frames carry a mover from x = -4 to x = 11, right across the
    // zone between -1 and 1. That is what allows the test to expect an exit as well as an enter.
    auto moveAlongX = [](GameObject& a, GameObject&) {
        Transform& t = a.GetTransform();
        t.SetPosition(t.Position() + Vector3(0.1f, 0, 0));
    };
    // The rows vary which side has a body and which is the trigger. At least one side needs a
    // body, kinematic or not, for anything to be reported; the last row moves a plain static
    // collider and expects silence.
    TriggerCase cases[] = {
        {"dynamic body falls through a static trigger",
         [&](PhysicsApp& p, GameObject*& a, GameObject*& b) {
             Rigidbody& rb = p.Box("mover", {0, 4, 0}, {0.5f, 0.5f, 0.5f});
             a = &rb.GetGameObject();
             b = &staticTrigger(p, "zone");
         },
         nullptr, true},
        {"kinematic body moved through a static trigger",
         [&](PhysicsApp& p, GameObject*& a, GameObject*& b) {
             Rigidbody& rb = p.Box("mover", {-4, 0, 0}, {0.5f, 0.5f, 0.5f});
             rb.isKinematic = true;
             a = &rb.GetGameObject();
             b = &staticTrigger(p, "zone");
         },
         moveAlongX, true},
        {"kinematic trigger moved over a static collider",
         [&](PhysicsApp& p, GameObject*& a, GameObject*& b) {
             Rigidbody& rb = p.Box("mover", {-4, 0, 0}, {0.5f, 0.5f, 0.5f});
             rb.isKinematic = true;
             rb.GetComponent<BoxCollider>()->isTrigger = true;
             a = &rb.GetGameObject();
             GameObject& wall = p.app.CreateObject("wall");
             wall.AddComponent<BoxCollider>().size = {2, 2, 2};
             b = &wall;
         },
         moveAlongX, true},
        {"kinematic trigger moved through a static trigger",
         [&](PhysicsApp& p, GameObject*& a, GameObject*& b) {
             Rigidbody& rb = p.Box("mover", {-4, 0, 0}, {0.5f, 0.5f, 0.5f});
             rb.isKinematic = true;
             rb.GetComponent<BoxCollider>()->isTrigger = true;
             a = &rb.GetGameObject();
             b = &staticTrigger(p, "zone");
         },
         moveAlongX, true},
        {"static collider moved through a static trigger reports nothing",
         [&](PhysicsApp& p, GameObject*& a, GameObject*& b) {
             GameObject& g = p.app.CreateObject("mover");
             g.GetTransform().SetPosition({-4, 0, 0});
             g.AddComponent<BoxCollider>().size = {0.5f, 0.5f, 0.5f};
             a = &g;
             b = &staticTrigger(p, "zone");
         },
         moveAlongX, false},
    };
    for (const TriggerCase& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsApp p;
        GameObject* a = nullptr;
        GameObject* b = nullptr;
        c.build(p, a, b);
        // Added before the first frame, while the two objects are still apart, so the enter cannot
        // be missed.
        auto& pa = a->AddComponent<ContactProbe>();
        auto& pb = b->AddComponent<ContactProbe>();
        for (int frame = 0; frame < 150; ++frame) {
            if (c.drive) c.drive(*a, *b);
            p.app.RunFrames(1);
        }
        if (!c.reports) {
            EXPECT_EQ(pa.triggerEnter + pb.triggerEnter + pa.collisionEnter + pb.collisionEnter, 0);
            continue;
        }
        for (ContactProbe* probe : {&pa, &pb}) {
            EXPECT_EQ(probe->triggerEnter, 1);
            // Only a lower bound, because the falling mover and the driven ones spend different
            // times inside the zone.
            EXPECT_GT(probe->triggerStay, 3);
            EXPECT_EQ(probe->triggerExit, 1);
            EXPECT_EQ(probe->collisionEnter, 0) << "a trigger makes no collision";
        }
        // The zone is told of one visitor, identified by the name of its object.
        ASSERT_EQ(pb.triggerOthers.size(), 1u);
        EXPECT_EQ(pb.triggerOthers[0], "mover");
    }
}

TEST(Contacts, DisablingOrDestroyingAColliderSendsTheExitToTheOtherSide) {
    for (int destroy = 0; destroy < 2; ++destroy) {
        SCOPED_TRACE(destroy ? "destroyed" : "disabled");
        PhysicsApp p;
        GameObject& zone = p.app.CreateObject("zone");
        auto& box = zone.AddComponent<BoxCollider>();
        box.size = {4, 4, 4};
        box.isTrigger = true;
        auto& zoneProbe = zone.AddComponent<ContactProbe>();
        Rigidbody& rb = p.Box("visitor", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
        // Without gravity the visitor stays inside the zone, so an exit can only come from the
        // disabling or destroying below.
        rb.useGravity = false;
        p.RunSteps(3);
        ASSERT_EQ(zoneProbe.triggerEnter, 1);
        if (destroy) p.app.DestroyImmediate(&rb.GetGameObject());
        else rb.GetComponent<BoxCollider>()->SetEnabled(false);
        // No step has run since the change, so the exit must be sent from within the call itself.
        EXPECT_EQ(zoneProbe.triggerExit, 1) << "at once";
        // These steps find the pair gone; they must not report an exit that has already been sent.
        p.RunSteps(3);
        EXPECT_EQ(zoneProbe.triggerExit, 1) << "and only once";
        EXPECT_EQ(zoneProbe.triggerEnter, 1);
    }
}

TEST(Contacts, DeactivatingAnObjectEndsItsContacts) {
    PhysicsApp p;
    GameObject& ground = p.Ground(0);
    auto& probe = ground.AddComponent<ContactProbe>();
    Rigidbody& box = p.Box("box", {0, 0.5f, 0});
    p.RunSteps(5);
    ASSERT_EQ(probe.collisionEnter, 1);
    // The exit has to arrive during SetActive, as the check follows without a step.
    box.GetGameObject().SetActive(false);
    EXPECT_EQ(probe.collisionExit, 1);
    box.GetGameObject().SetActive(true);
    p.RunSteps(3);
    EXPECT_EQ(probe.collisionEnter, 2) << "a new contact when it comes back";
}

TEST(Contacts, LayerMatrixPerPairIgnoreAndLayerChangesStopContacts) {
    // Three ways to stop a contact before it begins, one that ends a contact already made, and
    // None as the control that shows the box does land otherwise.
    enum How { None, LayerMatrix, PerPair, LayerChangedLater };
    struct Case {
        const char* name;
        How how;
        bool fallsThrough;
    } cases[] = {
        {"nothing ignored", None, false},
        {"the layer matrix", LayerMatrix, true},
        {"a per-pair ignore", PerPair, true},
        {"the box moved to an ignored layer while resting", LayerChangedLater, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsApp p;
        GameObject& ground = p.Ground(0);
        auto& probe = ground.AddComponent<ContactProbe>();
        // The late change needs a box that already rests on the ground, so it starts at 0.5 m; the
        // others drop from 2 m.
        Rigidbody& box = p.Box("box", {0, c.how == LayerChangedLater ? 0.5f : 2.0f, 0});
        // In the late case this alone has no effect yet, because the box is not on layer 8 until
        // the call further down.
        if (c.how == LayerMatrix || c.how == LayerChangedLater) p.world->IgnoreLayerCollision(8, 0);
        if (c.how == LayerMatrix) box.GetGameObject().SetLayer(8);
        if (c.how == PerPair) p.world->IgnoreCollision(*box.GetComponent<BoxCollider>(), *ground.GetComponent<BoxCollider>());
        if (c.how == LayerChangedLater) {
            p.app.RunFor(0.5);
            EXPECT_NEAR(box.GetTransform().Position().y, 0.5f, 0.02f);
            // The box has been resting for a while; the new layer must reach its existing contact
            // and let it fall.
            box.GetGameObject().SetLayer(8);
        }
        p.app.RunFor(2.0);
        if (c.fallsThrough) {
            EXPECT_LT(box.GetTransform().Position().y, -2.0f);
            // The late case did touch the ground before its layer changed, so its enter count is
            // not zero.
            if (c.how != LayerChangedLater) {
                EXPECT_EQ(probe.collisionEnter, 0);
            }
        } else {
            EXPECT_NEAR(box.GetTransform().Position().y, 0.5f, 0.02f);
            EXPECT_EQ(probe.collisionEnter, 1);
        }
    }
    // The matrix is symmetric: a pair set as (3, 9) reads back as (9, 3), and clearing it in the
    // swapped order works too.
    PhysicsApp p;
    EXPECT_FALSE(p.world->GetIgnoreLayerCollision(3, 9));
    p.world->IgnoreLayerCollision(3, 9);
    EXPECT_TRUE(p.world->GetIgnoreLayerCollision(9, 3));
    p.world->IgnoreLayerCollision(9, 3, false);
    EXPECT_FALSE(p.world->GetIgnoreLayerCollision(3, 9));
}

TEST(Contacts, AllowingAPairAgainRestoresTheContact) {
    PhysicsApp p;
    GameObject& ground = p.Ground(0);
    Rigidbody& box = p.Box("box", {0, 0.45f, 0});   // starts slightly in the ground
    // With no gravity, a push out of the ground is the only thing that can move the box.
    box.useGravity = false;
    BoxCollider& a = *box.GetComponent<BoxCollider>();
    BoxCollider& b = *ground.GetComponent<BoxCollider>();
    p.world->IgnoreCollision(a, b);
    p.RunSteps(5);
    EXPECT_NEAR(box.GetTransform().Position().y, 0.45f, 1e-4f) << "no push while ignored";
    // Passing false allows the pair again. The two still overlap by 0.05 m, so the contact must
    // start with no movement to trigger it.
    p.world->IgnoreCollision(a, b, false);
    EXPECT_FALSE(p.world->GetIgnoreCollision(a, b));
    p.RunSteps(20);
    // The bound stays below the full 0.5 m because the solver may leave a little overlap.
    EXPECT_GT(box.GetTransform().Position().y, 0.48f) << "pushed out once allowed again";
}

TEST(Contacts, AColliderOnItsBodysOwnObjectGetsEachCallbackOnce) {
    PhysicsApp p;
    p.Ground(0);
    // Here the collider's object and the body's object are the same, so sending to each role
    // separately would call the probe twice.
    Rigidbody& box = p.Box("box", {0, 1, 0});
    auto& probe = box.GetGameObject().AddComponent<ContactProbe>();
    p.app.RunFor(1.0);
    EXPECT_EQ(probe.collisionEnter, 1);
    EXPECT_EQ(probe.firstEnter.contacts.empty() ? nullptr : probe.firstEnter.contacts[0].thisCollider,
              box.GetComponent<BoxCollider>());
    // Counting from here leaves out the landing. The box must still be awake for the ten steps,
    // since a sleeping pair sends no stays.
    int stays = probe.collisionStay;
    p.RunSteps(10);
    EXPECT_EQ(probe.collisionStay - stays, 10) << "one stay a step, not one per role";
}

// A pair whose two sides sleep (or are static) goes on touching without stay callbacks; when a
// side wakes, the stays come again, with no second enter and no exit in between.
TEST(Contacts, SleepingPairsSendNoStayAndResumeOnWaking) {
    for (bool trigger : {false, true}) {
        SCOPED_TRACE(trigger ? "resting in a static trigger" : "resting on the ground");
        PhysicsApp p;
        p.Ground(0);
        GameObject& zone = p.app.CreateObject("Zone");
        zone.GetTransform().SetPosition({0, 1, 0});
        BoxCollider& zoneBox = zone.AddComponent<BoxCollider>();
        zoneBox.size = {4, 2, 4};
        zoneBox.isTrigger = true;
        // In the ground case the zone is switched off. In the trigger case the ground still
        // carries the box, which rests inside the zone.
        zone.SetActive(trigger);
        Rigidbody& box = p.Box("box", {0, 0.6f, 0});
        auto& probe = box.GetGameObject().AddComponent<ContactProbe>();
        // References to the counters of the kind under test, so the checks below read the same for
        // collisions and triggers.
        int& enters = trigger ? probe.triggerEnter : probe.collisionEnter;
        int& stays = trigger ? probe.triggerStay : probe.collisionStay;
        int& exits = trigger ? probe.triggerExit : probe.collisionExit;
        // Allows up to 20 s at 60 frames a second for the box to settle and fall asleep.
        ASSERT_TRUE(p.app.RunUntilOrFail([&] { return box.IsSleeping(); }, 60 * 20, "the box asleep"));
        ASSERT_EQ(enters, 1);
        // Taken once the box sleeps, so any later increase comes from a stay sent while asleep or
        // after waking.
        int staysAsleep = stays;
        p.RunSteps(20);
        EXPECT_EQ(stays, staysAsleep) << "asleep: no stays";
        EXPECT_EQ(exits, 0) << "asleep: still touching";
        box.WakeUp();
        p.RunSteps(3);
        EXPECT_GT(stays, staysAsleep) << "awake: stays again";
        EXPECT_EQ(enters, 1);
        EXPECT_EQ(exits, 0);
    }
}

TEST(Contacts, KinematicAgainstStaticMakesNoCollision) {
    PhysicsApp p;
    GameObject& ground = p.Ground(0);
    auto& probe = ground.AddComponent<ContactProbe>();
    // The box starts 0.1 m deep in the ground, so the two overlap from the first step; a kinematic
    // body is neither reported nor pushed out.
    Rigidbody& rb = p.Box("kin", {0, 0.4f, 0});
    rb.isKinematic = true;
    p.RunSteps(10);
    EXPECT_EQ(probe.collisionEnter, 0);
    EXPECT_NEAR(rb.GetTransform().Position().y, 0.4f, 1e-6f);
}

// Steps in which every body sleeps leave the touching pairs as they are; one that leaves the
// world in such a step still ends its pairs, once, and a body that wakes and leaves the ground
// ends its pair.
TEST(Contacts, PairsOfAnAllAsleepWorldEndWhenASideGoes) {
    for (bool destroy : {true, false}) {
        SCOPED_TRACE(destroy ? "the box destroyed" : "the box lifted off");
        PhysicsApp p;
        GameObject& ground = p.Ground(0);
        auto& probe = ground.AddComponent<ContactProbe>();
        Rigidbody& box = p.Box("box", {0, 0.5f, 0});
        ASSERT_TRUE(p.app.RunUntilOrFail([&] { return box.IsSleeping(); }, 600, "the box asleep"));
        // Steps with everything asleep must not be mistaken for a lost contact, which the zero
        // exits below confirm.
        p.RunSteps(10);
        ASSERT_EQ(probe.collisionEnter, 1);
        ASSERT_EQ(probe.collisionExit, 0);
        if (destroy) {
            p.app.DestroyImmediate(&box.GetGameObject());
        } else {
            // VelocityChange sets the speed regardless of mass and wakes the box. At 20 m/s upward
            // it is still rising after ten steps, so no second enter can occur.
            box.AddForce({0, 20, 0}, ForceMode::VelocityChange);
        }
        p.RunSteps(10);
        EXPECT_EQ(probe.collisionExit, 1);
        EXPECT_EQ(probe.collisionEnter, 1);
    }
}

// On its first stay, puts a ContactProbe on another object.
struct ProbeAdder : Behaviour {
    GameObject* target = nullptr;
    ContactProbe* added = nullptr;
    int64_t addedAtStep = -1;
    void OnCollisionStay(const Collision&) override {
        // Stays come every step; the guard keeps to a single probe and to the step in which it was
        // added.
        if (added) return;
        added = &target->AddComponent<ContactProbe>();
        addedAtStep = GetApp().GetTime().fixedStepCount;
    }
};

// Stays nobody listens to are not made at all; a listener added by a callback hears the stays of
// the pairs of its object from the next step on, whatever order the step's pairs are sent in.
TEST(Contacts, AListenerAddedByACallbackHearsStaysFromTheNextStepOn) {
    PhysicsApp p;
    p.Ground(0);
    Rigidbody& first = p.Box("First", {0, 0.5f, 0});
    Rigidbody& second = p.Box("Second", {3, 0.5f, 0});
    first.sleepThreshold = second.sleepThreshold = 0;   // both keep touching, awake
    auto& adder = first.GetGameObject().AddComponent<ProbeAdder>();
    adder.target = &second.GetGameObject();
    ASSERT_TRUE(p.app.RunUntilOrFail([&] { return adder.added != nullptr; }, 60, "the first stay"));
    const int64_t steps = 5;
    p.RunSteps(steps);
    // Worked out from the step counts because the frame that added the probe may have run further
    // steps. If the callback read 10 and the count is now 16, five steps came after the adding
    // one.
    const int64_t stepsAfter = p.Steps() - adder.addedAtStep - 1;   // steps run after the adding one
    EXPECT_EQ(adder.added->collisionStay, stepsAfter);
    EXPECT_EQ(adder.added->collisionEnter, 0) << "the pair began before it was there";
}

// Steps in which nobody listened leave no trace: a listener put later on the collider's object,
// on its body's object or on the other side hears the stays from its first step on.
TEST(Contacts, AListenerAddedBetweenStepsHearsTheStaysOfAPairThatWentUnheard) {
    enum class Where { BoxObject, BodyAboveTheCollider, Ground };
    struct Case { const char* what; Where where; } cases[] = {
        {"on the box's object", Where::BoxObject},
        {"on the body's object, the collider on a child", Where::BodyAboveTheCollider},
        {"on the ground", Where::Ground},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PhysicsApp p;
        GameObject& ground = p.Ground(0);
        GameObject& box = p.app.CreateObject("Box");
        box.GetTransform().SetPosition({0, 0.5f, 0});
        Rigidbody& rb = box.AddComponent<Rigidbody>();
        rb.sleepThreshold = 0;   // keeps touching, awake
        // With the collider on a child, the probe put on the body's object hears the stays only
        // through the body.
        if (c.where == Where::BodyAboveTheCollider) {
            GameObject& shell = p.app.CreateObject("Shell", &box.GetTransform());
            shell.AddComponent<BoxCollider>();
        } else {
            box.AddComponent<BoxCollider>();
        }
        p.RunSteps(10);   // resting, unheard
        GameObject& host = c.where == Where::Ground ? ground : box;
        auto& probe = host.AddComponent<ContactProbe>();
        p.RunSteps(4);
        // Exactly four: the first step after adding counts, and the ten unheard ones are not made
        // up for.
        EXPECT_EQ(probe.collisionStay, 4);
    }
}

}  // namespace
}  // namespace pw
