// Ref<T> reads false once its target is destroyed; Destroy takes effect at the end of the frame
// (or after a delay of scaled time), DestroyImmediate at once.
#include <gtest/gtest.h>

#include "probe.h"
#include "support/test_app.h"

namespace pw {
namespace {

// Builds small object trees in a fresh TestApp, destroys some part of them and compares what the
// Refs, Find and the probe trace report before and after. MakeTree supplies a parent and child
// with a Probe each, and AllAlive and NoneAlive judge its five Refs together. Tests of the
// deferred Destroy have to run a frame before they expect false, while those of DestroyImmediate
// look straight after the call. The later tests cover re-entry from OnDestroy, slots used again, a
// component added with no current App, casts and instance ids.
struct Part : Behaviour {};

// Holds Refs and no raw pointers, so a test can still question it after the objects are gone.
struct Tree {
    Ref<GameObject> root, child;
    Ref<Probe> rootProbe, childProbe;
    Ref<Transform> childTransform;
};

// The names matter: tests look the objects up with Find("Child") and count trace entries such as
// "Root.OnDestroy".
Tree MakeTree(App& app) {
    GameObject& r = app.CreateObject("Root");
    GameObject& c = app.CreateObject("Child", &r.GetTransform());
    Tree t;
    t.root = &r;
    t.child = &c;
    t.rootProbe = &r.AddComponent<Probe>();
    t.childProbe = &c.AddComponent<Probe>();
    t.childTransform = &c.GetTransform();
    return t;
}

bool AllAlive(const Tree& t) {
    return t.root && t.child && t.rootProbe && t.childProbe && t.childTransform;
}
// Not the negation of AllAlive: with the root alive and the child gone both return false, so a
// half-destroyed tree fails either check.
bool NoneAlive(const Tree& t) {
    return !t.root && !t.child && !t.rootProbe && !t.childProbe && !t.childTransform;
}

TEST(Ref, DeferredDestroyReadsTrueUntilTheEndOfTheFrame) {
    TestApp app;
    Tree t = MakeTree(app);
    // Copied before the destroy, so it can only turn false through the target itself, not through
    // a change to t.root.
    Ref<GameObject> copyOfRef = t.root;
    bool seenInLateUpdate = false;
    Probe& killer = AddFrameProbe(app.CreateObject("Killer"));
    killer.hook = [&](Probe& p, std::string_view cb) {
        // The test of t.root keeps a null pointer from reaching Destroy should Update run again
        // after the object has gone.
        if (cb == "Update" && t.root) p.GetApp().Destroy(t.root.Get());
        // LateUpdate follows Update within the frame, so this looks at the tree after the destroy
        // was asked for but before it takes effect. Once true, the flag stays true.
        if (cb == "LateUpdate" && !seenInLateUpdate) seenInLateUpdate = AllAlive(t);
    };
    app.RunFrames(1);
    EXPECT_TRUE(seenInLateUpdate) << "still there in the frame of the destroy";
    EXPECT_TRUE(NoneAlive(t));
    EXPECT_FALSE(copyOfRef) << "every copy of a Ref reads false";
    EXPECT_TRUE(copyOfRef.WasSet());
    EXPECT_EQ(copyOfRef.Get(), nullptr);
}

TEST(Ref, DeferredDestroyOutsideAFrameWaitsForTheFrameEnd) {
    TestApp app;
    Tree t = MakeTree(app);
    app.Destroy(t.root.Get());
    EXPECT_TRUE(AllAlive(t));
    // A queued object is still found by name, not just by Ref; the same look-up gives null after
    // the frame.
    EXPECT_EQ(app.Find("Child"), t.child.Get());
    app.RunFrames(1);
    EXPECT_TRUE(NoneAlive(t));
    EXPECT_EQ(app.Find("Child"), nullptr);
}

TEST(Ref, ImmediateDestroyReadsFalseAtOnce) {
    TestApp app;
    auto& trace = ProbeTrace::Of(app);
    Tree t = MakeTree(app);
    app.DestroyImmediate(t.root.Get());
    EXPECT_TRUE(NoneAlive(t));
    EXPECT_EQ(app.Find("Root"), nullptr);
    EXPECT_EQ(app.Find("Child"), nullptr);
    EXPECT_TRUE(app.RootObjects().empty());
    EXPECT_EQ(trace.CountOf("Root.OnDestroy"), 1);
    EXPECT_EQ(trace.CountOf("Child.OnDestroy"), 1);
    // Two more frames give any late clean-up the chance to call OnDestroy a second time, which the
    // count would show.
    app.RunFrames(2);
    EXPECT_EQ(trace.CountOf("Root.OnDestroy"), 1) << "destroyed once";
}

TEST(Ref, DestroyingAChildDetachesItFromItsParent) {
    TestApp app;
    Tree t = MakeTree(app);
    app.Destroy(t.child.Get());
    // The child still counts until the frame ends, so this is 1 here and 0 after RunFrames.
    EXPECT_EQ(t.root->GetTransform().ChildCount(), 1);
    app.RunFrames(1);
    EXPECT_FALSE(t.child);
    EXPECT_FALSE(t.childProbe);
    EXPECT_TRUE(t.root);
    EXPECT_TRUE(t.rootProbe);
    EXPECT_EQ(t.root->GetTransform().ChildCount(), 0);
}

TEST(Ref, DestroyingAComponentKeepsItsObject) {
    TestApp app;
    auto& trace = ProbeTrace::Of(app);
    GameObject& g = app.CreateObject("G");
    Ref<Probe> probe = &g.AddComponent<Probe>();
    Ref<Part> part = &g.AddComponent<Part>();
    app.Destroy(probe.Get());
    EXPECT_TRUE(probe);
    app.RunFrames(1);
    EXPECT_FALSE(probe);
    EXPECT_TRUE(part);
    EXPECT_EQ(g.GetComponent<Probe>(), nullptr);
    EXPECT_EQ(g.GetComponent<Part>(), part.Get());
    EXPECT_EQ(g.Components().size(), 2u) << "Transform and Part";
    // The destroy was queued before the first frame, yet Start still runs in it. OnDisable then
    // comes before OnDestroy.
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"G.Awake", "G.OnEnable", "G.Start", "G.OnDisable", "G.OnDestroy"}));
}

