/*
 * Ties boxes together with fixed and character joints, lets the simulation run, and checks the
 * poses, forces and components that result. The joint sits on the object of the body being held,
 * and its connectedBody names the other body; left unset, it ties the body to the world. Joint
 * settings are filled in before the first step that uses them. Kinematic boxes serve as supports
 * that gravity does not move.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "physics_test_helpers.h"

namespace pw {
namespace {

using physics_test::ContactProbe;
using physics_test::PhysicsApp;

// A kinematic anchor at y = 5 and a box hanging 1.5 m below it on a fixed joint.
struct Hanging {
    // These pointers own nothing, and joint dangles once a break destroys the component, so a
    // caller that runs the simulation has to track it through a Ref.
    Rigidbody* anchor;
    Rigidbody* load;
    FixedJoint* joint;
    ContactProbe* probe;
};

// The boxes are 0.5 m high, which leaves 1 m of air between them, so only the joint can hold the
// load up.
Hanging MakeHanging(PhysicsApp& p, float mass, float breakForce) {
    Rigidbody& anchor = p.Box("Anchor", {0, 5, 0}, {0.5f, 0.5f, 0.5f});
    anchor.isKinematic = true;
    Rigidbody& load = p.Box("Load", {0, 3.5f, 0}, {0.5f, 0.5f, 0.5f}, mass);
    FixedJoint& j = load.GetGameObject().AddComponent<FixedJoint>();
    j.connectedBody = &anchor;
    j.breakForce = breakForce;
    auto& probe = load.GetGameObject().AddComponent<ContactProbe>();
    return {&anchor, &load, &j, &probe};
}

TEST(Joints, FixedJointCarriesAHangingBodyAndBreaksAboveItsBreakForce) {
    // The static pull is mass times 9.81: 1 kg gives 9.81 N, under 20 but over 5, and 3 kg gives
    // 29.43 N, over 20.
    struct Case {
        float mass;
        float breakForce;
        bool breaks;
    } cases[] = {
        {1, Mathf::Infinity, false},
        {1, 20, false},
        {1, 5, true},
        {3, 20, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mass " + std::to_string(c.mass) + ", break force " + std::to_string(c.breakForce));
        PhysicsApp p;
        Hanging h = MakeHanging(p, c.mass, c.breakForce);
        // Taken before the run, because after a break h.joint points at a destroyed component,
        // while the Ref then tests false.
        Ref<FixedJoint> joint(h.joint);
        p.app.RunFor(2.0);
        if (!c.breaks) {
            EXPECT_LT(Vector3::Distance(h.load->GetTransform().Position(), {0, 3.5f, 0}), 0.02f) << "held";
            EXPECT_NEAR(joint->CurrentForce().Magnitude(), c.mass * 9.81f, c.mass * 9.81f * 0.05f);
            EXPECT_LT(h.probe->jointBreakForce, 0);
            continue;
        }
        EXPECT_FALSE(joint) << "the joint component is destroyed";
        EXPECT_EQ(h.load->GetGameObject().GetComponent<FixedJoint>(), nullptr);
        EXPECT_GT(h.probe->jointBreakForce, c.breakForce) << "OnJointBreak with the force";
        EXPECT_LT(h.load->GetTransform().Position().y, 0.0f) << "falls once free";
    }
}

TEST(Joints, FixedJointToTheWorldAndAddedAndRemovedAtRunTime) {
    PhysicsApp p;
    Rigidbody& box = p.Box("Box", {0, 10, 0});
    p.app.RunFor(0.5);
    float y = box.GetTransform().Position().y;
    ASSERT_LT(y, 9.0f);
    FixedJoint& j = box.GetGameObject().AddComponent<FixedJoint>();   // to the world, where it is now
    Ref<FixedJoint> ref(&j);
    p.app.RunFor(1.0);
    // After half a second of falling the box moves at about 4.9 m/s when it is joined, so the
    // joint also has to stop it.
    EXPECT_NEAR(box.GetTransform().Position().y, y, 0.05f) << "held where it was joined";
    p.app.Destroy(&j);
    p.app.RunFor(1.0);
    EXPECT_FALSE(ref);
    EXPECT_LT(box.GetTransform().Position().y, y - 3.0f) << "falls again once the joint is gone";
}

TEST(Joints, FixedJointHoldsTheRelativePoseOfTwoBodies) {
    PhysicsApp p;
    p.Ground(0);
    Rigidbody& a = p.Box("A", {0, 3, 0});
    Rigidbody& b = p.Box("B", {1.2f, 3.3f, 0}, {0.5f, 0.5f, 0.5f});
    b.GetGameObject().AddComponent<FixedJoint>().connectedBody = &a;
    Vector3 offset = b.GetTransform().Position() - a.GetTransform().Position();
    p.app.RunFor(3.0);
    // With equal masses the pair's centre of mass is at x = 0.6, past A's edge at 0.5, so the pair
    // can tip after landing. The offset is therefore compared in A's own frame; both bodies start
    // unrotated, so the first world offset is also a local one.
    Vector3 local = Quaternion::Inverse(a.GetTransform().Rotation()) *
                    (b.GetTransform().Position() - a.GetTransform().Position());
    EXPECT_LT(Vector3::Distance(local, offset), 0.03f);
    EXPECT_LT(a.GetTransform().Position().y, 1.5f) << "the pair fell together";
}

TEST(Joints, CharacterJointChainHangsConnectedWithinItsSwingLimit) {
    PhysicsApp p;
    Rigidbody& top = p.Box("Top", {0, 10, 0}, {0.2f, 0.2f, 0.2f});
    top.isKinematic = true;
    Rigidbody* previous = &top;
    std::vector<Rigidbody*> links;
    for (int i = 1; i <= 3; ++i) {
        // Each link hangs from the one above, pulled out sideways to swing.
        Rigidbody& link = p.Box("Link" + std::to_string(i), {0.0f, 10.0f - 0.5f * i, 0}, {0.1f, 0.4f, 0.1f});
        CharacterJoint& j = link.GetGameObject().AddComponent<CharacterJoint>();
        j.connectedBody = previous;
        // Link 1 is centred at y = 9.5, which puts its joint at 9.75, 0.25 below the top box's
        // centre; link 2's is at 9.25, 0.25 below link 1's. The loop below measures the gap
        // between these two points.
        j.anchor = {0, 0.25f, 0};
        j.axis = {0, 1, 0};
        j.swingAxis = {1, 0, 0};
        j.swing1Limit = j.swing2Limit = 30;
        links.push_back(&link);
        previous = &link;
    }
    links.back()->AddForce({2, 0, 0}, ForceMode::Impulse);
    float widest = 0;   // the first link's swing from the vertical
    for (int frame = 0; frame < 240; ++frame) {
        p.app.RunFrames(1);
        Vector3 above = top.GetTransform().Position();
        for (size_t i = 0; i < links.size(); ++i) {
            Vector3 joint = links[i]->GetTransform().TransformPoint({0, 0.25f, 0});
            Vector3 parentEnd = i == 0 ? above + Vector3(0, -0.25f, 0)
                                       : links[i - 1]->GetTransform().TransformPoint({0, -0.25f, 0});
            ASSERT_LT(Vector3::Distance(joint, parentEnd), 0.08f) << "link " << i + 1 << " frame " << frame;
        }
        // The top box never turns, so the angle to the world's up is the swing at the first joint.
        widest = std::max(widest, Vector3::Angle(links[0]->GetTransform().Up(), Vector3::Up()));
    }
    // The first link, loaded by the two below it, holds its 30 degree swing limit.
    EXPECT_LT(widest, 32.0f);
}

// A light arm held out level from a fixed anchor on a character joint, a weight fixed at its
// end: gravity pulls it down onto its 30 degree swing limit, where it has to stay.
TEST(Joints, CharacterJointSwingLimitHoldsUnderALoad) {
    for (float load : {0.0f, 0.3f, 1.0f}) {
        SCOPED_TRACE(load);
        PhysicsApp p;
        Rigidbody& top = p.Box("Top", {0, 10, 0}, {0.2f, 0.2f, 0.2f});
        top.isKinematic = true;
        Rigidbody& arm = p.Box("Arm", {0.5f, 10, 0}, {0.8f, 0.1f, 0.1f}, 0.1f);
        CharacterJoint& j = arm.GetGameObject().AddComponent<CharacterJoint>();
        j.connectedBody = &top;
        j.anchor = {-0.4f, 0, 0};
        j.axis = {1, 0, 0};
        j.swingAxis = {0, 1, 0};
        j.swing1Limit = j.swing2Limit = 30;
        if (load > 0) {
            Rigidbody& weight = p.Box("Weight", {1.0f, 10, 0}, {0.2f, 0.2f, 0.2f}, load);
            weight.GetGameObject().AddComponent<FixedJoint>().connectedBody = &arm;
        }
        float widest = 0;
        for (int frame = 0; frame < 180; ++frame) {
            p.app.RunFrames(1);
            // The first 60 frames, 1 s, are left out so that the drop onto the limit is not
            // counted, only the 2 s after it.
            if (frame >= 60) widest = std::max(widest, Vector3::Angle(arm.GetTransform().Right(), Vector3::Right()));
        }
        // Without this lower bound an arm that stayed level, at 0 degrees, would pass.
        EXPECT_GT(widest, 25.0f) << "it hangs on the limit";
        EXPECT_LT(widest, 32.0f) << "and the limit holds";
    }
}

}  // namespace
}  // namespace pw
