// The world's copy of the scene keeps up with only what changed: colliders under a moving body
// follow a plain object moved between them and the body, colliders removed in any order leave the
// others in place, a static collider's layer change reaches the next query, and inside a frame
// the step's own comparison of the fields serves the queries after it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/physics_world_impl.h"
#include "physics_test_helpers.h"

namespace pw {
namespace {

using physics_test::PhysicsApp;

bool HitsAt(PhysicsApp& p, float x, float z, RaycastHit& hit) {
    return p.world->Raycast({x, 50, z}, {0, -1, 0}, hit, 100);
}

// A falling body "Cart" with a plain child "Arm" carrying a collider "Pad": moving the arm
// between steps (the body's own write-back moves everything below it each step) moves the pad.
TEST(WorldSync, AColliderUnderAPlainObjectUnderAMovingBodyFollowsThatObject) {
    struct Case {
        const char* what;
        int stepsBefore;
        bool readBetween;   // something reads the pad's world pose between the steps and the move
    } cases[] = {
        {"before any step", 0, false},
        {"after steps", 5, false},
        {"after steps, the pad's pose read", 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PhysicsApp p;
        Rigidbody& cart = p.FreeBody("Cart");
        cart.useGravity = true;
        cart.GetTransform().SetPosition({0, 20, 0});
        GameObject& arm = p.app.CreateObject("Arm", &cart.GetTransform());
        GameObject& pad = p.app.CreateObject("Pad", &arm.GetTransform());
        pad.GetTransform().SetLocalPosition({0, 0, 3});
        pad.AddComponent<BoxCollider>();
        RaycastHit hit;
        ASSERT_TRUE(HitsAt(p, 0, 3, hit));
        if (c.stepsBefore) p.RunSteps(c.stepsBefore);
        if (c.readBetween) (void)pad.GetTransform().Position();
        arm.GetTransform().SetLocalPosition({6, 0, 0});
        const Vector3 at = pad.GetTransform().Position();
        ASSERT_TRUE(HitsAt(p, at.x, at.z, hit)) << "the pad is where its object now is";
        EXPECT_EQ(hit.collider, pad.GetComponent<BoxCollider>());
        EXPECT_FALSE(HitsAt(p, 0, 3, hit)) << "and no longer where it was";
        p.RunSteps(3);
        const Vector3 later = pad.GetTransform().Position();
        ASSERT_TRUE(HitsAt(p, later.x, later.z, hit));
        EXPECT_NEAR(hit.point.y, later.y + 0.5f, 0.05f) << "and it goes on falling with the cart";
    }
}

TEST(WorldSync, CollidersRemovedInAnyOrderLeaveTheOthersInPlace) {
    PhysicsApp p;
    std::vector<BoxCollider*> boxes;
    for (int i = 0; i < 6; ++i) {
        GameObject& g = p.app.CreateObject("Box" + std::to_string(i));
        g.GetTransform().SetPosition({3.0f * float(i), 0, 0});
        boxes.push_back(&g.AddComponent<BoxCollider>());
    }
    p.RunSteps(1);
    boxes[1]->SetEnabled(false);
    boxes[4]->GetGameObject().SetActive(false);
    p.app.DestroyImmediate(&boxes[0]->GetGameObject());
    const bool present[] = {false, false, true, true, false, true};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        RaycastHit hit;
        ASSERT_EQ(HitsAt(p, 3.0f * float(i), 0, hit), present[i]);
        if (present[i]) {
            EXPECT_EQ(hit.collider, boxes[size_t(i)]);
        }
    }
    EXPECT_EQ(p.world->ColliderCount(), 3);
    boxes[1]->SetEnabled(true);
    boxes[5]->SetEnabled(false);
    p.RunSteps(1);
    RaycastHit hit;
    ASSERT_TRUE(HitsAt(p, 3, 0, hit));
    EXPECT_EQ(hit.collider, boxes[1]);
    EXPECT_FALSE(HitsAt(p, 15, 0, hit));
    EXPECT_EQ(p.world->ColliderCount(), 3);
}

TEST(WorldSync, AStaticCollidersLayerChangeReachesTheNextQuery) {
    PhysicsApp p;
    GameObject& wall = p.Ground(0, {4, 1, 4}, "Wall");
    RaycastHit hit;
    ASSERT_TRUE(HitsAt(p, 0, 0, hit));
    ASSERT_TRUE(HitsAt(p, 0, 0, hit));
    wall.SetLayer(2);   // ignore raycast
    EXPECT_FALSE(p.world->Raycast({0, 50, 0}, {0, -1, 0}, hit, 100, QueryFilter{LayerMask::DefaultRaycast()}));
    wall.SetLayer(0);
    EXPECT_TRUE(p.world->Raycast({0, 50, 0}, {0, -1, 0}, hit, 100, QueryFilter{LayerMask::DefaultRaycast()}));
}

// Calls `write` in FixedUpdate or, in Update, in the first frame that ran a step, then `check`
// right after it in that Update.
struct FrameProbe : Behaviour {
    bool inFixed = false;
    std::function<void()> write, check;
    int64_t stepsAtLastUpdate = -1;
    bool written = false, done = false;
    void FixedUpdate() override {
        if (inFixed && !written) {
            write();
            written = true;
        }
    }
    void Update() override {
        const int64_t steps = GetApp().GetTime().fixedStepCount;
        const bool stepped = stepsAtLastUpdate >= 0 && steps != stepsAtLastUpdate;
        stepsAtLastUpdate = steps;
        if (done || !stepped) return;
        if (!inFixed) write();
        if (inFixed && !written) return;
        check();
        done = true;
    }
};

// Inside a frame, what the step compared serves the queries after it: a move or a new collider
// reaches them at once, another field written after the step (in Update) at the next step or
// Sync(); one written before the step (in FixedUpdate) is read by the step itself.
TEST(WorldSync, InAFrameTheStepsFieldPassServesTheQueriesAfterIt) {
    struct Case {
        const char* what;
        bool inFixed;
        void (*write)(PhysicsApp& p, BoxCollider& post);
        float atOnce, afterSync;   // the height the ray hits
    } cases[] = {
        {"moved in Update", false, [](PhysicsApp&, BoxCollider& b) { b.GetTransform().SetPosition({0, 3, 0}); }, 3.5f, 3.5f},
        {"a collider added in Update", false,
         [](PhysicsApp& p, BoxCollider&) {
             GameObject& g = p.app.CreateObject("Cap");
             g.GetTransform().SetPosition({0, 5, 0});
             g.AddComponent<BoxCollider>();
         },
         5.5f, 5.5f},
        {"grown in Update", false, [](PhysicsApp&, BoxCollider& b) { b.size = {1, 5, 1}; }, 1.5f, 3.5f},
        {"made a trigger in Update", false, [](PhysicsApp&, BoxCollider& b) { b.isTrigger = true; }, 1.5f, 0.0f},
        {"grown in FixedUpdate", true, [](PhysicsApp&, BoxCollider& b) { b.size = {1, 5, 1}; }, 3.5f, 3.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PhysicsApp p;
        p.Ground(0);
        GameObject& postObject = p.app.CreateObject("Post");
        postObject.GetTransform().SetPosition({0, 1, 0});
        BoxCollider& post = postObject.AddComponent<BoxCollider>();
        const QueryFilter solids{LayerMask::DefaultRaycast(), QueryTriggerInteraction::Ignore};
        float atOnce = -1, afterSync = -1;
        auto probeHeight = [&] {
            RaycastHit hit;
            return p.world->Raycast({0, 20, 0}, {0, -1, 0}, hit, 100, solids) ? hit.point.y : -1.0f;
        };
        FrameProbe& probe = p.app.Spawn<FrameProbe>("Probe");
        probe.inFixed = c.inFixed;
        probe.write = [&] { c.write(p, post); };
        probe.check = [&] {
            atOnce = probeHeight();
            p.world->Sync();
            afterSync = probeHeight();
        };
        ASSERT_TRUE(p.app.RunUntilOrFail([&] { return probe.done; }, 20, "a frame with a step"));
        EXPECT_NEAR(atOnce, c.atOnce, 1e-3f);
        EXPECT_NEAR(afterSync, c.afterSync, 1e-3f);
    }
}

// Inside a frame, after the step's pass, a query looks at the bodies again only when one has work
// waiting: a body swept by MovePosition between two queries is where the sweep put it.
TEST(WorldSync, InAFrameAQueryAfterASweepSeesTheSweptBody) {
    PhysicsApp p;
    p.Ground(0);
    Rigidbody& rb = p.Box("Lift", {0, 1, 0});
    rb.isKinematic = true;
    auto probeHeight = [&] {
        RaycastHit hit;
        return p.world->Raycast({0, 20, 0}, {0, -1, 0}, hit, 100) ? hit.point.y : -1.0f;
    };
    float before = -1, after = -1;
    FrameProbe& probe = p.app.Spawn<FrameProbe>("Probe");
    probe.write = [&] {
        before = probeHeight();
        rb.MovePosition({0, 4, 0});
    };
    probe.check = [&] { after = probeHeight(); };
    ASSERT_TRUE(p.app.RunUntilOrFail([&] { return probe.done; }, 20, "a frame with a step"));
    EXPECT_NEAR(before, 1.5f, 1e-3f);
    EXPECT_NEAR(after, 4.5f, 1e-3f);
}

// The table of what each followed transform carries keeps every entry findable through growth and
// through removals in any order (removal shifts the later entries of a probe run back).
TEST(WorldSync, TheTableOfCarriedTransformsKeepsEveryEntryThroughAddsAndRemovals) {
    PhysicsWorld::Impl::CarriedTable table;
    constexpr int kCount = 3000;
    // Addresses only (never read): close together, as objects of one scene are.
    auto key = [](int i) { return reinterpret_cast<const Transform*>(uintptr_t(0x10000) + uintptr_t(i) * 48); };
    for (int i = 0; i < kCount; ++i) table.Get(key(i)).body = reinterpret_cast<Rigidbody*>(uintptr_t(i + 1));
    std::vector<int> order(kCount);
    for (int i = 0; i < kCount; ++i) order[i] = (i * 1237) % kCount;   // 1237 is prime to kCount
    std::vector<bool> gone(kCount, false);
    for (int n = 0; n < kCount; ++n) {
        int i = order[n];
        PhysicsWorld::Impl::Carried* c = table.Find(key(i));
        ASSERT_NE(c, nullptr) << i;
        table.Erase(*c);
        gone[i] = true;
        if (n % 97 != 0) continue;
        for (int k = 0; k < kCount; ++k) {
            PhysicsWorld::Impl::Carried* found = table.Find(key(k));
            if (gone[k]) {
                ASSERT_EQ(found, nullptr) << k;
            } else {
                ASSERT_NE(found, nullptr) << k;
                ASSERT_EQ(found->body, reinterpret_cast<Rigidbody*>(uintptr_t(k + 1)));
            }
        }
    }
    EXPECT_EQ(table.Find(key(0)), nullptr);
}

}  // namespace
}  // namespace pw
