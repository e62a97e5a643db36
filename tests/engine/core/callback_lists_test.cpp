// The per-callback lists: order, components that leave and join while a list runs, and many
// components coming and going in one frame.
#include <gtest/gtest.h>

#include "probe.h"
#include "support/test_app.h"

namespace pw {
namespace {

using Lines = std::vector<std::string>;

// Update alone writes to the trace, so a frame's lines are the order of Updates. The other two
// callbacks are only counted.
struct Ticker : Behaviour {
    int updates = 0, fixed = 0, lates = 0;
    // Called after the name is recorded, so a ticker that changes the list from its own Update is
    // already in the trace.
    std::function<void(Ticker&)> onUpdate;
    void Update() override {
        ++updates;
        ProbeTrace::Of(GetApp()).Add(GetGameObject().name);
        if (onUpdate) onUpdate(*this);
    }
    void FixedUpdate() override { ++fixed; }
    void LateUpdate() override { ++lates; }
};

struct ListFixture : ::testing::Test {
    TestApp app;
    // Must stay below app, because members are initialised in the order they are declared.
    ProbeTrace& trace = ProbeTrace::Of(app);
    Ticker& Make(const char* name) { return app.Spawn<Ticker>(name); }
    // Clears the trace first, so the result holds the lines of this one frame. It is returned as a
    // copy and isn't touched by the next call.
    Lines Frame() {
        trace.Clear();
        app.RunFrames(1);
        return trace.lines;
    }
};

TEST_F(ListFixture, UpdatesRunInTheOrderComponentsWereEnabled) {
    Ticker& a = Make("a");
    Make("b");
    Make("c");
    EXPECT_EQ(Frame(), (Lines{"a", "b", "c"}));
    a.SetEnabled(false);
    a.SetEnabled(true);
    EXPECT_EQ(Frame(), (Lines{"b", "c", "a"})) << "enabled again: at the end";
}

TEST_F(ListFixture, AComponentDisabledBeforeItsTurnIsSkipped) {
    Ticker& a = Make("a");
    Ticker& b = Make("b");
    Make("c");
    // a runs before b, so b is switched off while the list is being walked and before its turn
    // comes.
    a.onUpdate = [&](Ticker&) { b.SetEnabled(false); };
    EXPECT_EQ(Frame(), (Lines{"a", "c"}));
    EXPECT_EQ(Frame(), (Lines{"a", "c"}));
}

TEST_F(ListFixture, AComponentDisabledAndEnabledInOneFrameRunsOnceNextFrame) {
    Ticker& a = Make("a");
    Ticker& b = Make("b");
    Make("c");
    bool once = true;
    a.onUpdate = [&](Ticker&) {
        if (!once) return;
        once = false;
        b.SetEnabled(false);
        b.SetEnabled(true);
    };
    EXPECT_EQ(Frame(), (Lines{"a", "c"})) << "joined the list after this frame's run began";
    EXPECT_EQ(Frame(), (Lines{"a", "c", "b"}));
}

TEST_F(ListFixture, AComponentDestroyedDuringTheRunIsSkippedAndFreed) {
    Make("a").onUpdate = [&](Ticker& t) {
        // From the second frame on Find gives null, so the hook acts once without needing a flag.
        if (GameObject* b = t.GetApp().Find("b")) t.GetApp().DestroyImmediate(b);
    };
    // A Ref turns null when its component is destroyed, which is how the test sees that b is gone
    // without touching freed memory.
    Ref<Ticker> b = &Make("b");
    Make("c");
    EXPECT_EQ(Frame(), (Lines{"a", "c"}));
    EXPECT_FALSE(b);
    EXPECT_EQ(Frame(), (Lines{"a", "c"}));
}

TEST_F(ListFixture, ManyComponentsComingAndGoingLeaveTheRestRunningOncePerFrame) {
    std::vector<Ticker*> all;
    for (int i = 0; i < 3000; ++i) all.push_back(&Make("t"));
    app.RunFrames(1);
    // Every third destroyed, every third hidden and shown again, the rest left alone.
    for (size_t i = 0; i < all.size(); ++i) {
        // The object lives until the end of the frame, so its pointer may still be used until
        // then. Afterwards the entries of all at multiples of 3 dangle, and the loops below skip
        // them.
        if (i % 3 == 0) app.Destroy(&all[i]->GetGameObject());
        if (i % 3 == 1) {
            all[i]->GetGameObject().SetActive(false);
            all[i]->GetGameObject().SetActive(true);
        }
    }
    for (int i = 0; i < 100; ++i) Make("late");
    app.RunFrames(1);  // destroys at its end
    // With time stopped no physics steps run, so the fixed list sees components leave and join
    // without being walked in between.
    app.SetTimeScale(0);
    for (size_t i = 1; i < all.size(); i += 3) {
        all[i]->SetEnabled(false);
        all[i]->SetEnabled(true);
    }
    app.RunFrames(1);
    app.SetTimeScale(1);
    std::vector<int> before;
    for (size_t i = 0; i < all.size(); ++i)
        if (i % 3) before.push_back(all[i]->updates);
    // These two frames and the one inside Frame() make the three Updates added below.
    app.RunFrames(2);
    EXPECT_EQ(Frame().size(), 2100u) << "one Update each for the 2000 left and the 100 new";
    size_t k = 0;
    for (size_t i = 0; i < all.size(); ++i)
        if (i % 3) {
            // k keeps pace with i because this loop skips the same indexes as the one that filled
            // before.
            EXPECT_EQ(all[i]->updates, before[k++] + 3) << i;
        }
    EXPECT_EQ(app.FindObjectsOfType<Ticker>().size(), 2000u + 100u);
}

TEST_F(ListFixture, PausedPhysicsListsStillLetComponentsComeAndGo) {
    Ticker& a = Make("a");
    app.SetTimeScale(0);
    for (int i = 0; i < 500; ++i) {
        a.SetEnabled(false);
        a.SetEnabled(true);
        app.RunFrames(1);
    }
    app.SetTimeScale(1);
    int fixedBefore = a.fixed;
    app.RunFor(1.0);
    // One second holds 50 steps of 0.02 s. The 500 rejoins made while paused must not have left
    // extra entries, which would multiply the count.
    EXPECT_EQ(a.fixed - fixedBefore, 50) << "one FixedUpdate per step, not one per time it was enabled";
}

struct StartsInOnDestroy : Behaviour {
    // Must be set before the component is destroyed, because the guard writes through it.
    bool* freed = nullptr;
    struct Guard {
        bool* flag;
        ~Guard() { *flag = true; }
    };
    // The loop has no end, so the guard's destructor can run only when the routine's frame is
    // destroyed from outside.
    Routine Linger(bool* flag) {
        Guard g{flag};
        for (;;) co_await NextFrame();
    }
    void OnDestroy() override { StartCoroutine(Linger(freed)); }
};

TEST(Destroy, ARoutineStartedInOnDestroyDoesNotOutliveItsComponent) {
    struct Case { const char* what; bool wholeObject; };
    Case cases[] = {{"the component alone", false}, {"its object", true}};
    for (auto [what, wholeObject] : cases) {
        SCOPED_TRACE(what);
        TestApp app;
        bool freed = false;
        auto& c = app.Spawn<StartsInOnDestroy>("c");
        c.freed = &freed;
        if (wholeObject) app.DestroyImmediate(&c.GetGameObject());
        else app.DestroyImmediate(&c);
        EXPECT_TRUE(freed);
        EXPECT_EQ(app.Routines().Count(), 0u);
        // Runs on after the destruction, so that a routine still scheduled would be resumed and
        // show itself.
        app.RunFrames(2);
    }
}

TEST(Batch, ObjectsMadeInABatchWakeByTreeWhenItEnds) {
    TestApp app;
    auto& trace = ProbeTrace::Of(app);
    GameObject& outside = app.CreateObject("Outside");
    GameObject& hiddenOutside = app.CreateObject("HiddenOutside");
    hiddenOutside.SetActive(false);
    app.BeginBatch();
    GameObject& root = app.CreateObject("Root");
    root.AddComponent<Probe>();
    app.CreateObject("Kid", &root.GetTransform()).AddComponent<Probe>();
    app.CreateObject("UnderOutside", &outside.GetTransform()).AddComponent<Probe>();
    // Its parent is hidden, so the end of the batch must pass it over. It wakes when the parent is
    // shown.
    app.CreateObject("UnderHidden", &hiddenOutside.GetTransform()).AddComponent<Probe>();
    GameObject& moved = app.CreateObject("Moved");
    moved.AddComponent<Probe>();
    // Moved was made as a root, but its place when the batch ends is what counts: it wakes after
    // Kid, under Root, and before UnderOutside, which was made earlier.
    moved.GetTransform().SetParent(&root.GetTransform());
    app.BeginBatch();
    app.CreateObject("Inner").AddComponent<Probe>();
    app.EndBatch();
    EXPECT_TRUE(trace.lines.empty()) << "an inner batch wakes with the outer one";
    app.EndBatch();
    EXPECT_EQ(trace.lines, (Lines{"Root.Awake", "Root.OnEnable", "Kid.Awake", "Kid.OnEnable", "Moved.Awake",
                                  "Moved.OnEnable", "UnderOutside.Awake", "UnderOutside.OnEnable", "Inner.Awake",
                                  "Inner.OnEnable"}));
    trace.Clear();
    hiddenOutside.SetActive(true);
    EXPECT_EQ(trace.lines, (Lines{"UnderHidden.Awake", "UnderHidden.OnEnable"}));
}

}  // namespace
}  // namespace pw
