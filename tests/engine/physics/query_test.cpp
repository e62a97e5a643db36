/*
 * Checks what rays, line casts, sphere casts and overlap tests report about a physics scene, and
 * that they report its present state. A test places colliders, often changes a transform, size,
 * layer or parent, and then queries, with or without steps in between, since that timing is what
 * many of the tests are about. The rays run straight along y or z, so the expected hit is one
 * coordinate that follows from position, half size and scale. Queries go to the PhysicsWorld
 * directly, or through the free Physics functions, which need a current App set by App::Scope.
 */
#include <gtest/gtest.h>

#include "physics_test_helpers.h"

namespace pw {
namespace {

using physics_test::PhysicsApp;

// Ground (top at y = 0), a body "Crate" at y = 2 whose collider sits on a child "Shell".
struct QueryScene {
    // The app in p holds the objects that the pointers below refer to, so they are good only while
    // the scene lives.
    PhysicsApp p;
    GameObject* ground;
    Rigidbody* crate;
    BoxCollider* shell;

    // Body and collider sit on different objects, so a query has to walk up from the shell to find
    // its body. Being kinematic keeps the crate at y = 2, with the shell's top face at 2.5.
    QueryScene() {
        ground = &p.Ground(0);
        GameObject& root = p.app.CreateObject("Crate");
        root.GetTransform().SetPosition({0, 2, 0});
        crate = &root.AddComponent<Rigidbody>();
        crate->isKinematic = true;
        GameObject& child = p.app.CreateObject("Shell", &root.GetTransform());
        shell = &child.AddComponent<BoxCollider>();
    }
};

TEST(Queries, RaycastNamesTheBodyTransformOrTheCollidersOwn) {
    QueryScene s;
    RaycastHit hit;
    // From y = 10 down to the top face at 2.5 is a distance of 7.5.
    ASSERT_TRUE(s.p.world->Raycast({0, 10, 0}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 2.5f, 1e-3f);
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    EXPECT_EQ(hit.collider, s.shell);
    EXPECT_EQ(hit.rigidbody, s.crate);
    EXPECT_EQ(hit.transform, &s.crate->GetTransform()) << "the owning body's transform, not the child's";

    // At x = 5 the ray passes well beside the crate, which ends at x = 0.5, and reaches the
    // ground.
    ASSERT_TRUE(s.p.world->Raycast({5, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, s.ground->GetComponent<BoxCollider>());
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.transform, &s.ground->GetTransform()) << "no body: the collider's own";
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);

    EXPECT_FALSE(s.p.world->Raycast({0, 10, 0}, {0, 1, 0}, hit)) << "nothing above";
    // A reach of 5 from y = 10 ends at y = 5, still 2.5 above the crate.
    EXPECT_FALSE(s.p.world->Raycast({0, 10, 0}, {0, -1, 0}, hit, 5.0f)) << "out of reach";
    EXPECT_FALSE(s.p.world->Raycast({0, 10, 0}, {0, 0, 0}, hit)) << "no direction";

    // The free function reads the current App.
    App::Scope scope(s.p.app);
    EXPECT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, s.shell);
}

TEST(Queries, LayerMasksAndTheIgnoreRaycastLayer) {
    // A mask holds one bit per layer. ~(1u << 8) clears only bit 8, so the ground on its default
    // layer can still be hit, while Of(8) leaves nothing but the crate's layer.
    struct Case {
        const char* name;
        int crateLayer;
        LayerMask mask;
        bool hitsCrate;
    } cases[] = {
        {"default mask, default layer", 0, LayerMask::DefaultRaycast(), true},
        {"mask without the crate's layer", 8, LayerMask{~(1u << 8)}, false},
        {"mask of the crate's layer only", 8, LayerMask::Of(8), true},
        {"Ignore Raycast is left out by default", kIgnoreRaycastLayer, LayerMask::DefaultRaycast(), false},
        {"Ignore Raycast is hit when asked", kIgnoreRaycastLayer, LayerMask::All(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QueryScene s;
        // The layer is set on the collider's object and not on the body's, so these cases also
        // show that the collider's own layer decides.
        s.shell->GetGameObject().SetLayer(c.crateLayer);
        RaycastHit hit;
        bool any = s.p.world->Raycast({0, 10, 0}, {0, -1, 0}, hit, PhysicsWorld::kInfinity, {c.mask});
        // When the crate is masked out the ray may go on to the ground, so a hit is allowed as
        // long as it isn't the shell.
        if (c.hitsCrate) {
            ASSERT_TRUE(any);
            EXPECT_EQ(hit.collider, s.shell);
        } else if (any) {
            EXPECT_NE(hit.collider, s.shell);
        }
    }
}

TEST(Queries, TriggersAreHitUnlessTold) {
    // The query's own setting wins over the world's; UseGlobal is the one value that falls back to
    // queriesHitTriggers.
    struct Case {
        const char* name;
        bool worldHitsTriggers;
        QueryTriggerInteraction q;
        bool hitsTrigger;
    } cases[] = {
        {"default", true, QueryTriggerInteraction::UseGlobal, true},
        {"ignore", true, QueryTriggerInteraction::Ignore, false},
        {"world setting off", false, QueryTriggerInteraction::UseGlobal, false},
        {"collide overrides the world", false, QueryTriggerInteraction::Collide, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QueryScene s;
        s.shell->isTrigger = true;
        s.p.world->queriesHitTriggers = c.worldHitsTriggers;
        RaycastHit hit;
        // This succeeds in all four cases, because the solid ground catches a ray that skips the
        // trigger; which collider was hit tells them apart.
        ASSERT_TRUE(s.p.world->Raycast({0, 10, 0}, {0, -1, 0}, hit, PhysicsWorld::kInfinity, {.triggers = c.q}));
        EXPECT_EQ(hit.collider == s.shell, c.hitsTrigger);
        // The small sphere lies wholly inside the shell and 1.8 m above the ground, so the shell
        // is the only thing it can find.
        auto overlap = s.p.world->OverlapSphere({0, 2, 0}, 0.2f, {.triggers = c.q});
        EXPECT_EQ(overlap.size(), c.hitsTrigger ? 1u : 0u);
    }
}

TEST(Queries, RaycastAllLinecastSphereCastAndOverlapSphere) {
    QueryScene s;
    GameObject& high = s.p.app.CreateObject("High");
    high.GetTransform().SetPosition({0, 6, 0});
    high.AddComponent<SphereCollider>().radius = 0.5f;

    // The ray meets the ball's top at y = 6.5, the crate's at 2.5 and the ground at 0, giving
    // distances of 3.5, 7.5 and 10. The results have to come nearest first.
    auto all = s.p.world->RaycastAll({0, 10, 0}, {0, -1, 0});
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].collider, high.GetComponent<SphereCollider>());
    EXPECT_EQ(all[1].collider, s.shell);
    EXPECT_EQ(all[2].collider, s.ground->GetComponent<BoxCollider>());
    EXPECT_LT(all[0].distance, all[1].distance);
    EXPECT_LT(all[1].distance, all[2].distance);

    RaycastHit hit;
    EXPECT_TRUE(s.p.world->Linecast({0, 10, 0}, {0, 5, 0}, hit));
    EXPECT_EQ(hit.collider, high.GetComponent<SphereCollider>());
    EXPECT_FALSE(s.p.world->Linecast({3, 10, 0}, {3, 0.5f, 0}, hit)) << "stops short of the ground";
    EXPECT_TRUE(s.p.world->Linecast({3, 10, 0}, {3, -0.5f, 0}, hit));

    // A sphere of radius 0.5 swept down beside the high ball, past it, onto the crate.
    ASSERT_TRUE(s.p.world->SphereCast({0.0f, 4.0f, 0}, 0.5f, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, s.shell);
    // The distance is how far the sphere's centre travels, from y = 4 to 3, while hit.point lies
    // on the crate's surface at 2.5.
    EXPECT_NEAR(hit.distance, 4.0f - 3.0f, 0.02f) << "the centre stops 0.5 above the crate's top";
    EXPECT_NEAR(hit.point.y, 2.5f, 0.02f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 0.02f);

    // The crate's top is 2.0 below this centre, out of the 1.6 radius, but the ball's surface is
    // only 1.5 - 0.5 = 1.0 above it.
    auto found = s.p.world->OverlapSphere({0, 4.5f, 0}, 1.6f);
    EXPECT_EQ(found.size(), 1u);
    // Now the crate's top is 1.75 away and the ball's surface 1.25, both within 2.0; the ground,
    // 4.25 away, stays out.
    found = s.p.world->OverlapSphere({0, 4.25f, 0}, 2.0f);
    EXPECT_EQ(found.size(), 2u);
    found = s.p.world->OverlapSphere({0, 4.25f, 0}, 2.0f, {LayerMask::None()});
    EXPECT_TRUE(found.empty());
}

// No frame or step runs anywhere in this test, so a query has to take in pending changes by
// itself. The changes add up: the wall moved to z = 3 is then scaled, resized and given a second
// collider.
TEST(Queries, MovedScaledAddedAndRemovedCollidersAreSeenAtOnce) {
    PhysicsApp p;
    GameObject& wall = p.app.CreateObject("Wall");
    wall.AddComponent<BoxCollider>();
    RaycastHit hit;
    ASSERT_TRUE(p.world->Raycast({0, 0, -10}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.point.z, -0.5f, 1e-3f);

    wall.GetTransform().SetPosition({0, 0, 3});
    ASSERT_TRUE(p.world->Raycast({0, 0, -10}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.point.z, 2.5f, 1e-3f) << "a static collider follows its object";

    // The half depth grows from 0.5 to 0.5 * 4 = 2, so the near face is at 3 - 2 = 1.
    wall.GetTransform().SetLocalScale({1, 1, 4});
    ASSERT_TRUE(p.world->Raycast({0, 0, -10}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.point.z, 1.0f, 1e-3f) << "the object's scale sizes the shape";

    // Size and scale multiply: 0.5 * 4 = 2 m deep, with the near face at 3 - 1 = 2.
    wall.GetComponent<BoxCollider>()->size = {1, 1, 0.5f};
    ASSERT_TRUE(p.world->Raycast({0, 0, -10}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.point.z, 2.0f, 1e-3f) << "a new size";

    SphereCollider& extra = wall.AddComponent<SphereCollider>();
    extra.center = {0, 0, -2};   // local: scaled by 4 along z, so at z = 3 - 8
    extra.radius = 0.5f;
    ASSERT_TRUE(p.world->Raycast({0, 0, -10}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, &extra);
    EXPECT_NEAR(hit.point.z, -5.0f - 2.0f, 1e-2f) << "radius 0.5 times the largest scale, 4";

    // The sphere has to be gone for the very next ray, which then meets the box behind it again.
    p.app.DestroyImmediate(&extra);
    ASSERT_TRUE(p.world->Raycast({0, 0, -10}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, wall.GetComponent<BoxCollider>());

    wall.GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_FALSE(p.world->Raycast({0, 0, -10}, {0, 0, 1}, hit));
}

TEST(Queries, StaticTriangleMeshIsHitOnBothFaces) {
    PhysicsApp p;
    GameObject& g = p.app.CreateObject("Floor");
    g.GetTransform().SetPosition({0, 1, 0});
    auto& mesh = g.AddComponent<MeshCollider>();
    // Both triangles are wound the same way, so one of the two rays below meets the front of the
    // mesh and the other its back. The triangles share the diagonal x = z, and the rays at (0.5,
    // 0.5) run right through that edge, where no gap may open.
    mesh.SetMesh({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}}, {0, 2, 1, 0, 3, 2});
    RaycastHit hit;
    ASSERT_TRUE(p.world->Raycast({0.5f, 5, 0.5f}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);
    EXPECT_EQ(hit.collider, &mesh);
    ASSERT_TRUE(p.world->Raycast({0.5f, -5, 0.5f}, {0, 1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);
    EXPECT_FALSE(p.world->Raycast({3, 5, 0}, {0, -1, 0}, hit)) << "beside the mesh";

    // The box is 0.4 m high, so at rest its centre is 0.2 above the mesh at y = 1.
    Rigidbody& ball = p.Box("ball", {0.2f, 3, 0.2f}, {0.4f, 0.4f, 0.4f});
    p.app.RunFor(2.0);
    EXPECT_NEAR(ball.GetTransform().Position().y, 1.2f, 0.03f) << "a body rests on the mesh";
}

TEST(Queries, NoPhysicsWorldIsOneErrorAndNoHit) {
    // With the modules not registered the app has no PhysicsWorld; the free function must then
    // return false and log the problem instead of failing on a missing world.
    TestApp app(TestAppOptions(), /*registerModules=*/false);
    App::Scope scope(app);
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(app.LogCount("no physics world"), 1);
}

}  // namespace
// The step leaves an awake body's box where it worked it out: around where the body was and where
// its velocity would take it. A box knocked away by a ball in that step ends up outside it; a
// query on the box's layer, also one after a query on another layer, finds it where it is.
TEST(Queries, RightAfterAStepAQueryOnABodysLayerFindsItWhereTheSolverPutIt) {
    // The ball starts with its surface 0.01 inside the box's side, so they touch in the first
    // step. At 20 m/s it covers 0.4 m in a 0.02 s step, enough to push the box clearly off its old
    // place.
    PhysicsApp p;
    Rigidbody& box = p.Box("Box", {0, 100, 0});
    box.useGravity = false;
    box.GetGameObject().SetLayer(4);
    Rigidbody& ball = p.FreeBody("Ball");
    ball.GetTransform().SetPosition({-0.99f, 100, 0});
    ball.SetVelocity({20, 0, 0});
    p.RunSteps(1);
    const float x = box.GetTransform().Position().x;
    // The ray goes down at x + 0.45, so x has to exceed 0.05 for it to pass the old side at 0.5;
    // with 0.12 it is at 0.57 or more, where only the moved box can be hit.
    ASSERT_GT(x, 0.12f) << "the ball knocked the box away";
    // Down through the box's far side, beyond where it stood.
    const Vector3 from{x + 0.45f, 105, 0};
    RaycastHit hit;
    // Layer 0 holds the ball, which is well to the left of this ray, and not the box. The query
    // comes first so that the next one, on layer 4, is asked after a query on another layer.
    EXPECT_FALSE(p.world->Raycast(from, {0, -1, 0}, hit, 10, {LayerMask{1u}}));
    ASSERT_TRUE(p.world->Raycast(from, {0, -1, 0}, hit, 10, {LayerMask{1u << 4}}));
    EXPECT_EQ(hit.rigidbody, &box);
}

// A body's moves leave its colliders' scale readings alone; a scale change anywhere up a
// collider's chain reshapes it, after such moves too.
TEST(Queries, ABodysColliderTakesScalesUpItsChainAfterTheBodysMoves) {
    // The wall has no body of its own and counts as part of the cart, two levels up. The cart's
    // ball reaches y = 0.5, or 1 once scaled, so it stays under the ray at y = 2.
    PhysicsApp p;
    Rigidbody& cart = p.FreeBody("Cart");
    cart.GetTransform().SetPosition({0, 0, 0});
    GameObject& mid = p.app.CreateObject("Mid", &cart.GetTransform());
    mid.GetTransform().SetLocalPosition({0, 2, 0});
    GameObject& wall = p.app.CreateObject("Wall", &mid.GetTransform());
    wall.AddComponent<BoxCollider>();
    // EXPECT is used here because a fatal ASSERT can't be used in a function that returns a value.
    auto hitZ = [&] {
        RaycastHit hit;
        EXPECT_TRUE(p.world->Raycast({0, 2, -10}, {0, 0, 1}, hit));
        return hit.point.z;
    };
    p.RunSteps(2);
    EXPECT_NEAR(hitZ(), -0.5f, 1e-3f);
    // Ten steps of 0.02 s at 5 m/s carry the cart about 1 m along z. It is stopped afterwards so
    // that z stays valid for the scale checks.
    cart.SetVelocity({0, 0, 5});
    p.RunSteps(10);
    cart.SetVelocity({0, 0, 0});
    p.RunSteps(1);
    const float z = cart.GetTransform().Position().z;
    ASSERT_GT(z, 0.5f) << "the cart's write-back moved it";
    EXPECT_NEAR(hitZ(), z - 0.5f, 1e-3f);
    mid.GetTransform().SetLocalScale({1, 1, 4});
    p.RunSteps(1);
    EXPECT_NEAR(hitZ(), z - 2.0f, 1e-3f) << "the middle scaled";
    // The scales multiply along the chain: 4 from the middle and 2 from the cart make the wall 8
    // deep, so its near face is 4 before its centre.
    cart.GetTransform().SetLocalScale({1, 1, 2});
    p.RunSteps(1);
    EXPECT_NEAR(hitZ(), z - 4.0f, 1e-3f) << "the cart scaled";
}

TEST(Queries, AStaticColliderFollowsMovesScalesAndReparentingUpItsChain) {
    PhysicsApp p;
    GameObject& root = p.app.CreateObject("Root");
    GameObject& mid = p.app.CreateObject("Mid");
    GameObject& other = p.app.CreateObject("Other");
    GameObject& wall = p.app.CreateObject("Wall");
    mid.GetTransform().SetParent(&root.GetTransform());
    wall.GetTransform().SetParent(&mid.GetTransform());
    wall.AddComponent<BoxCollider>();
    other.GetTransform().SetPosition({0, 0, -4});
    // The cases share one scene and build on each other, so their order matters. With the root at
    // z = 3 the face is at 2.5; the middle's scale of 4 makes it 3 - 2 = 1; under the other object
    // at z = -4 that scale no longer applies, giving -4.5.
    struct Case {
        const char* what;
        void (*change)(GameObject& root, GameObject& mid, GameObject& other, GameObject& wall);
        float hitZ;
    } cases[] = {
        {"as placed", [](GameObject&, GameObject&, GameObject&, GameObject&) {}, -0.5f},
        {"the root moved", [](GameObject& r, GameObject&, GameObject&, GameObject&) { r.GetTransform().SetPosition({0, 0, 3}); }, 2.5f},
        {"the middle scaled", [](GameObject&, GameObject& m, GameObject&, GameObject&) { m.GetTransform().SetLocalScale({1, 1, 4}); }, 1.0f},
        {"reparented, keeping the local pose",
         [](GameObject&, GameObject&, GameObject& o, GameObject& w) { w.GetTransform().SetParent(&o.GetTransform(), false); }, -4.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change(root, mid, other, wall);
        p.app.RunFrames(1);
        RaycastHit hit;
        ASSERT_TRUE(p.world->Raycast({0, 0, -10}, {0, 0, 1}, hit));
        EXPECT_NEAR(hit.point.z, c.hitZ, 1e-3f);
    }
}

}  // namespace pw

namespace pw {
namespace {

// A long thin slab (a runway: 20 x 0.1 x 300 m) over a thick ground box: short rays straight down,
// from wheel height over the whole slab, hit the slab's top, not the ground below it.
TEST(Queries, ShortRaysDownOntoALongThinSlabHitItsTop) {
    // The slab's top is at y = 0.1 and the ground's at 0. A ray from 0.35 with a reach of 0.5 ends
    // at -0.15, so it could reach both, and a skipped slab shows up as a hit on the ground.
    physics_test::PhysicsApp p;
    GameObject& ground = p.app.CreateObject("Ground");
    ground.GetTransform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().size = {560, 1, 800};
    GameObject& slab = p.app.CreateObject("Slab");
    slab.GetTransform().SetPosition({0, 0.05f, 0});
    BoxCollider& top = slab.AddComponent<BoxCollider>();
    top.size = {20, 0.1f, 300};
    p.world->Sync();
    // Counting the misses over the 41 by 5 grid of rays gives one failure with a total instead of
    // up to 205 separate ones.
    int misses = 0;
    for (float z = -140; z <= 140; z += 7)
        for (float x : {-8.0f, -0.3f, 0.0f, 0.3f, 8.0f}) {
            RaycastHit hit;
            bool any = p.world->Raycast({x, 0.35f, z}, {0, -1, 0}, hit, 0.5f);
            // The tolerance of 0.01 is a tenth of the gap between the two tops, so they can't be
            // confused.
            if (!any || hit.collider != &top || std::abs(hit.point.y - 0.1f) > 0.01f) ++misses;
        }
    EXPECT_EQ(misses, 0);
}

}  // namespace
}  // namespace pw

namespace pw {
namespace {

// Queries asked one right after another (a camera's two rays) share what the world knows of the
// scene; a change made between two of them, with no frame in between, is still seen by the second.
TEST(Queries, BackToBackQueriesSeeAChangeMadeBetweenThem) {
    // The heights start from the crate at y = 2 with a half height of 0.5. Moving the shell up 1
    // gives 3.5, hanging it under the object at y = 6 gives 6.5, and a height of 3 gives 2 + 1.5 =
    // 3.5. In the last two cases the filter skips the shell and the ray lands on the ground at 0.
    struct Case {
        const char* what;
        void (*change)(QueryScene& s, GameObject& other);
        bool hit;
        float hitY;
    } cases[] = {
        {"nothing changed", [](QueryScene&, GameObject&) {}, true, 2.5f},
        {"the body moved", [](QueryScene& s, GameObject&) { s.crate->GetTransform().SetPosition({0, 4, 0}); }, true, 4.5f},
        {"the collider moved on its body",
         [](QueryScene& s, GameObject&) { s.shell->GetTransform().SetLocalPosition({0, 1, 0}); }, true, 3.5f},
        {"the collider was put under a static object",
         [](QueryScene& s, GameObject& o) { s.shell->GetTransform().SetParent(&o.GetTransform(), false); }, true, 6.5f},
        {"the collider grew", [](QueryScene& s, GameObject&) { s.shell->size = {1, 3, 1}; }, true, 3.5f},
        {"the collider became a trigger", [](QueryScene& s, GameObject&) { s.shell->isTrigger = true; }, true, 0.0f},
        {"the object went to the ignored layer",
         [](QueryScene& s, GameObject&) { s.shell->GetGameObject().SetLayer(2); }, true, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QueryScene s;
        GameObject& other = s.p.app.CreateObject("Other");
        // This object has no collider, so it can't stop the ray before the shell is moved under
        // it.
        other.GetTransform().SetPosition({0, 6, 0});
        const QueryFilter solids{LayerMask::DefaultRaycast(), QueryTriggerInteraction::Ignore};
        RaycastHit hit;
        ASSERT_TRUE(s.p.world->Raycast({0, 20, 0}, {0, -1, 0}, hit, 100, solids));
        ASSERT_NEAR(hit.point.y, 2.5f, 1e-3f);
        // Asked twice on an unchanged scene, so that the change below comes after a query that
        // could reuse what the first one gathered.
        ASSERT_TRUE(s.p.world->Raycast({0, 20, 0}, {0, -1, 0}, hit, 100, solids));
        c.change(s, other);
        ASSERT_EQ(s.p.world->Raycast({0, 20, 0}, {0, -1, 0}, hit, 100, solids), c.hit);
        EXPECT_NEAR(hit.point.y, c.hitY, 1e-3f);
    }
}

}  // namespace
}  // namespace pw

namespace pw {
namespace {

// Steps one after another, with nothing else moving in between: a query after them finds each
// body where its object now is, also a kinematic body carried by a falling parent body (its pose
// comes from the parent, not from its own write-back), whether it was there from the start or put
// there once the cart had fallen for a while.
TEST(Queries, AfterStepsABodyAndABodyItsParentCarriesAreWhereTheirObjectsAre) {
    // Thirty steps are 0.6 s, a fall of about 1.8 m. A flag parented later hangs still for the
    // first 10 steps, because a kinematic body doesn't fall by itself, and goes down only with the
    // cart.
    for (bool parentedLater : {false, true}) {
        SCOPED_TRACE(parentedLater ? "parented after some steps" : "parented from the start");
        PhysicsApp p;
        Rigidbody& cart = p.FreeBody("Cart");
        cart.useGravity = true;
        cart.GetTransform().SetPosition({0, 50, 0});
        GameObject& flag = p.app.CreateObject("Flag", parentedLater ? nullptr : &cart.GetTransform());
        // The flag is 3 m to the side, so a ray down onto one of the two bodies can't meet the
        // other.
        flag.GetTransform().SetPosition({3, 50, 0});
        flag.AddComponent<BoxCollider>();
        flag.AddComponent<Rigidbody>().isKinematic = true;
        if (parentedLater) {
            p.RunSteps(10);
            flag.GetTransform().SetParent(&cart.GetTransform());
        }
        p.RunSteps(30);
        ASSERT_LT(cart.GetTransform().Position().y, 49.0f) << "the cart falls";
        ASSERT_LT(flag.GetTransform().Position().y, 49.5f) << "the flag goes down with the cart";
        struct Case { const char* what; Transform* t; } cases[] = {{"the cart", &cart.GetTransform()}, {"the flag", &flag.GetTransform()}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            // The expected place is read from the object and not worked out from the fall, so the
            // check doesn't depend on how the solver integrates. The cart's ball and the flag's
            // box both reach 0.5 above their centres.
            const Vector3 at = c.t->Position();
            RaycastHit hit;
            ASSERT_TRUE(p.world->Raycast(at + Vector3{0, 20, 0}, {0, -1, 0}, hit, 40));
            EXPECT_EQ(&hit.rigidbody->GetTransform(), c.t);
            EXPECT_NEAR(hit.point.y, at.y + 0.5f, 1e-2f);
        }
    }
}

}  // namespace
}  // namespace pw

namespace pw {
namespace {

// A body set somewhere else between steps is boxed again by the next step; a query before it,
// also one after an earlier query on the body's layer, finds it at its new place.
TEST(Queries, ABodyPutElsewhereBetweenStepsIsFoundThereAtOnce) {
    PhysicsApp p;
    Rigidbody& box = p.Box("Box", {0, 100, 0});
    box.useGravity = false;
    box.GetGameObject().SetLayer(4);
    p.RunSteps(1);
    const LayerMask layer{1u << 4};
    RaycastHit hit;
    // This first query on the layer matters: whatever the world keeps from it must not hide the
    // move that follows.
    ASSERT_TRUE(p.world->Raycast({0, 105, 0}, {0, -1, 0}, hit, 10, {layer}));
    box.SetPosition({10, 100, 0});
    ASSERT_TRUE(p.world->Raycast({10, 105, 0}, {0, -1, 0}, hit, 10, {layer})) << "at its new place";
    EXPECT_EQ(hit.rigidbody, &box);
    EXPECT_FALSE(p.world->Raycast({0, 105, 0}, {0, -1, 0}, hit, 10, {layer})) << "gone from the old one";
    box.SetRotation(Quaternion::Euler({0, 0, 45}));
    // Turned by 45 degrees, the box reaches 0.707 to the side instead of 0.5. The ray at 0.65 from
    // its centre would miss the unturned box, so a hit proves that the new rotation is seen
    // without a step.
    ASSERT_TRUE(p.world->Raycast({10.65f, 105, 0}, {0, -1, 0}, hit, 10, {layer})) << "a corner turned out";
    EXPECT_EQ(hit.rigidbody, &box);
}

}  // namespace
}  // namespace pw