TEST(Ref, TheTransformCannotBeDestroyedAlone) {
    TestApp app;
    GameObject& g = app.CreateObject("G");
    // Both routes are tried and each logs one refusal, which makes the 2 below. The frame is run
    // so that a wrongly queued destroy would have taken effect before Find.
    app.DestroyImmediate(&g.GetTransform());
    app.Destroy(&g.GetTransform());
    app.RunFrames(1);
    EXPECT_EQ(app.LogCount("Destroying the Transform of 'G' is not allowed"), 2);
    EXPECT_EQ(app.Find("G"), &g);
}

TEST(Ref, DelayedDestroyCountsScaledTime) {
    TestApp app;
    Tree t = MakeTree(app);
    app.Destroy(t.root.Get(), 1.0f);
    // Uses up 0.9 of the 1.0 second delay. The 5 seconds at scale 0 add nothing, so about 0.1 is
    // left once the scale is 1 again.
    app.RunFor(0.9);
    EXPECT_TRUE(AllAlive(t));
    app.SetTimeScale(0);
    app.RunFor(5.0);
    EXPECT_TRUE(AllAlive(t)) << "a pause holds a delayed destroy";
    app.SetTimeScale(1);
    app.RunUntilOrFail([&] { return !t.root; }, 30, "the delayed destroy");
    // The 0.02 allows for the destroy landing on a frame boundary: a frame of 1/60 second is about
    // 0.017.
    EXPECT_NEAR(app.GetTime().time, 1.0, 0.02);
    EXPECT_TRUE(NoneAlive(t));
}

// A component that destroys its own object or itself from OnDestroy gets OnDestroy once, whichever
// destroy came first.
TEST(Destroy, DestroyingItselfFromOnDestroyRunsOnDestroyOnce) {
    enum What { kOwnComponent, kOwnObject, kParentObject };
    struct Case { const char* first; bool destroyChildFirst; What again; } cases[] = {
        {"the component", true, kOwnComponent}, {"the component", true, kOwnObject},
        {"the component", true, kParentObject}, {"the object", false, kOwnComponent},
        {"the object", false, kOwnObject},      {"the object", false, kParentObject},
    };
    // destroyChildProbe is the field destroyChildFirst: true destroys the Probe first, false its
    // whole object.
    for (auto [first, destroyChildProbe, again] : cases) {
        SCOPED_TRACE(std::string(first) + " first, then " + std::to_string(int(again)));
        TestApp app;
        auto& trace = ProbeTrace::Of(app);
        Tree t = MakeTree(app);
        app.RunFrames(1);
        // again is captured by value; the rest is by reference, which holds because the hook fires
        // within this turn of the loop.
        t.childProbe->hook = [&, again](Probe& p, std::string_view cb) {
            if (cb != "OnDestroy") return;
            if (again == kOwnComponent) app.DestroyImmediate(&p);
            if (again == kOwnObject) app.DestroyImmediate(&p.GetGameObject());
            // Root owns the child that is being destroyed, so this destroy comes down on the same
            // Probe a second time from above.
            if (again == kParentObject) app.DestroyImmediate(&p.GetTransform().Parent()->GetGameObject());
        };
        if (destroyChildProbe) app.DestroyImmediate(t.childProbe.Get());
        else app.DestroyImmediate(t.child.Get());
        EXPECT_EQ(trace.CountOf("Child.OnDestroy"), 1);
        // Root goes only in the kParentObject cases, so both 0 and 1 are right here.
        EXPECT_LE(trace.CountOf("Root.OnDestroy"), 1);
        EXPECT_FALSE(t.childProbe);
        // Destroying just the component leaves the child object alive, so kOwnComponent is left
        // out of this check.
        if (again != kOwnComponent) { EXPECT_FALSE(t.child); }
        app.RunFrames(1);
        EXPECT_EQ(trace.CountOf("Child.OnDestroy"), 1);
    }
}

