/*
 * Checks how colliders become physics shapes: which body owns them, where their surfaces lie, and
 * how changes made at run time take hold. The tests build objects in a PhysicsApp, bring the world
 * up to date by Sync, a query or some steps, and then measure, mostly by casting a ray and
 * comparing the distance. Nothing tells the world about a changed field by hand; the next query
 * has to pick it up. The later tests cover invalid shape data, a concave mesh on a moving body,
 * and copies made from templates.
 */
#include <gtest/gtest.h>

#include "physics_test_helpers.h"

namespace pw {
namespace {

using physics_test::PhysicsApp;

TEST(Colliders, CollidersOfAnObjectAndItsChildrenFormOneCompoundUpToTheNextBody) {
    PhysicsApp p;
    GameObject& root = p.app.CreateObject("Root");
    Rigidbody& rb = root.AddComponent<Rigidbody>();
    BoxCollider& own = root.AddComponent<BoxCollider>();
    GameObject& child = p.app.CreateObject("Child", &root.GetTransform());
    child.GetTransform().SetLocalPosition({2, 0, 0});
    SphereCollider& sphere = child.AddComponent<SphereCollider>();
    GameObject& sub = p.app.CreateObject("SubBody", &child.GetTransform());
    sub.GetTransform().SetLocalPosition({2, 0, 0});
    Rigidbody& subBody = sub.AddComponent<Rigidbody>();
    CapsuleCollider& capsule = sub.AddComponent<CapsuleCollider>();
    // Builds the bodies from the components without running a step, so ownership can be checked
    // before anything has moved.
    p.world->Sync();
    EXPECT_EQ(own.AttachedRigidbody(), &rb);
    EXPECT_EQ(sphere.AttachedRigidbody(), &rb);
    EXPECT_EQ(capsule.AttachedRigidbody(), &subBody) << "the next body down owns its own colliders";
    // The box and the sphere; the capsule below them belongs to the nested body.
    EXPECT_EQ(rb.AttachedColliders().size(), 2u);
    // Equal volumes would put the centre of mass halfway; the box (1 m^3) outweighs the ball.
    float ball = 4.0f / 3 * Mathf::PI * 0.125f;
    // With the sphere's radius of 0.5 the ball's volume is about 0.524 m^3, so the centre lies at
    // 2 * 0.524 / 1.524, about 0.69 m toward the child.
    EXPECT_NEAR(rb.CenterOfMass().x, 2.0f * ball / (1.0f + ball), 1e-3f);
    EXPECT_NEAR(rb.GetTransform().Position().x, 0.0f, 1e-6f);

    // Removing the child collider at run time reshapes the body.
    p.app.DestroyImmediate(&sphere);
    p.world->Sync();
    EXPECT_EQ(rb.AttachedColliders().size(), 1u);
    EXPECT_NEAR(rb.CenterOfMass().x, 0.0f, 1e-4f);

    // Without its body the box is static and stays put.
    p.app.DestroyImmediate(&rb);
    // Half a second of free fall would be more than 1 m, so a box that still had a body would
    // clearly miss the position checked below.
    p.app.RunFor(0.5);
    EXPECT_EQ(own.AttachedRigidbody(), nullptr);
    EXPECT_NEAR(root.GetTransform().Position().y, 0.0f, 1e-6f);
    RaycastHit hit;
    ASSERT_TRUE(p.world->Raycast({0, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, &own);
    EXPECT_EQ(hit.rigidbody, nullptr);
}

TEST(Colliders, ABodyAddedLaterTakesTheStaticColliders) {
    PhysicsApp p;
    p.Ground(0);
    GameObject& g = p.app.CreateObject("Crate");
    g.GetTransform().SetPosition({0, 3, 0});
    g.AddComponent<BoxCollider>();
    p.app.RunFor(0.5);
    EXPECT_NEAR(g.GetTransform().Position().y, 3.0f, 1e-6f) << "static: it does not fall";
    Rigidbody& rb = g.AddComponent<Rigidbody>();
    // The fall from 3 m to the resting height of 0.5 m takes about 0.71 s, which leaves the rest
    // of the time for settling.
    p.app.RunFor(1.5);
    EXPECT_NEAR(g.GetTransform().Position().y, 0.5f, 0.02f) << "a body now: it falls and lands";
    EXPECT_EQ(g.GetComponent<BoxCollider>()->AttachedRigidbody(), &rb);
}

TEST(Colliders, FitToBoundsAndWorldBounds) {
    PhysicsApp p;
    GameObject& g = p.app.CreateObject("Box");
    g.GetTransform().SetPosition({10, 0, 0});
    BoxCollider& box = g.AddComponent<BoxCollider>();
    // The centre is the middle of the two corners and the size their difference: y from 0 to 4
    // gives centre 2 and size 4.
    box.FitToBounds(Bounds::FromMinMax({-1, 0, -2}, {1, 4, 2}));
    EXPECT_EQ(box.center, Vector3(0, 2, 0));
    EXPECT_EQ(box.size, Vector3(2, 4, 4));
    p.world->Sync();
    Bounds b = box.GetBounds();
    // The object stands at x = 10 and the box reaches 1 m to each side, so its world bounds start
    // at 9.
    EXPECT_NEAR(b.min().x, 9.0f, 0.05f);
    EXPECT_NEAR(b.max().y, 4.0f, 0.05f);
}

TEST(Colliders, CapsuleDirectionAndHeight) {
    // Directions 0, 1 and 2 stand for the x, y and z axes. The height of 3 includes the round
    // caps, so a ray along the axis meets the capsule 1.5 m from its centre; the last row comes
    // from the side and meets it at the radius, 0.5 m.
    struct Case {
        int direction;
        Vector3 rayFrom;
        Vector3 rayDir;
        float expectedDistance;
    } cases[] = {
        {0, {10, 0, 0}, {-1, 0, 0}, 10 - 1.5f},
        {1, {0, 10, 0}, {0, -1, 0}, 10 - 1.5f},
        {2, {0, 0, 10}, {0, 0, -1}, 10 - 1.5f},
        {1, {10, 0, 0}, {-1, 0, 0}, 10 - 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        PhysicsApp p;
        auto& cap = p.app.CreateObject("Capsule").AddComponent<CapsuleCollider>();
        cap.direction = c.direction;
        cap.radius = 0.5f;
        cap.height = 3;
        RaycastHit hit;
        ASSERT_TRUE(p.world->Raycast(c.rayFrom, c.rayDir, hit));
        EXPECT_NEAR(hit.distance, c.expectedDistance, 1e-2f);
    }
}

// Every field that shapes a primitive collider, written after its first build, reshapes it for the
// next query; on a copy of a template too (the copy compares its own fields, not the original's).
TEST(Colliders, EachShapeFieldWrittenAtRunTimeReshapesTheCollider) {
    // The distances follow from where the top ends up: a box 4 m tall has its top at y = 2, so 10
    // - 2 = 8. A capsule laid on its side is only as high as its radius, which gives 9.5 in place
    // of 9.
    struct Case {
        const char* what;
        void (*make)(GameObject& g);
        void (*change)(GameObject& g);
        float before, after;   // distance down from y = 10 to the top of the shape
    } cases[] = {
        {"box size", [](GameObject& g) { g.AddComponent<BoxCollider>(); },
         [](GameObject& g) { g.GetComponent<BoxCollider>()->size = {1, 4, 1}; }, 9.5f, 8.0f},
        {"box centre", [](GameObject& g) { g.AddComponent<BoxCollider>(); },
         [](GameObject& g) { g.GetComponent<BoxCollider>()->center = {0, 1, 0}; }, 9.5f, 8.5f},
        {"sphere radius", [](GameObject& g) { g.AddComponent<SphereCollider>(); },
         [](GameObject& g) { g.GetComponent<SphereCollider>()->radius = 2; }, 9.5f, 8.0f},
        {"sphere centre", [](GameObject& g) { g.AddComponent<SphereCollider>(); },
         [](GameObject& g) { g.GetComponent<SphereCollider>()->center = {0, -1, 0}; }, 9.5f, 10.5f},
        {"capsule height", [](GameObject& g) { g.AddComponent<CapsuleCollider>(); },
         [](GameObject& g) { g.GetComponent<CapsuleCollider>()->height = 4; }, 9.0f, 8.0f},
        {"capsule direction", [](GameObject& g) { g.AddComponent<CapsuleCollider>(); },
         [](GameObject& g) { g.GetComponent<CapsuleCollider>()->direction = 0; }, 9.0f, 9.5f},
    };
    for (const Case& c : cases)
        for (bool copy : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (copy ? ", a copy" : ""));
            PhysicsApp p;
            GameObject* g;
            if (copy) {
                // The change is later made on the instance and not on this template, so a copy
                // that still watched the template's fields would miss it.
                GameObject& tpl = p.app.CreateTemplate("Shape");
                c.make(tpl);
                g = p.app.Instantiate(tpl);
            } else {
                g = &p.app.CreateObject("Shape");
                c.make(*g);
            }
            RaycastHit hit;
            // This first query makes the world build the shape; without it, the change would just
            // be part of the first build and prove nothing about reshaping.
            ASSERT_TRUE(p.world->Raycast({0, 10, 0}, {0, -1, 0}, hit));
            EXPECT_NEAR(hit.distance, c.before, 0.05f);
            c.change(*g);
            ASSERT_TRUE(p.world->Raycast({0, 10, 0}, {0, -1, 0}, hit));
            EXPECT_NEAR(hit.distance, c.after, 0.05f);
        }
}

TEST(Colliders, BadShapeDataIsOneErrorAndNoShape) {
    PhysicsApp p;
    auto& sphere = p.app.CreateObject("BadSphere").AddComponent<SphereCollider>();
    // Each collider is invalid in its own way: a negative radius, a direction outside 0 to 2, and
    // a triangle that names vertex 7 of a mesh with two vertices.
    sphere.radius = -1;
    auto& capsule = p.app.CreateObject("BadCapsule").AddComponent<CapsuleCollider>();
    capsule.direction = 5;
    auto& mesh = p.app.CreateObject("BadMesh").AddComponent<MeshCollider>();
    mesh.SetMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1, 7});
    // Five steps give a repeated error the chance to show up; each collider must still log just
    // one.
    p.RunSteps(5);
    EXPECT_EQ(p.app.LogCount("SphereCollider on 'BadSphere'"), 1);
    EXPECT_EQ(p.app.LogCount("CapsuleCollider on 'BadCapsule'"), 1);
    EXPECT_EQ(p.app.LogCount("MeshCollider on 'BadMesh'"), 1);
    RaycastHit hit;
    EXPECT_FALSE(p.world->Raycast({0, 5, 0}, {0, -1, 0}, hit));
    // Correcting the field is enough: the next query tries the shape again, with no call to reset
    // the earlier failure.
    sphere.radius = 0.5f;
    EXPECT_TRUE(p.world->Raycast({0, 5, 0}, {0, -1, 0}, hit)) << "fixed data takes effect";
}

TEST(Colliders, AConcaveMeshOnABodyMovesAsItsHull) {
    PhysicsApp p;
    p.Ground(0);
    GameObject& g = p.app.CreateObject("Tetra");
    g.GetTransform().SetPosition({0, 3, 0});
    auto& mesh = g.AddComponent<MeshCollider>();
    // Four vertices and four triangles form a closed tetrahedron whose base lies at y = 0 of the
    // object, so at rest the object's own position is at ground level. The shape equals its own
    // hull, so the replacement does not alter how it lands.
    mesh.SetMesh({{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0, 0, 0.5f}, {0, 1, 0}}, {0, 1, 2, 0, 1, 3, 1, 2, 3, 2, 0, 3});
    g.AddComponent<Rigidbody>();
    p.app.RunFor(2.0);
    EXPECT_EQ(p.app.LogCount("convex hull"), 1);
    EXPECT_NEAR(g.GetTransform().Position().y, 0.0f, 0.05f) << "rests on its flat base";
}

TEST(Colliders, CopiesKeepTheirFieldsAndRegisteringTwiceChangesNothing) {
    PhysicsApp p;
    // PhysicsApp already has a physics world, so this is the second registration; it must leave
    // the existing world in place, as p.world still points to it.
    RegisterPhysics(p.app);
    EXPECT_EQ(p.app.GetSystem<PhysicsWorld>(), p.world);
    GameObject& tpl = p.app.CreateTemplate("Thing");
    Rigidbody& rb = tpl.AddComponent<Rigidbody>();
    rb.mass = 7;
    rb.freezeRotation = true;
    auto& box = tpl.AddComponent<BoxCollider>();
    box.size = {1, 2, 3};
    box.isTrigger = true;
    auto& wheel = tpl.AddComponent<WheelCollider>();
    // A value inside a nested struct, which a copy of the top-level fields alone could lose.
    wheel.sidewaysFriction.stiffness = 2;
    GameObject* copy = p.app.Instantiate(tpl);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<Rigidbody>()->mass, 7);
    EXPECT_TRUE(copy->GetComponent<Rigidbody>()->freezeRotation);
    EXPECT_EQ(copy->GetComponent<BoxCollider>()->size, Vector3(1, 2, 3));
    EXPECT_TRUE(copy->GetComponent<BoxCollider>()->isTrigger);
    EXPECT_EQ(copy->GetComponent<WheelCollider>()->sidewaysFriction.stiffness, 2);
    EXPECT_NE(p.app.Types().Find("CharacterJoint"), nullptr);
    EXPECT_NE(p.app.Types().Find("MeshCollider"), nullptr);
    p.app.RunFor(0.2);
    EXPECT_EQ(p.world->BodyCount(), 1) << "the template takes no part";
}

}  // namespace
}  // namespace pw
