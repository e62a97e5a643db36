// Transform: world pose from the chain of parents, re-parenting that keeps the world pose, the
// Euler convention, and look-up of children by path.
#include <gtest/gtest.h>

#include "engine/math/math_expect.h"
#include "probe.h"
#include "support/test_app.h"

namespace pw {
namespace {

using pw::testing::Near;
using pw::testing::SameRotation;

TEST(Transform, ChildWorldPoseFollowsItsParent) {
    TestApp app;
    Transform& parent = app.CreateObject("Parent").GetTransform();
    Transform& child = app.CreateObject("Child", &parent).GetTransform();
    parent.SetPosition({10, 0, 0});
    parent.SetRotation(Quaternion::Euler(0, 90, 0));
    parent.SetLocalScale({2, 2, 2});
    child.SetLocalPosition({0, 0, 1});

    EXPECT_TRUE(Near(child.Position(), {12, 0, 0})) << "one forward of the parent, scaled by 2, is +x";
    EXPECT_TRUE(SameRotation(child.Rotation(), Quaternion::Euler(0, 90, 0)));
    EXPECT_TRUE(Near(child.LossyScale(), {2, 2, 2}));
    EXPECT_TRUE(Near(child.Forward(), Vector3::Right()));
    EXPECT_TRUE(Near(parent.InverseTransformPoint(child.Position()), {0, 0, 1}));

    child.SetPosition({10, 4, 0});
    EXPECT_TRUE(Near(child.LocalPosition(), {0, 2, 0})) << "a world write sets the local value that gives it";
    child.SetRotation(Quaternion::Identity());
    EXPECT_TRUE(SameRotation(child.LocalRotation(), Quaternion::Euler(0, -90, 0)));
}

TEST(Transform, SetParentKeepsTheWorldPoseUnlessAskedNotTo) {
    TestApp app;
    Transform& a = app.CreateObject("A").GetTransform();
    a.SetPosition({5, 0, 0});
    a.SetRotation(Quaternion::Euler(0, 90, 0));
    a.SetLocalScale({2, 2, 2});
    struct Case { bool stays; Vector3 world; };
    Case cases[] = {{true, {1, 2, 3}}, {false, {5 + 3 * 2, 2 * 2, -1 * 2}}};
    for (auto [stays, world] : cases) {
        SCOPED_TRACE(stays);
        Transform& b = app.CreateObject("B").GetTransform();
        b.SetPosition({1, 2, 3});
        b.SetRotation(Quaternion::Euler(30, 0, 0));
        b.SetParent(&a, stays);
        EXPECT_EQ(b.Parent(), &a);
        EXPECT_EQ(a.GetChild(a.ChildCount() - 1), &b);
        EXPECT_TRUE(Near(b.Position(), world, 1e-3f));
        if (stays) {
            EXPECT_TRUE(SameRotation(b.Rotation(), Quaternion::Euler(30, 0, 0), 0.05f));
            EXPECT_TRUE(Near(b.LossyScale(), {1, 1, 1}, 1e-4f));
        } else {
            EXPECT_TRUE(Near(b.LocalPosition(), {1, 2, 3}));
        }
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
    a.SetParent(&b);
    EXPECT_EQ(a.Parent(), nullptr);
    EXPECT_EQ(app.LogCount("cannot become a child of its own child"), 1);
    a.SetParent(&a);
    EXPECT_EQ(a.Parent(), nullptr);
}

TEST(Transform, EulerAnglesFollowTheLeftHandRule) {
    struct Case { Vector3 euler; Vector3 forward; Vector3 up; const char* what; };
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
        EXPECT_TRUE(SameRotation(Quaternion::Euler(back), t.Rotation(), 0.05f));
    }
}

TEST(Transform, FindsChildrenByPathIncludingInactiveOnes) {
    TestApp app;
    GameObject& root = app.CreateObject("Plane");
    GameObject& body = app.CreateObject("Body", &root.GetTransform());
    GameObject& wing = app.CreateObject("Wing", &body.GetTransform());
    GameObject& tip = app.CreateObject("Tip", &wing.GetTransform());
    wing.SetActive(false);
    Transform& r = root.GetTransform();
    struct Case { const char* path; GameObject* found; };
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
    c.SetAsFirstSibling();
    EXPECT_EQ(p.GetChild(0), &c);
    EXPECT_EQ(a.GetSiblingIndex(), 1);
    a.SetAsLastSibling();
    EXPECT_EQ(p.GetChild(2), &a);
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
    trace.Clear();
    g.GetTransform().SetParent(&hidden.GetTransform());
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"G.OnDisable"}));
    g.GetTransform().SetParent(nullptr);
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"G.OnDisable", "G.OnEnable"}));
}

TEST(Transform, EveryPoseWriteBumpsTheVersion) {
    TestApp app;
    Transform& t = app.CreateObject("T").GetTransform();
    uint64_t v = t.Version();
    t.SetPosition({1, 0, 0});
    EXPECT_GT(t.Version(), v);
    v = t.Version();
    t.Rotate({0, 10, 0});
    EXPECT_GT(t.Version(), v);
    v = t.Version();
    t.SetLocalScale({3, 3, 3});
    EXPECT_GT(t.Version(), v);
}

}  // namespace
}  // namespace pw
