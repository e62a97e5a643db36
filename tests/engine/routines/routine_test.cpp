// Routines: where in the frame each wait resumes, scaled and real time, nesting, stopping (and
// the freeing of the coroutine frame), and errors.
#include <gtest/gtest.h>

#include <stdexcept>

#include "../core/probe.h"
#include "support/test_app.h"

namespace pw {
namespace {

using Lines = std::vector<std::string>;

// Sets a flag when the coroutine frame that holds it is freed.
struct FrameGuard {
    // Written through when the frame is freed, so the bool it points to must outlive the coroutine
    // frame.
    bool* freed;
    ~FrameGuard() { *freed = true; }
};

// Writes its frame callbacks and its routines' steps into the App's ProbeTrace.
struct Runner : Behaviour {
    // Read by the Until and While predicates and set by the timed waits, so a test that reuses the
    // Runner resets it between cases.
    bool flag = false;
    int count = 0;
    bool freed = false, freedMiddle = false, freedInner = false;
    // Filled by the test with what StartCoroutine returned. StopsItself may read it only after its
    // first wait, because the assignment happens once StartCoroutine has come back.
    RoutineHandle own = 0;

    void Note(const std::string& s) { ProbeTrace::Of(GetApp()).Add(s); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }

    // Takes the wait as a function so that each turn of the loop makes a new awaiter. The name is
    // taken by value, which puts a copy in the coroutine frame; a reference to a temporary would
    // dangle after the first suspension. With times at 0 the body ends without waiting at all.
    Routine Each(WaitAwaiter (*wait)(), int times, std::string name) {
        FrameGuard g{&freed};
        for (int i = 0; i < times; ++i) {
            co_await wait();
            Note(name);
        }
    }
    Routine AfterScaled(double s) {
        co_await Wait(s);
        flag = true;
    }
    Routine AfterReal(double s) {
        co_await WaitReal(s);
        flag = true;
    }
    Routine UntilFlag() {
        // The predicate captures this and reads the flag at each check, so a change made between
        // frames is seen.
        co_await Until([this] { return flag; });
        Note("until done");
    }
    Routine WhileNotFlag() {
        co_await While([this] { return !flag; });
        Note("while done");
    }
    Routine Inner() {
        FrameGuard g{&freedInner};
        Note("inner 1");
        co_await NextFrame();
        Note("inner 2");
        co_await NextFrame();
        Note("inner 3");
    }
    Routine Middle() {
        FrameGuard g{&freedMiddle};
        Note("middle 1");
        co_await Inner();
        Note("middle 2");
        co_await NextFrame();
        Note("middle 3");
    }
    Routine Outer() {
        FrameGuard g{&freed};
        Note("outer 1");
        co_await Middle();
        Note("outer 2");
        co_await Inner();  // a second child, made after the first one ended
        Note("outer 3");
    }
    // Counts one step per resumed frame and never ends by itself. A test that destroys the Runner
    // passes its own flag; otherwise the member is used, and several such routines then share it.
    Routine Forever(bool* freedFlag = nullptr) {
        FrameGuard g{freedFlag ? freedFlag : &freed};
        for (;;) {
            co_await NextFrame();
            ++count;
        }
    }
    Routine StopsItself() {
        FrameGuard g{&freed};
        co_await NextFrame();
        ++count;
        // The call returns into this body, which runs on to the next co_await and is not resumed
        // from there. That is why the count stays at 1.
        StopCoroutine(own);
        co_await NextFrame();
        ++count;  // never reached
    }
    Routine StopsAll() {
        FrameGuard g{&freed};
        co_await NextFrame();
        ++count;
        StopAllCoroutines();
        co_await NextFrame();
        ++count;
    }
    Routine HidesItsObject() {
        FrameGuard g{&freed};
        co_await NextFrame();
        ++count;
        GetGameObject().SetActive(false);
        ++count;  // runs on to the next wait, then the frame is freed
        co_await NextFrame();
        ++count;
    }
    // The flag comes from the caller because the Runner, with its own flags, is destroyed along
    // with the object.
    Routine DestroysItsObject(bool* freedFlag) {
        FrameGuard g{freedFlag};
        co_await NextFrame();
        ++count;
        GetApp().DestroyImmediate(&GetGameObject());
        co_await NextFrame();
        ++count;
    }
    Routine Throws() {
        FrameGuard g{&freed};
        co_await NextFrame();
        ++count;
        throw std::runtime_error("engine fire");
    }
    Routine ThrowingChild() {
        co_await NextFrame();
        throw std::runtime_error("child fire");
    }
    Routine AwaitsThrowingChild() {
        FrameGuard g{&freed};
        co_await ThrowingChild();
        ++count;  // the child's failure ends this routine too
    }
    // The co_return after the throw is never reached, but it makes this function a coroutine.
    // Without it the exception would leave a plain call instead of a routine's body.
    Routine ThrowsAtOnce() {
        ++count;
        throw std::runtime_error("early fire");
        co_return;
    }
    Routine AwaitsChildThatThrowsAtOnce() {
        FrameGuard g{&freed};
        co_await ThrowsAtOnce();
        ++count;
    }
    Routine Spawner() {
        co_await NextFrame();
        // Starts the routines while this one is itself being resumed, so the set of running
        // routines grows during the routine phase.
        for (int i = 0; i < 200; ++i) StartCoroutine(Forever());
        co_await NextFrame();
        ++count;
    }
};

// Each test gets a new fixture, and so its own App, trace and Runner. The order of the members
// matters: trace and r are initialised from app, which must be built before them and is destroyed
// after them.
struct RoutineFixture : ::testing::Test {
    TestApp app;
    ProbeTrace& trace = ProbeTrace::Of(app);
    Runner& r = app.Spawn<Runner>("runner");
    // Two physics steps per headless frame, so that frames show where the steps fall.
    void SetUp() override { app.GetTime().fixedDeltaTime = 1.0f / 120.0f; }
};

TEST_F(RoutineFixture, EachWaitResumesAtItsPointOfTheFrame) {
    // The frame column is the whole expected trace of one frame. With two physics steps per frame,
    // the fixed wait resumes after each FixedUpdate and so appears twice, while the other two
    // waits resume once.
    struct Case { const char* name; WaitAwaiter (*wait)(); Lines frame; };
    Case cases[] = {
        {"next frame", &NextFrame, {"FixedUpdate", "FixedUpdate", "Update", "next frame", "LateUpdate"}},
        {"fixed step", &NextFixedStep, {"FixedUpdate", "fixed step", "FixedUpdate", "fixed step", "Update", "LateUpdate"}},
        {"end of frame", &EndOfFrame, {"FixedUpdate", "FixedUpdate", "Update", "LateUpdate", "end of frame"}},
    };
    app.RunFrames(1);
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A count of 1000 keeps the routine waiting well past the one frame that is looked at.
        r.StartCoroutine(r.Each(c.wait, 1000, c.name));
        trace.Clear();
        app.RunFrames(1);
        EXPECT_EQ(trace.lines, c.frame);
        // Otherwise this case's routine would go on writing its lines into the next case's frame.
        r.StopAllCoroutines();
    }
}

TEST_F(RoutineFixture, AFrameWaitNeverResumesInTheFrameItBeganIn) {
    struct Case { const char* name; WaitAwaiter (*wait)(); };
    Case cases[] = {{"next frame", &NextFrame}, {"end of frame", &EndOfFrame}, {"fixed step", &NextFixedStep}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        trace.Clear();
        // Started from Update: a next-frame wait must not resume in this frame's routine phase.
        bool started = false;
        // The hook holds references to this turn's locals, so the starter object is destroyed
        // before the turn ends.
        auto& p = app.CreateObject("starter").AddComponent<Probe>();
        p.recordFrames = true;
        p.hook = [&](Probe&, std::string_view cb) {
            // Update fires again in the second frame; the flag keeps that from starting a second
            // routine.
            if (cb == "Update" && !started) {
                started = true;
                r.StartCoroutine(r.Each(c.wait, 1, c.name));
            }
        };
        app.RunFrames(1);
        int inThisFrame = trace.CountOf(c.name);
        if (c.wait == &EndOfFrame) EXPECT_EQ(inThisFrame, 1) << "the end of this frame comes after Update";
        else EXPECT_EQ(inThisFrame, 0);
        app.RunFrames(1);
        // The trace is not cleared between the two frames, so this is a total. The end-of-frame
        // wait had its one line already and must not add another; the other two get theirs now.
        EXPECT_EQ(trace.CountOf(c.name), 1);
        app.DestroyImmediate(&p.GetGameObject());
    }
}

TEST_F(RoutineFixture, ScaledWaitsStandStillWhilePausedAndRealWaitsRun) {
    // A one-second wait, then 0.9 s and 2 s of real time.
    struct Case { bool real; float scale; bool doneAtPointNine; bool doneAtTwo; };
    // Scaled time is real time multiplied by the scale. At 0.25, two real seconds give only 0.5 s,
    // short of the one-second wait; at 4, 0.9 s gives 3.6 s, so the wait is over by the first
    // check. Real waits ignore the scale, even at 0.
    Case cases[] = {
        {false, 1, false, true}, {false, 0, false, false}, {false, 0.25f, false, false}, {false, 4, true, true},
        {true, 1, false, true},  {true, 0, false, true},   {true, 4, false, true},
    };
    for (auto [real, scale, doneAtPointNine, doneAtTwo] : cases) {
        SCOPED_TRACE(std::string(real ? "real" : "scaled") + " at scale " + std::to_string(scale));
        r.flag = false;
        app.SetTimeScale(scale);
        r.StartCoroutine(real ? r.AfterReal(1.0) : r.AfterScaled(1.0));
        app.RunFor(0.9);
        EXPECT_EQ(r.flag, doneAtPointNine);
        app.RunFor(1.1);
        EXPECT_EQ(r.flag, doneAtTwo);
        // Waits at scale 0 or 0.25 are still pending here and could set the flag during a later
        // case.
        r.StopAllCoroutines();
    }
}

// A scaled second should take 1 / scale real seconds: 0.5 s at scale 2, 2 s at scale 0.5. The
// tolerance, 1.5 / 60 = 0.025 s, allows for the wait ending on a frame and not between two.
TEST_F(RoutineFixture, AScaledWaitEndsOnTimeAtEveryScale) {
    struct Case { float scale; double realSeconds; };
    Case cases[] = {{1, 1.0}, {2, 0.5}, {0.5f, 2.0}};
    for (auto [scale, realSeconds] : cases) {
        SCOPED_TRACE(scale);
        r.flag = false;
        app.SetTimeScale(scale);
        double start = app.GetTime().realtimeSinceStartup;
        r.StartCoroutine(r.AfterScaled(1.0));
        app.RunUntilOrFail([&] { return r.flag; }, 600, "the scaled wait");
        EXPECT_NEAR(app.GetTime().realtimeSinceStartup - start, realSeconds, 1.5 / 60);
    }
}

TEST_F(RoutineFixture, UntilAndWhileAreCheckedEachFrameAfterUpdate) {
    r.StartCoroutine(r.UntilFlag());
    r.StartCoroutine(r.WhileNotFlag());
    app.RunFrames(5);
    EXPECT_EQ(trace.CountOf("until done"), 0);
    EXPECT_EQ(trace.CountOf("while done"), 0);
    r.flag = true;
    trace.Clear();
    app.RunFrames(1);
    // Both resume between Update and LateUpdate of the first frame that sees the flag, in the
    // order they were started.
    EXPECT_EQ(trace.lines, (Lines{"FixedUpdate", "FixedUpdate", "Update", "until done", "while done", "LateUpdate"}));
    EXPECT_EQ(app.Routines().Count(), 0u);
}

// Until suspends even when its condition holds already, so nothing is noted before a frame has
// run.
TEST_F(RoutineFixture, AnAlreadyTrueConditionStillWaitsForTheNextFrame) {
    r.flag = true;
    r.StartCoroutine(r.UntilFlag());
    EXPECT_EQ(trace.CountOf("until done"), 0);
    app.RunFrames(1);
    EXPECT_EQ(trace.CountOf("until done"), 1);
}

TEST_F(RoutineFixture, NestedRoutinesRunToTheirEndThreeLevelsDeep) {
    r.StartCoroutine(r.Outer());
    // Starting runs down through both children to the innermost wait, before any frame has passed.
    EXPECT_EQ(trace.lines, (Lines{"outer 1", "middle 1", "inner 1"}));
    struct Step { Lines after; };
    // A child that ends hands control to its parent in the same frame. In the third frame "middle
    // 3" ends Middle, Outer goes on with "outer 2" and at once enters its second Inner, which
    // notes "inner 1".
    Step steps[] = {
        {{"inner 2"}},
        {{"inner 3", "middle 2"}},
        {{"middle 3", "outer 2", "inner 1"}},
        {{"inner 2"}},
        {{"inner 3", "outer 3"}},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        trace.Clear();
        app.RunFrames(1);
        Lines got;
        // Keeps only the routines' lines: they contain a space, as in "inner 2", and the frame
        // callbacks' names do not.
        for (auto& l : trace.lines)
            if (l.find(' ') != std::string::npos) got.push_back(l);
        EXPECT_EQ(got, steps[i].after);
    }
    EXPECT_EQ(app.Routines().Count(), 0u);
    EXPECT_TRUE(r.freed);
    EXPECT_TRUE(r.freedMiddle);
    EXPECT_TRUE(r.freedInner);
}

TEST_F(RoutineFixture, StoppingANestedRoutineFreesEveryLevel) {
    struct Case { const char* how; std::function<void()> stop; };
    // Destroying the component must stay last, since there is no Runner left to start another
    // routine on.
    Case cases[] = {
        {"StopAllCoroutines", [&] { r.StopAllCoroutines(); }},
        {"hiding the object", [&] { r.GetGameObject().SetActive(false); }},
        {"destroying the component", [&] { app.DestroyImmediate(&r); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.how);
        r.freed = r.freedMiddle = r.freedInner = false;
        r.StartCoroutine(r.Outer());
        // After one frame Inner is at its second wait, with Outer and Middle suspended above it,
        // so three frames are there to be freed.
        app.RunFrames(1);
        c.stop();
        EXPECT_TRUE(r.freed);
        EXPECT_TRUE(r.freedMiddle);
        EXPECT_TRUE(r.freedInner);
        EXPECT_EQ(app.Routines().Count(), 0u);
        if (r.IsDestroyed()) break;
        // Undoes the hiding case; a routine cannot be started on an inactive object.
        r.GetGameObject().SetActive(true);
    }
}

TEST_F(RoutineFixture, DestroyingTheComponentStopsItsRoutinesAtTheEndOfTheFrame) {
    bool freed = false;
    r.StartCoroutine(r.Forever(&freed));
    app.RunFrames(2);
    EXPECT_EQ(r.count, 2);
    // Destroy is deferred: the routine's frame is still alive right after the call and is gone
    // once the next frame has run.
    app.Destroy(&r);
    EXPECT_FALSE(freed);
    app.RunFrames(1);
    EXPECT_TRUE(freed);
    EXPECT_EQ(app.Routines().Count(), 0u);
}

TEST_F(RoutineFixture, StopCoroutineStopsOnlyTheNamedOne) {
    RoutineHandle a = r.StartCoroutine(r.Forever());
    RoutineHandle b = r.StartCoroutine(r.Each(&NextFrame, 1000, "other"));
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    app.RunFrames(2);
    r.StopCoroutine(a);
    // The frame is freed within the StopCoroutine call, not at the next frame.
    EXPECT_TRUE(r.freed);
    EXPECT_FALSE(app.Routines().IsRunning(a));
    EXPECT_TRUE(app.Routines().IsRunning(b));
    trace.Clear();
    app.RunFrames(2);
    EXPECT_EQ(r.count, 2);
    EXPECT_EQ(trace.CountOf("other"), 2);
    r.StopCoroutine(a);  // twice: nothing more
    // Zero is the handle StartCoroutine returns when no routine is kept, so stopping it must do
    // nothing.
    r.StopCoroutine(0);
    EXPECT_TRUE(app.Routines().IsRunning(b));
}

TEST_F(RoutineFixture, ARoutineThatStopsItselfGoesNoFurther) {
    struct Case { const char* what; std::function<Routine(Runner&)> make; int countAfter; };
    // countAfter is the number of increments made before the wait that follows the stop.
    // HidesItsObject increments on both sides of SetActive, hence 2.
    Case cases[] = {
        {"StopCoroutine of its own handle", [](Runner& x) { return x.StopsItself(); }, 1},
        {"StopAllCoroutines", [](Runner& x) { return x.StopsAll(); }, 1},
        {"hiding its own object", [](Runner& x) { return x.HidesItsObject(); }, 2},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        r.count = 0;
        r.freed = false;
        r.GetGameObject().SetActive(true);
        r.own = r.StartCoroutine(c.make(r));
        app.RunFrames(3);
        EXPECT_EQ(r.count, c.countAfter);
        EXPECT_TRUE(r.freed);
        EXPECT_EQ(app.Routines().Count(), 0u);
    }
}

TEST_F(RoutineFixture, ARoutineThatDestroysItsOwnObjectEndsSafely) {
    bool freed = false;
    r.StartCoroutine(r.DestroysItsObject(&freed));
    // Taken before the object goes; it tests false once the Runner is destroyed.
    Ref<Runner> ref = &r;
    app.RunFrames(3);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(freed);
    EXPECT_EQ(app.Routines().Count(), 0u);
}

TEST_F(RoutineFixture, AnExceptionIsOneErrorLineAndTheLoopGoesOn) {
    r.StartCoroutine(r.Throws());
    r.StartCoroutine(r.Each(&NextFrame, 1000, "survivor"));
    app.RunFrames(3);
    EXPECT_EQ(r.count, 1);
    EXPECT_TRUE(r.freed);
    EXPECT_EQ(app.LogCount("engine fire"), 1);
    EXPECT_EQ(app.ErrorCount(), 1);
    EXPECT_EQ(trace.CountOf("survivor"), 3);
    EXPECT_EQ(trace.CountOf("Update"), 3);
}

TEST_F(RoutineFixture, AnExceptionInAChildEndsTheRoutinesThatAwaitIt) {
    struct Case { const char* what; std::function<Routine(Runner&)> make; const char* text; int countAfter; };
    // The early-throwing child increments the count itself, so 1 is right there and 2 would mean
    // the parent had gone on. The child that throws after a wait does not count, so 0 is expected.
    Case cases[] = {
        {"after a wait", [](Runner& x) { return x.AwaitsThrowingChild(); }, "child fire", 0},
        {"before its first wait", [](Runner& x) { return x.AwaitsChildThatThrowsAtOnce(); }, "early fire", 1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        r.count = 0;
        r.freed = false;
        // Both log counts below are per case, so the lines of the case before must go.
        app.GetLog().ClearLines();
        r.StartCoroutine(c.make(r));
        app.RunFrames(3);
        EXPECT_EQ(app.LogCount(c.text), 1);
        EXPECT_EQ(app.ErrorCount(), 1) << "one error line";
        EXPECT_TRUE(r.freed);
        EXPECT_EQ(r.count, c.countAfter) << "the parent goes no further";
        EXPECT_EQ(app.Routines().Count(), 0u);
    }
}

TEST_F(RoutineFixture, StartingOnAnInactiveObjectIsAnErrorAndFreesTheFrame) {
    r.GetGameObject().SetActive(false);
    EXPECT_EQ(r.StartCoroutine(r.Forever()), 0u);
    // The guard is a local of the body, so this flag can turn true only if the body had begun
    // before its frame was freed.
    EXPECT_TRUE(r.freed);
    EXPECT_EQ(app.LogCount("Coroutine couldn't be started because the game object 'runner' is inactive"), 1);
    EXPECT_EQ(app.Routines().Count(), 0u);
}

TEST_F(RoutineFixture, ARoutineThatEndsAtOnceIsNotKept) {
    // With zero repeats the body finishes without suspending, so there is nothing to keep and the
    // handle is 0, as for a refused start.
    EXPECT_EQ(r.StartCoroutine(r.Each(&NextFrame, 0, "never")), 0u);
    EXPECT_EQ(app.Routines().Count(), 0u);
}

TEST_F(RoutineFixture, RoutinesStartedFromARoutineRunOnTheirOwn) {
    r.StartCoroutine(r.Spawner());
    app.RunFrames(1);
    // The spawner, now at its second wait, plus the 200 it started. Those take their first step in
    // the next frame, not in the one they were started in.
    EXPECT_EQ(app.Routines().Count(), 201u);
    app.RunFrames(1);
    EXPECT_EQ(r.count, 1 + 200) << "the spawner's step and one step of each of the 200";
    r.StopAllCoroutines();
    EXPECT_EQ(app.Routines().Count(), 0u);
}

TEST_F(RoutineFixture, AZeroWaitResumesNextFrame) {
    r.StartCoroutine(r.AfterScaled(0));
    // A wait of no length still suspends, so the flag is not set during StartCoroutine.
    EXPECT_FALSE(r.flag);
    app.RunFrames(1);
    EXPECT_TRUE(r.flag);
}

}  // namespace
}  // namespace pw