// A Ref is a slot and a generation: copied as plain bytes, and still null after its target is
// gone even when a later object takes the same slot.
TEST(Ref, StaysInvalidAfterDestroyWhenTheSlotIsUsedAgain) {
    static_assert(std::is_trivially_copyable_v<Ref<GameObject>>);
    static_assert(sizeof(Ref<GameObject>) <= 2 * sizeof(void*));
    TestApp app;
    struct Case { const char* how; bool immediate; } cases[] = {{"immediate", true}, {"at the frame end", false}};
    for (auto [how, immediate] : cases) {
        SCOPED_TRACE(how);
        GameObject& first = app.CreateObject("First");
        Ref<GameObject> r(&first);
        Ref<Part> part(&first.AddComponent<Part>());
        Ref<GameObject> copy = r;
        // Both ways must end alike after the frame below. The second case runs in the same App,
        // with the 64 "Later" objects of the first still in it.
        if (immediate) app.DestroyImmediate(&first);
        else app.Destroy(&first);
        app.RunFrames(1);  // freed
        EXPECT_FALSE(r);
        EXPECT_FALSE(copy);
        EXPECT_FALSE(part);
        EXPECT_TRUE(r.WasSet());
        std::vector<Ref<GameObject>> later;
        for (int i = 0; i < 64; ++i) later.emplace_back(&app.CreateObject("Later"));  // takes the freed slots
        EXPECT_FALSE(r);
        EXPECT_FALSE(copy);
        EXPECT_FALSE(part);
        EXPECT_EQ(r.Get(), nullptr);
        for (auto& l : later) EXPECT_TRUE(l);
        // Comparing must tell the old Ref from a new one, even if both name the same slot.
        EXPECT_FALSE(r == later.front());
    }
}

// An object made while no App was current gets its slot when an App takes it in.
TEST(Ref, AComponentMadeOutsideAnyAppIsTrackedOnceAdded) {
    TestApp a;
    std::unique_ptr<TestApp> b = std::make_unique<TestApp>();
    GameObject& holder = a.CreateObject("Holder");
    // Making b after a and then dropping it leaves no current App while a lives on; the assert
    // below makes sure of that before the component is added.
    b.reset();  // no App is current now
    ASSERT_EQ(App::Current(), nullptr);
    Part& p = holder.AddComponent<Part>();
    Ref<Part> r(&p);
    EXPECT_TRUE(r);
    a.DestroyImmediate(&p);
    EXPECT_FALSE(r);
}

TEST(Ref, SettingARefToADestroyedObjectReadsFalse) {
    TestApp app;
    GameObject& g = app.CreateObject("G");
    app.DestroyImmediate(&g);
    app.RunFrames(1);
    Ref<GameObject> r;
    EXPECT_FALSE(r);
    // WasSet tells a Ref that never had a target from one whose target is gone: it is false here,
    // but true after a destroy in the tests above.
    EXPECT_FALSE(r.WasSet());
    GameObject& h = app.CreateObject("H");
    r = &h;
    EXPECT_TRUE(r);
    EXPECT_EQ(r, &h);
    r = nullptr;
    EXPECT_FALSE(r);
}

TEST(Ref, CastsAlongTheHierarchy) {
    TestApp app;
    auto& p = app.Spawn<Probe>("P");
    Ref<Component> c = Ref<Probe>(&p);
    EXPECT_EQ(RefCast<Probe>(c).Get(), &p);
    // A cast to a type the target does not have gives a null Ref.
    EXPECT_FALSE(RefCast<Part>(c));
    app.DestroyImmediate(&p);
    // c still names the destroyed Probe, and the cast has to yield null for it as well.
    EXPECT_FALSE(RefCast<Probe>(c));
}

TEST(Ref, DestroyedObjectsKeepTheirIdsUnique) {
    TestApp app;
    uint64_t a = app.CreateObject("A").InstanceId();
    app.DestroyImmediate(app.Find("A"));
    // The frame lets A go completely before B is made, so B gets every chance to take over
    // something of A's; the id must differ all the same.
    app.RunFrames(1);
    uint64_t b = app.CreateObject("B").InstanceId();
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
}

}  // namespace
}  // namespace pw
