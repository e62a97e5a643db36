// Transform: world pose from the chain of parents, re-parenting that keeps the world pose, the
// Euler convention, and look-up of children by path.
#include <gtest/gtest.h>

#include <functional>

#include "engine/math/math_expect.h"
#include "probe.h"
#include "support/test_app.h"

namespace pw {
namespace {

using pw::testing::Near;
using pw::testing::SameRotation;

// Checks poses, hierarchy edits and change counters of Transform against numbers worked out by
// hand or rebuilt from the local poses. The active-state and world-pose tables run their cases in
// order on one shared set of objects, so each case starts from what the earlier ones left, and
// moving or removing a row changes the rows after it. ChainMatrix and ChainRotation compute the
// world pose afresh by walking up the parents, and are the measure for whatever Transform may have
// cached. Where callbacks matter, a Probe's trace shows what a re-parenting set off.
TEST(Transform, ChildWorldPoseFollowsItsParent) {
    TestApp app;
    Transform& parent = app.CreateObject("Parent").GetTransform();
    Transform& child = app.CreateObject("Child", &parent).GetTransform();
    parent.SetPosition({10, 0, 0});
    parent.SetRotation(Quaternion::Euler(0, 90, 0));
    parent.SetLocalScale({2, 2, 2});
    child.SetLocalPosition({0, 0, 1});

    // The local (0, 0, 1) doubles to (0, 0, 2), the 90 degree turn about y makes it (2, 0, 0), and
    // the parent's (10, 0, 0) is added.
    EXPECT_TRUE(Near(child.Position(), {12, 0, 0})) << "one forward of the parent, scaled by 2, is +x";
    EXPECT_TRUE(SameRotation(child.Rotation(), Quaternion::Euler(0, 90, 0)));
    EXPECT_TRUE(Near(child.LossyScale(), {2, 2, 2}));
    EXPECT_TRUE(Near(child.Forward(), Vector3::Right()));
    EXPECT_TRUE(Near(parent.InverseTransformPoint(child.Position()), {0, 0, 1}));

    // The offset from the parent is (0, 4, 0). The turn about y leaves it as it is and the scale
    // of 2 halves it, giving the local (0, 2, 0).
    child.SetPosition({10, 4, 0});
    EXPECT_TRUE(Near(child.LocalPosition(), {0, 2, 0})) << "a world write sets the local value that gives it";
    child.SetRotation(Quaternion::Identity());
    // The local rotation has to cancel the parent's 90 degrees for the world rotation to be
    // identity.
    EXPECT_TRUE(SameRotation(child.LocalRotation(), Quaternion::Euler(0, -90, 0)));
}

TEST(Transform, SetParentKeepsTheWorldPoseUnlessAskedNotTo) {
    TestApp app;
    Transform& a = app.CreateObject("A").GetTransform();
    a.SetPosition({5, 0, 0});
    a.SetRotation(Quaternion::Euler(0, 90, 0));
    a.SetLocalScale({2, 2, 2});
    struct Case { bool stays; Vector3 world; };
    // In the second case the old position becomes the local one: (1, 2, 3) doubles to (2, 4, 6),
    // the 90 degree turn about y makes it (6, 4, -2), and adding (5, 0, 0) gives (11, 4, -2).
    Case cases[] = {{true, {1, 2, 3}}, {false, {5 + 3 * 2, 2 * 2, -1 * 2}}};
    for (auto [stays, world] : cases) {
        SCOPED_TRACE(stays);
        Transform& b = app.CreateObject("B").GetTransform();
        b.SetPosition({1, 2, 3});
        b.SetRotation(Quaternion::Euler(30, 0, 0));
        b.SetParent(&a, stays);
        EXPECT_EQ(b.Parent(), &a);
        // A new child goes to the end of its parent's list.
        EXPECT_EQ(a.GetChild(a.ChildCount() - 1), &b);
        EXPECT_TRUE(Near(b.Position(), world, 1e-3f));
        if (stays) {
            EXPECT_TRUE(SameRotation(b.Rotation(), Quaternion::Euler(30, 0, 0), 0.05f));
            // Keeping a world scale of 1 under a parent scaled by 2 means the local scale was
            // rewritten, not just the position.
            EXPECT_TRUE(Near(b.LossyScale(), {1, 1, 1}, 1e-4f));
        } else {
            EXPECT_TRUE(Near(b.LocalPosition(), {1, 2, 3}));
        }
        // Without the second argument the world pose is kept, so the same expected position serves
        // for both cases. It also empties a again for the next case.
        b.SetParent(nullptr);
        EXPECT_EQ(b.Parent(), nullptr);
        EXPECT_TRUE(Near(b.Position(), world, 1e-3f)) << "leaving keeps the world pose too";
    }
    EXPECT_EQ(a.ChildCount(), 0);
}

TEST(Transform, ACycleIsRefused) {
    TestApp app;
    Transform& a = app.CreateObject("A").GetTransform();
    Transform& b = app.CreateObject("B", &a).GetTransform();
    // a is already the parent of b, so this would close a loop. The call is refused with a log
    // line and leaves a at the root.
    a.SetParent(&b);
    EXPECT_EQ(a.Parent(), nullptr);
    EXPECT_EQ(app.LogCount("cannot become a child of its own child"), 1);
    a.SetParent(&a);
    EXPECT_EQ(a.Parent(), nullptr);
}

TEST(Transform, EulerAnglesFollowTheLeftHandRule) {
    struct Case { Vector3 euler; Vector3 forward; Vector3 up; const char* what; };
    // The last case by hand: forward pitched by -30 is (0, 0.5, 0.866), and the yaw of 90 turns it
    // to (0.866, 0.5, 0). Up rolls to (-0.707, 0.707, 0), pitches to (-0.707, 0.612, -0.354) and
    // yaws to (-0.354, 0.612, 0.707).
    Case cases[] = {
        {{0, 90, 0}, {1, 0, 0}, {0, 1, 0}, "about y, forward turns toward right"},
        {{90, 0, 0}, {0, -1, 0}, {0, 0, 1}, "about x, forward turns toward down"},
        {{0, 0, 90}, {0, 0, 1}, {-1, 0, 0}, "about z, up turns toward left"},
        {{0, -90, 0}, {-1, 0, 0}, {0, 1, 0}, "negative y turns toward left"},
        // z first, then x, then y: a roll does not change where a yawed and pitched nose points.
        {{-30, 90, 45}, {0.866025f, 0.5f, 0}, {-0.353553f, 0.612372f, 0.707107f}, "z, then x, then y"},
    };
    TestApp app;
    Transform& t = app.CreateObject("T").GetTransform();
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        t.SetEulerAngles(c.euler);
        EXPECT_TRUE(Near(t.Forward(), c.forward));
        EXPECT_TRUE(Near(t.Up(), c.up));
        Vector3 back = t.EulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        // The rotations are compared, not the angles: -90 has to come back within 0 to 360, and at
        // a pitch of 90 many pairs of yaw and roll give the same rotation.
        EXPECT_TRUE(SameRotation(Quaternion::Euler(back), t.Rotation(), 0.05f));
    }
}

TEST(Transform, FindsChildrenByPathIncludingInactiveOnes) {
    TestApp app;
    GameObject& root = app.CreateObject("Plane");
    GameObject& body = app.CreateObject("Body", &root.GetTransform());
    GameObject& wing = app.CreateObject("Wing", &body.GetTransform());
    GameObject& tip = app.CreateObject("Tip", &wing.GetTransform());
    // Hides Tip too, though its own flag stays set. Transform::Find must still reach both, while
    // App::Find must not.
    wing.SetActive(false);
    Transform& r = root.GetTransform();
    struct Case { const char* path; GameObject* found; };
    // Each part of a path names a direct child of the one before, starting below Plane. So "Wing"
    // alone finds nothing although it exists deeper down, and neither does an empty path.
    Case cases[] = {
        {"Body", &body}, {"Body/Wing", &wing}, {"Body/Wing/Tip", &tip},
        {"Wing", nullptr}, {"Body/Tail", nullptr}, {"", nullptr}, {"Body/Wing/Tip/More", nullptr},
    };
    for (auto [path, found] : cases) {
        SCOPED_TRACE(path);
        Transform* t = r.Find(path);
        EXPECT_EQ(t ? &t->GetGameObject() : nullptr, found);
    }
    EXPECT_EQ(app.Find("Plane/Body"), &body);
    EXPECT_EQ(app.Find("Plane/Body/Wing/Tip"), nullptr) << "the App's look-up skips inactive objects";
    EXPECT_EQ(body.Path(), "Plane/Body");
    EXPECT_EQ(tip.Path(), "Plane/Body/Wing/Tip");
}

TEST(Transform, SiblingOrderAndDetach) {
    TestApp app;
    Transform& p = app.CreateObject("P").GetTransform();
    Transform& a = app.CreateObject("A", &p).GetTransform();
    Transform& b = app.CreateObject("B", &p).GetTransform();
    Transform& c = app.CreateObject("C", &p).GetTransform();
    // The order goes from A, B, C to C, A, B, which puts A at index 1. Sending A to the end then
    // makes it C, B, A.
    c.SetAsFirstSibling();
    EXPECT_EQ(p.GetChild(0), &c);
    EXPECT_EQ(a.GetSiblingIndex(), 1);
    a.SetAsLastSibling();
    EXPECT_EQ(p.GetChild(2), &a);
    // An index past the last child gives null.
    EXPECT_EQ(p.GetChild(3), nullptr);
    EXPECT_TRUE(b.IsChildOf(p));
    p.DetachChildren();
    EXPECT_EQ(p.ChildCount(), 0);
    EXPECT_EQ(b.Parent(), nullptr);
    EXPECT_FALSE(b.IsChildOf(p));
}

TEST(Transform, ReparentingUnderAHiddenObjectHidesAndShowsTheTree) {
    TestApp app;
    auto& trace = ProbeTrace::Of(app);
    GameObject& hidden = app.CreateObject("Hidden");
    hidden.SetActive(false);
    GameObject& g = app.CreateObject("G");
    g.AddComponent<Probe>();
    // Drops what AddComponent put in the trace, so the lines below come from the re-parenting
    // alone.
    trace.Clear();
    g.GetTransform().SetParent(&hidden.GetTransform());
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"G.OnDisable"}));
    // G itself was never switched off, only its parent, so leaving that parent is enough to enable
    // it again.
    g.GetTransform().SetParent(nullptr);
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"G.OnDisable", "G.OnEnable"}));
}

