// TransformWatch: which followed transforms moved since the last look (their own changes, their
// parents', their object's layer), each once; unfollowed ones are not reported.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/transform_watch.h"
#include "support/test_app.h"

namespace pw {
namespace {

struct WatchScene {
    TestApp app;
    TransformWatch watch;
    std::vector<const Transform*> moved;
    Transform* root;
    Transform* plain;   // followed by nobody, between root and leaf
    Transform* leaf;

    WatchScene() {
        root = &app.CreateObject("Root").GetTransform();
        plain = &app.CreateObject("Plain", root).GetTransform();
        leaf = &app.CreateObject("Leaf", plain).GetTransform();
        watch.Follow(*leaf);
    }
    // The transforms reported since the last call; reading their world pose, as a system does.
    std::vector<const Transform*> Take() {
        watch.TakeMoved(moved);
        for (const Transform* t : moved) t->Position();
        return moved;
    }
};

TEST(TransformWatch, AFollowedTransformIsReportedOncePerChangeOfItsOwnOrOfAParent) {
    struct Case {
        const char* what;
        void (*change)(WatchScene& s);
        bool reported;
    } cases[] = {
        {"nothing changed", [](WatchScene&) {}, false},
        {"its own position", [](WatchScene& s) { s.leaf->SetLocalPosition({1, 0, 0}); }, true},
        {"its own scale, twice", [](WatchScene& s) { s.leaf->SetLocalScale({2, 2, 2}); s.leaf->SetLocalScale({3, 3, 3}); }, true},
        {"the root moved", [](WatchScene& s) { s.root->SetPosition({0, 5, 0}); }, true},
        {"the plain parent between turned", [](WatchScene& s) { s.plain->SetLocalEulerAngles({0, 90, 0}); }, true},
        {"it was re-parented", [](WatchScene& s) { s.leaf->SetParent(s.root); }, true},
        {"its object's layer changed", [](WatchScene& s) { s.leaf->GetGameObject().SetLayer(4); }, true},
        {"its object's layer was set to the one it has", [](WatchScene& s) { s.leaf->GetGameObject().SetLayer(0); }, false},
        {"its own pose set to the one it has",
         [](WatchScene& s) {
             s.leaf->SetLocalPosition(s.leaf->LocalPosition());
             s.leaf->SetLocalRotation(s.leaf->LocalRotation());
             s.leaf->SetLocalScale(s.leaf->LocalScale());
         },
         false},
        {"a sibling moved", [](WatchScene& s) { s.app.CreateObject("Other", s.plain).GetTransform().SetLocalPosition({1, 1, 1}); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WatchScene s;
        ASSERT_EQ(s.Take(), std::vector<const Transform*>{s.leaf}) << "following reports it at once";
        ASSERT_TRUE(s.Take().empty());
        c.change(s);
        auto moved = s.Take();
        EXPECT_EQ(moved.size(), c.reported ? 1u : 0u);
        EXPECT_TRUE(s.Take().empty()) << "reported once";
        // Read after the report, it hears of the parents' next change again.
        s.root->SetPosition({7, 0, 0});
        EXPECT_EQ(s.Take(), std::vector<const Transform*>{s.leaf});
    }
}

// A system that takes a moved transform and never reads its world pose (the physics world does
// not, for the colliders a moved body carries) still hears of every change above it, however
// often the parents move; and a re-parented or destroyed subtree takes its followed count along.
TEST(TransformWatch, AnUnreadTransformHearsOfEveryChangeAboveIt) {
    WatchScene s;
    s.Take();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        s.root->SetPosition({float(i + 1), 0, 0});
        s.plain->SetLocalEulerAngles({0, float(10 * (i + 1)), 0});
        s.watch.TakeMoved(s.moved);   // taken, not read
        EXPECT_EQ(s.moved, std::vector<const Transform*>{s.leaf});
    }
    // Moved under another root: the old root's moves reach it no more, the new root's do.
    Transform* other = &s.app.CreateObject("Other").GetTransform();
    s.plain->SetParent(other);
    s.watch.TakeMoved(s.moved);
    s.root->SetPosition({0, 9, 0});
    s.watch.TakeMoved(s.moved);
    EXPECT_TRUE(s.moved.empty()) << "the old root carries it no more";
    other->SetPosition({0, 0, 4});
    s.watch.TakeMoved(s.moved);
    EXPECT_EQ(s.moved, std::vector<const Transform*>{s.leaf});
    EXPECT_NEAR(s.leaf->Position().z, 4.0f, 1e-5f);
    // The followed leaf destroyed: its parents' moves report nothing, and nothing dangles.
    s.app.DestroyImmediate(&s.leaf->GetGameObject());
    s.app.RunFrames(1);
    other->SetPosition({0, 0, 5});
    s.plain->SetLocalPosition({1, 1, 1});
    s.watch.TakeMoved(s.moved);
    EXPECT_TRUE(s.moved.empty());
}

TEST(TransformWatch, FollowingIsCountedAndAnUnfollowedTransformIsNotReported) {
    WatchScene s;
    s.watch.Follow(*s.leaf);
    s.Take();
    s.watch.Unfollow(*s.leaf);
    s.leaf->SetLocalPosition({1, 0, 0});
    EXPECT_EQ(s.Take().size(), 1u) << "followed twice, unfollowed once";
    s.watch.Unfollow(*s.leaf);
    s.leaf->SetLocalPosition({2, 0, 0});
    EXPECT_TRUE(s.Take().empty());
    // Unfollowed while waiting to be reported: dropped (the transform may go).
    s.watch.Follow(*s.leaf);
    s.watch.Unfollow(*s.leaf);
    EXPECT_TRUE(s.Take().empty());
}

// A followed transform that goes (with its object) leaves the watch, reported or not.
TEST(TransformWatch, ATransformDestroyedWhileFollowedLeavesTheWatch) {
    WatchScene s;
    Transform* other = &s.app.CreateObject("Other", s.root).GetTransform();
    s.watch.Follow(*other);
    s.Take();
    s.leaf->SetLocalPosition({1, 0, 0});   // queued
    s.app.DestroyImmediate(&s.leaf->GetGameObject());
    s.app.RunFrames(1);   // the destroyed object's memory goes with the frame
    other->SetLocalPosition({0, 1, 0});
    EXPECT_EQ(s.Take(), std::vector<const Transform*>{other});
}

TEST(TransformWatch, TwoWatchesEachHearOfTheirOwn) {
    WatchScene a, b;
    a.Take();
    b.Take();
    b.leaf->SetLocalPosition({0, 1, 0});
    EXPECT_TRUE(a.Take().empty());
    EXPECT_EQ(b.Take(), std::vector<const Transform*>{b.leaf});
}

}  // namespace
}  // namespace pw