// Active-in-hierarchy is read after every change of the chain, each read right after the change
// (a cached answer must not outlive a show, a hide or a re-parenting above it).
TEST(Transform, ActiveInHierarchyIsRightAfterEveryChangeOfTheChain) {
    TestApp app;
    GameObject& top = app.CreateObject("Top");
    GameObject& mid = app.CreateObject("Mid", &top.GetTransform());
    GameObject& leaf = app.CreateObject("Leaf", &mid.GetTransform());
    GameObject& side = app.CreateObject("Side");
    // leafActive and midActive are the states expected after act and all the acts before it. The
    // leaf's move under Side, for one, shows it while Mid is still hidden from the row above.
    struct Case {
        const char* what;
        std::function<void()> act;
        bool leafActive, midActive;
    } cases[] = {
        {"as made", [] {}, true, true},
        {"the top hidden", [&] { top.SetActive(false); }, false, false},
        {"the top shown", [&] { top.SetActive(true); }, true, true},
        {"the middle hidden", [&] { mid.SetActive(false); }, false, false},
        {"the leaf moved under a shown object", [&] { leaf.GetTransform().SetParent(&side.GetTransform()); }, true, false},
        {"that object hidden", [&] { side.SetActive(false); }, false, false},
        {"the leaf back under the hidden middle", [&] { leaf.GetTransform().SetParent(&mid.GetTransform()); }, false, false},
        {"the middle shown", [&] { mid.SetActive(true); }, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.act();
        EXPECT_EQ(leaf.ActiveInHierarchy(), c.leafActive);
        EXPECT_EQ(mid.ActiveInHierarchy(), c.midActive);
        // Top has no parent, so its own flag alone decides.
        EXPECT_EQ(top.ActiveInHierarchy(), top.ActiveSelf());
    }
    // Destroying Mid takes Leaf along, so the leaf reference must not be used afterwards; the Ref
    // can still be asked.
    Ref<GameObject> leafRef(&leaf);
    app.DestroyImmediate(&mid);
    EXPECT_FALSE(leafRef);
    EXPECT_TRUE(top.ActiveInHierarchy()) << "a destroyed child leaves its parent as it was";
}

TEST(Transform, EveryPoseWriteBumpsTheVersion) {
    TestApp app;
    Transform& t = app.CreateObject("T").GetTransform();
    uint64_t v = t.Version();
    t.SetPosition({1, 0, 0});
    // Only growth is asked for, not by how much, so one write may raise the version by more than
    // one.
    EXPECT_GT(t.Version(), v);
    v = t.Version();
    t.Rotate({0, 10, 0});
    EXPECT_GT(t.Version(), v);
    v = t.Version();
    t.SetLocalScale({3, 3, 3});
    EXPECT_GT(t.Version(), v);
}

// The App's pose epoch moves with every pose write and re-parenting on any of its transforms, and
// stands still while none changes (reads, other state); another App's epoch is its own.
TEST(Transform, ThePoseEpochMovesWithEveryPoseChangeInItsApp) {
    TestApp app, other;
    Transform& a = app.CreateObject("A").GetTransform();
    Transform& b = app.CreateObject("B").GetTransform();
    // moves says whether act must change app's epoch. The row "no parent" keeps the local pose,
    // and the last row moves an object of the other App only.
    struct Case {
        const char* what;
        std::function<void()> act;
        bool moves;
    } cases[] = {
        {"a position", [&] { a.SetPosition({1, 2, 3}); }, true},
        {"a rotation", [&] { b.SetLocalRotation(Quaternion::Euler(0, 30, 0)); }, true},
        {"a scale", [&] { a.SetLocalScale({2, 2, 2}); }, true},
        {"a new parent", [&] { b.SetParent(&a); }, true},
        {"no parent", [&] { b.SetParent(nullptr, false); }, true},
        {"reads of world values", [&] { (void)b.Position(); (void)a.LocalToWorldMatrix(); }, false},
        {"a layer and a name", [&] { a.GetGameObject().SetLayer(4); a.GetGameObject().name = "A2"; }, false},
        {"a move in another App", [&] { other.CreateObject("C").GetTransform().SetPosition({5, 0, 0}); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Taken anew for each case, so a case answers only for its own change.
        const uint64_t before = app.PoseEpoch();
        c.act();
        EXPECT_EQ(app.PoseEpoch() != before, c.moves);
    }
}

// The world matrix rebuilt from the local poses up the chain of parents, read fresh every time.
Matrix4x4 ChainMatrix(const Transform& t) {
    Matrix4x4 m = Matrix4x4::TRS(t.LocalPosition(), t.LocalRotation(), t.LocalScale());
    // The parent's matrix stands on the left, so a point goes through the child's local pose first
    // and then up the chain. The recursion ends at the transform without a parent.
    return t.Parent() ? ChainMatrix(*t.Parent()) * m : m;
}

// Multiplied up separately from the matrix, because a turned child under an uneven scale, such as
// the (2, 1, 3) used below, gets a skewed matrix that no longer holds a plain rotation.
Quaternion ChainRotation(const Transform& t) {
    return t.Parent() ? ChainRotation(*t.Parent()) * t.LocalRotation() : t.LocalRotation();
}

TEST(Transform, WorldPoseIsRightAfterEveryChangeOfTheChain) {
    TestApp app;
    Transform& a = app.CreateObject("A").GetTransform();
    Transform& b = app.CreateObject("B", &a).GetTransform();
    Transform& c = app.CreateObject("C", &b).GetTransform();
    Transform& other = app.CreateObject("Other").GetTransform();
    // Moved and tilted, so that going under it changes the world pose of a transform that keeps
    // its local one.
    other.SetPosition({0, 5, 0});
    other.SetRotation(Quaternion::Euler(0, 0, 30));
    b.SetLocalPosition({0, 0, 2});
    c.SetLocalPosition({1, 0, 0});

    struct Case {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"the root moves", [&] { a.SetPosition({3, 0, 0}); }},
        {"the root turns", [&] { a.SetRotation(Quaternion::Euler(0, 90, 0)); }},
        {"the root grows", [&] { a.SetLocalScale({2, 1, 3}); }},
        {"the middle turns", [&] { b.Rotate({30, 0, 0}); }},
        {"the middle moves in world space", [&] { b.SetPosition({-4, 1, 0}); }},
        {"the middle is placed and turned in world space at once", [&] {
             const Quaternion q = Quaternion::Euler(10, 20, 30);
             // Position and rotation are read inside the change itself, to show that the one call
             // has set both before the general checks run.
             b.SetPositionAndRotation({2, -1, 4}, q);
             EXPECT_TRUE(Near(b.Position(), {2, -1, 4}));
             EXPECT_TRUE(SameRotation(b.Rotation(), q));
         }},
        {"the leaf moves", [&] { c.Translate({0, 1, 0}); }},
        {"the leaf goes under another parent", [&] { c.SetParent(&other); }},
        {"the leaf's old parent moves", [&] { b.SetLocalPosition({9, 9, 9}); }},
        {"the leaf's new parent moves", [&] { other.SetPosition({1, 2, 3}); }},
        {"the leaf comes back keeping its local pose", [&] { c.SetParent(&b, false); }},
        {"the middle leaves the root", [&] { b.SetParent(nullptr); }},
        {"the root moves once the middle left", [&] { a.SetPosition({-10, 0, 0}); }},
        {"the middle goes under the leaf's old sibling", [&] { b.SetParent(&other, false); }},
        {"the new root turns", [&] { other.Rotate(Vector3::Up(), 45, Space::World); }},
        {"the middle lets go of its children", [&] { b.DetachChildren(); }},
        {"the leaf is turned to look at the root", [&] { c.LookAt(a); }},
    };
    Transform* all[] = {&a, &b, &c, &other};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        for (Transform* t : all) (void)t->Position();  // every cache is filled before the change
        const uint64_t before = c.WorldVersion();
        // Kept next to the version so the last check can tell whether the change really moved the
        // leaf.
        const Vector3 leafBefore = c.Position();
        k.change();
        // All four are checked after each change, also those it should not touch, such as the root
        // when a leaf moves.
        for (Transform* t : all) {
            SCOPED_TRACE(t->GetGameObject().name);
            const Matrix4x4 expected = ChainMatrix(*t);
            // The matrix applied to the origin gives the world position.
            EXPECT_TRUE(Near(t->Position(), expected.MultiplyPoint3x4(Vector3::Zero())));
            EXPECT_TRUE(SameRotation(t->Rotation(), ChainRotation(*t)));
            EXPECT_TRUE(Near(t->TransformPoint({1, 2, 3}), expected.MultiplyPoint3x4({1, 2, 3})));
            for (int i = 0; i < 16; ++i) EXPECT_NEAR(t->LocalToWorldMatrix().m[i], expected.m[i], 1e-4f);
        }
        // Holds one way only. A change that leaves the leaf in place, such as moving the root
        // after the middle has left it, asks nothing of the version, and neither does one that
        // only turns the leaf.
        if (!(c.Position() == leafBefore)) { EXPECT_NE(c.WorldVersion(), before) << "a move of the leaf changes its version"; }
    }
}

}  // namespace
}  // namespace pw
