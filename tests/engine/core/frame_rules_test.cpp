// The eight rules the game relies on, each pinned with Probes that record the order of callbacks.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "probe.h"
#include "support/test_app.h"

namespace pw {
namespace {

using Lines = std::vector<std::string>;

// Two physics steps per headless frame, so that a frame shows where the steps fall.
void TwoStepsPerFrame(App& app) { app.GetTime().fixedDeltaTime = 1.0f / 120.0f; }

// Sets a flag when its frame is freed.
struct FrameGuard {
    // Not owned. The flag has to outlive the routine's frame, since the destructor writes to it.
    bool* freed;
    ~FrameGuard() { *freed = true; }
};

// ---------------------------------------------------------------------------------------------
// Rule 1: a copy is awake and enabled when Instantiate returns; Start comes before its first
// frame and its first physics step.

TEST(Rule1, CopyIsAwakeAndEnabledWhenInstantiateReturns) {
    TestApp app;
    auto& trace = ProbeTrace::Of(app);
    GameObject& tpl = app.CreateTemplate("Box");
    // Asks for the FixedUpdate, Update and LateUpdate lines as well, so the empty trace below
    // rules out the frame callbacks and not just Awake.
    tpl.AddComponent<Probe>().recordFrames = true;
    app.RunFrames(2);
    EXPECT_TRUE(trace.lines.empty()) << "a template is never awoken";

    GameObject* copy = app.Instantiate(tpl);
    ASSERT_TRUE(copy);
    // No frame runs between Instantiate and this check, so both calls were made inside
    // Instantiate.
    EXPECT_EQ(trace.lines, (Lines{"Box(Clone).Awake", "Box(Clone).OnEnable"}));
}

TEST(Rule1, StartComesBeforeTheFirstPhysicsStepAndTheFirstUpdate) {
    TestApp app;
    TwoStepsPerFrame(app);
    auto& trace = ProbeTrace::Of(app);
    GameObject& tpl = app.CreateTemplate("Box");
    tpl.AddComponent<Probe>().recordFrames = true;
    app.Instantiate(tpl);
    app.RunFrames(1);
    // A frame lasts 1/60 s and a step 1/120 s, so two FixedUpdates are due, and Start has to come
    // ahead of both.
    EXPECT_EQ(trace.lines, (Lines{"Box(Clone).Awake", "Box(Clone).OnEnable", "Box(Clone).Start",
                                  "Box(Clone).FixedUpdate", "Box(Clone).FixedUpdate", "Box(Clone).Update",
                                  "Box(Clone).LateUpdate"}));
}

TEST(Rule1, CopyMadeInAPhysicsStepStartsBeforeTheNextStep) {
    TestApp app;
    TwoStepsPerFrame(app);
    auto& trace = ProbeTrace::Of(app);
    GameObject& tpl = app.CreateTemplate("Shot");
    tpl.AddComponent<Probe>().recordFrames = true;
    Probe& gun = AddFrameProbe(app.CreateObject("Gun"));
    // Without it the second step of the frame would fire again and add another copy to the trace.
    bool fired = false;
    // The hook runs after the probe has recorded the callback, which is why Gun.FixedUpdate stands
    // before the copy's Awake in the trace.
    gun.hook = [&](Probe& p, std::string_view cb) {
        if (cb == "FixedUpdate" && !fired) {
            fired = true;
            p.GetApp().Instantiate(tpl);
        }
    };
    app.RunFrames(1);
    // The copy wakes in the middle of the first step but doesn't take part in it. Its Start falls
    // between the two steps, and the second step then runs the gun and the copy.
    EXPECT_EQ(trace.lines,
              (Lines{"Gun.Awake", "Gun.OnEnable", "Gun.Start", "Gun.FixedUpdate", "Shot(Clone).Awake",
                     "Shot(Clone).OnEnable", "Shot(Clone).Start", "Gun.FixedUpdate", "Shot(Clone).FixedUpdate",
                     "Gun.Update", "Shot(Clone).Update", "Gun.LateUpdate", "Shot(Clone).LateUpdate"}));
}

// Runs a routine on its component that acts once, on the frame after it started.
struct Actor : Behaviour {
    // Must be set before the routine resumes, because calling an empty std::function throws.
    std::function<void()> act;
    Routine ActNextFrame() {
        co_await NextFrame();
        act();
    }
};

// A component that arrives after the frame's Starts ran (made or added in Update or in a routine,
// or on an object shown there) starts before that frame's LateUpdate, and has its first Update in
// the next frame.
TEST(Rule1, ComponentArrivingInUpdateOrARoutineStartsBeforeItsFirstLateUpdate) {
    enum class Where { Update, Routine };
    enum class How { Instantiate, AddComponent, Show };
    // Each place of arrival is paired with each way of arriving, which gives six cases.
    struct Case { Where where; How how; } cases[] = {
        {Where::Update, How::Instantiate},  {Where::Update, How::AddComponent},  {Where::Update, How::Show},
        {Where::Routine, How::Instantiate}, {Where::Routine, How::AddComponent}, {Where::Routine, How::Show},
    };
    for (auto [where, how] : cases) {
        // The tens digit is the place and the units digit the way, so 12 in a failure means shown
        // from a routine.
        SCOPED_TRACE(int(where) * 10 + int(how));
        TestApp app;
        TwoStepsPerFrame(app);
        auto& trace = ProbeTrace::Of(app);
        GameObject& tpl = app.CreateTemplate("Shot");
        tpl.AddComponent<Probe>().recordFrames = true;
        GameObject& hidden = app.CreateObject("Hidden");
        hidden.SetActive(false);
        // The label makes the shown object record under the same name as a copy, so the checks
        // below serve all three ways.
        AddFrameProbe(hidden).label = "Shot(Clone)";
        auto act = [&] {
            if (how == How::Instantiate) app.Instantiate(tpl);
            if (how == How::AddComponent) AddFrameProbe(app.CreateObject("Shot(Clone)"));
            if (how == How::Show) hidden.SetActive(true);
        };
        // Lets a frame pass before the gun exists, so that what is recorded later belongs to an
        // app already running.
        app.RunFrames(1);
        bool fired = false;
        if (where == Where::Update) {
            Probe& gun = app.Spawn<Probe>("Gun");
            gun.recordFrames = true;
            // The hook is set after this frame, so it can't fire until the frame under test.
            app.RunFrames(1);  // the gun's Start
            gun.hook = [&](Probe&, std::string_view cb) {
                if (cb == "Update" && !fired) {
                    fired = true;
                    act();
                }
            };
        } else {
            Actor& actor = app.Spawn<Actor>("Gun");
            actor.act = act;
            // The routine runs at once to its wait and no further, so act is called in the frame
            // that follows the Clear below.
            actor.StartCoroutine(actor.ActNextFrame());
        }
        trace.Clear();
        app.RunFrames(1);
        int start = trace.IndexOf("Shot(Clone).Start");
        int late = trace.IndexOf("Shot(Clone).LateUpdate");
        // Checked separately from the order, because a missing Start has index -1 and would pass
        // the comparison below.
        EXPECT_GE(start, 0) << "started in the frame it arrived in";
        EXPECT_LT(start, late) << "Start before its first LateUpdate";
        EXPECT_EQ(trace.IndexOf("Shot(Clone).Update"), -1) << "no Update in the frame it arrived in";
        // The frame's physics steps are over by the time Update and the routines run, so a late
        // arrival can't have had one.
        EXPECT_EQ(trace.IndexOf("Shot(Clone).FixedUpdate"), -1);
        trace.Clear();
        app.RunFrames(1);
        EXPECT_EQ(trace.CountOf("Shot(Clone).Start"), 0) << "Start runs once";
        EXPECT_EQ(trace.CountOf("Shot(Clone).Update"), 1);
    }
}

TEST(Rule1, InactiveCopyIsNotAwokenUntilShown) {
    TestApp app;
    auto& trace = ProbeTrace::Of(app);
    GameObject& tpl = app.CreateTemplate("Hidden");
    tpl.AddComponent<Probe>();
    // The copy takes over the template's own active flag, so it is made hidden.
    tpl.SetActive(false);
    GameObject* copy = app.Instantiate(tpl);
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_TRUE(trace.lines.empty());
    // The first showing gives the calls that Instantiate would have made for an active copy.
    copy->SetActive(true);
    EXPECT_EQ(trace.lines, (Lines{"Hidden(Clone).Awake", "Hidden(Clone).OnEnable"}));
}

// ---------------------------------------------------------------------------------------------
// Rule 2: starting a routine runs it at once up to its first wait.

struct Walker : Behaviour {
    Lines* out = nullptr;
    // Writes through out, which Awake sets, so it can't be started before the component is awake.
    Routine Walk() {
        out->push_back("walk 1");
        co_await NextFrame();
        out->push_back("walk 2");
    }
    void Awake() override {
        // Points at the trace's own list, so these lines fall in order with whatever else is
        // recorded there.
        out = &ProbeTrace::Of(GetApp()).lines;
        out->push_back("Awake begins");
        StartCoroutine(Walk());
        out->push_back("Awake ends");
    }
};

TEST(Rule2, ARoutineRunsAtOnceUpToItsFirstWait) {
    TestApp app;
    auto& trace = ProbeTrace::Of(app);
    auto& w = app.Spawn<Walker>("w");
    // "walk 1" stands between the two Awake lines: StartCoroutine ran the body up to its wait and
    // then returned to the caller.
    EXPECT_EQ(trace.lines, (Lines{"Awake begins", "walk 1", "Awake ends"}));
    w.StartCoroutine(w.Walk());
    EXPECT_EQ(trace.lines.back(), "walk 1");
    app.RunFrames(1);
    // The routine from Awake and the one started above wait side by side on one component, and
    // both resume in this frame.
    EXPECT_EQ(trace.CountOf("walk 2"), 2);
}

// ---------------------------------------------------------------------------------------------
// Rule 3: showing runs Awake (first time) and OnEnable at once; hiding runs OnDisable at once and
// stops the routines.

struct Looper : Behaviour {
    int laps = 0;
    bool frameFreed = false;
    Routine Loop() {
        // Lives inside the routine's frame. As the loop has no end, frameFreed turns true only if
        // the frame is destroyed while the routine waits.
        FrameGuard guard{&frameFreed};
        for (;;) {
            co_await NextFrame();
            ++laps;
        }
    }
};

TEST(Rule3, ShowingRunsAwakeOnceAndOnEnableAtOnceForTheWholeTree) {
    TestApp app;
    auto& trace = ProbeTrace::Of(app);
    GameObject& root = app.CreateObject("Root");
    // Hidden before the probes are added, so adding them wakes nothing.
    root.SetActive(false);
    GameObject& child = app.CreateObject("Child", &root.GetTransform());
    root.AddComponent<Probe>();
    child.AddComponent<Probe>();
    app.RunFrames(1);
    EXPECT_TRUE(trace.lines.empty());

    root.SetActive(true);
    EXPECT_EQ(trace.lines, (Lines{"Root.Awake", "Root.OnEnable", "Child.Awake", "Child.OnEnable"}));
    trace.Clear();
    root.SetActive(false);
    // Hiding goes through the tree in the same order as showing, the parent before its child.
    EXPECT_EQ(trace.lines, (Lines{"Root.OnDisable", "Child.OnDisable"}));
    trace.Clear();
    root.SetActive(true);
    EXPECT_EQ(trace.lines, (Lines{"Root.OnEnable", "Child.OnEnable"})) << "Awake runs the first time only";
}

TEST(Rule3, ShowingAChildUnderAHiddenParentDoesNothing) {
    TestApp app;
    auto& trace = ProbeTrace::Of(app);
    GameObject& root = app.CreateObject("Root");
    GameObject& child = app.CreateObject("Child", &root.GetTransform());
    // Gives the child a hidden state of its own, so that showing it later changes its flag while
    // the parent is still hidden.
    child.SetActive(false);
    child.AddComponent<Probe>();
    root.SetActive(false);
    child.SetActive(true);
    EXPECT_TRUE(trace.lines.empty());
    root.SetActive(true);
    // The child's flag was already set, so showing the parent is what finally makes it active in
    // the tree.
    EXPECT_EQ(trace.lines, (Lines{"Child.Awake", "Child.OnEnable"}));
}

TEST(Rule3, HidingStopsTheRoutinesAndFreesTheirFrames) {
    TestApp app;
    auto& l = app.Spawn<Looper>("Looper");
    l.StartCoroutine(l.Loop());
    app.RunFrames(3);
    // The routine started before the first of these frames and resumes once in each, hence three
    // laps.
    EXPECT_EQ(l.laps, 3);
    l.GetGameObject().SetActive(false);
    EXPECT_TRUE(l.frameFreed);
    // Checks the scheduler as well as the frame: a freed routine must not leave an entry behind.
    EXPECT_EQ(app.Routines().Count(), 0u);
    l.GetGameObject().SetActive(true);
    app.RunFrames(3);
    EXPECT_EQ(l.laps, 3) << "a hidden routine does not come back";
}

TEST(Rule3, HidingAParentStopsTheRoutinesOfChildren) {
    TestApp app;
    GameObject& root = app.CreateObject("Root");
    auto& l = app.CreateObject("Child", &root.GetTransform()).AddComponent<Looper>();
    l.StartCoroutine(l.Loop());
    root.SetActive(false);
    // Checked with no frame run in between, so the child's routine was stopped inside SetActive.
    EXPECT_TRUE(l.frameFreed);
}

TEST(Rule3, DisablingABehaviourKeepsItsRoutines) {
    TestApp app;
    auto& l = app.Spawn<Looper>("Looper");
    l.StartCoroutine(l.Loop());
    // Disables the component while its object stays active. This is the difference from hiding:
    // the routine goes on and adds a lap in each of the two frames.
    l.SetEnabled(false);
    app.RunFrames(2);
    EXPECT_EQ(l.laps, 2);
    EXPECT_FALSE(l.frameFreed);
}

// ---------------------------------------------------------------------------------------------
// Rule 4: messages reach active objects; every component with a handler, enabled or not, in
// component order, before the send returns.

struct Pinged : Behaviour {
    // Tells apart several components of this type on one object, since they share the object's
    // name.
    std::string id;
    void Ping() { ProbeTrace::Of(GetApp()).Add(GetGameObject().name + "." + id + ".Ping"); }
    // Registers Ping under its name, which is how SendMessage and BroadcastMessage find it.
    static void Reflect(TypeBuilder<Pinged>& t) { PW_MESSAGE(t, Ping); }
};
// Has no handler. Placed between two components that do, it shows that the send passes over it and
// goes on.
struct Deaf : Behaviour {};

TEST(Rule4, EveryHandlerOnTheObjectRunsInOrderBeforeSendReturns) {
    TestApp app;
    auto& trace = ProbeTrace::Of(app);
    GameObject& g = app.CreateObject("G");
    g.AddComponent<Pinged>().id = "a";
    g.AddComponent<Deaf>();
    auto& b = g.AddComponent<Pinged>();
    b.id = "b";
    // Being disabled stops the frame callbacks but not messages, so b is still expected in the
    // trace, in its place between a and c.
    b.SetEnabled(false);
    g.AddComponent<Pinged>().id = "c";
    EXPECT_TRUE(g.SendMessage("Ping"));
    EXPECT_EQ(trace.lines, (Lines{"G.a.Ping", "G.b.Ping", "G.c.Ping"}));
}

TEST(Rule4, InactiveObjectsAndSubtreesReceiveNothing) {
    TestApp app;
    auto& trace = ProbeTrace::Of(app);
    GameObject& root = app.CreateObject("Root");
    root.AddComponent<Pinged>().id = "r";
    GameObject& off = app.CreateObject("Off", &root.GetTransform());
    off.AddComponent<Pinged>().id = "o";
    GameObject& under = app.CreateObject("Under", &off.GetTransform());
    under.AddComponent<Pinged>().id = "u";
    GameObject& on = app.CreateObject("On", &root.GetTransform());
    on.AddComponent<Pinged>().id = "n";
    // Hides Under as well, although Under's own flag stays set.
    off.SetActive(false);

    // Goes down the tree from Root, leaves out the whole hidden branch and still reaches On, which
    // comes after it.
    root.BroadcastMessage("Ping");
    EXPECT_EQ(trace.lines, (Lines{"Root.r.Ping", "On.n.Ping"}));
    trace.Clear();
    // A send reports false when no handler was run, here because the object itself is hidden.
    EXPECT_FALSE(off.SendMessage("Ping"));
    EXPECT_FALSE(under.SendMessage("Ping"));
    EXPECT_TRUE(trace.lines.empty());
}

// ---------------------------------------------------------------------------------------------
// Rule 5: look-ups find active objects only; children look-up can include inactive ones.

struct Marker : Behaviour {};

TEST(Rule5, LookUpsFindActiveObjectsOnly) {
    TestApp app;
    GameObject& a = app.CreateObject("Tower");
    a.tag = "Finish";
    a.AddComponent<Marker>();
    GameObject& parent = app.CreateObject("Hangar");
    GameObject& b = app.CreateObject("Plane", &parent.GetTransform());
    b.tag = "Player";
    auto& bm = b.AddComponent<Marker>();

    EXPECT_EQ(app.Find("Tower"), &a);
    // A bare name finds an object at any depth, while a name with slashes follows the path from
    // parent to child.
    EXPECT_EQ(app.Find("Plane"), &b);
    EXPECT_EQ(app.Find("Hangar/Plane"), &b);
    EXPECT_EQ(app.FindWithTag("Player"), &b);
    EXPECT_EQ(app.FindObjectsOfType<Marker>().size(), 2u);

    struct Case { const char* what; std::function<void()> hide; };
    Case cases[] = {
        {"the object hidden", [&] { b.SetActive(false); }},
        {"its parent hidden", [&] { parent.SetActive(false); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Undoes the case before, so that each one starts with both objects active and hides just
        // one of them.
        b.SetActive(true);
        parent.SetActive(true);
        c.hide();
        EXPECT_EQ(app.Find("Plane"), nullptr);
        EXPECT_EQ(app.Find("Hangar/Plane"), nullptr);
        EXPECT_EQ(app.FindWithTag("Player"), nullptr);
        EXPECT_TRUE(app.FindGameObjectsWithTag("Player").empty());
        // Tower's marker is the one left, as it lies outside the hidden branch.
        EXPECT_EQ(app.FindObjectsOfType<Marker>().size(), 1u);
        EXPECT_EQ(app.FindObjectOfType<Marker>(), a.GetComponent<Marker>());
        EXPECT_EQ(app.FindObjectsOfType<Marker>(true).size(), 2u) << "unless inactive ones are asked for";
        EXPECT_EQ(parent.GetComponentInChildren<Marker>(), nullptr);
        EXPECT_EQ(parent.GetComponentInChildren<Marker>(true), &bm);
        EXPECT_TRUE(parent.GetComponentsInChildren<Marker>().empty());
        EXPECT_EQ(parent.GetComponentsInChildren<Marker>(true).size(), 1u);
    }
}

TEST(Rule5, TemplatesAreNeverFound) {
    TestApp app;
    GameObject& tpl = app.CreateTemplate("Crate");
    tpl.tag = "Respawn";
    tpl.AddComponent<Marker>();
    EXPECT_EQ(app.Find("Crate"), nullptr);
    EXPECT_EQ(app.FindWithTag("Respawn"), nullptr);
    // Asking for inactive objects doesn't bring in templates: they are kept apart from the scene
    // and are not merely hidden.
    EXPECT_EQ(app.FindObjectOfType<Marker>(true), nullptr);
    EXPECT_TRUE(app.RootObjects().empty());
    GameObject* copy = app.Instantiate(tpl);
    EXPECT_EQ(app.Find("Crate(Clone)"), copy);
    // The copy carries the template's tag but is a scene object, so the same look-up that gave
    // null before now finds it.
    EXPECT_EQ(app.FindWithTag("Respawn"), copy);
}

// ---------------------------------------------------------------------------------------------
// Rule 6: a scene load happens at the end of the frame.

// Scenes made by functions, each run inside a load batch.
class TinyScenes final : public SceneSource {
public:
    std::map<std::string, std::function<void(App&)>> scenes;
    bool Exists(App&, const std::string& name) override { return scenes.count(name) > 0; }
    bool Load(App& app, const std::string& name) override {
        // The scene's function makes its objects inside the batch, so none wakes before the whole
        // scene has been built.
        app.BeginBatch();
        // at() throws for a name that isn't in the map, so Load may be called only with a name for
        // which Exists is true.
        scenes.at(name)(app);
        app.EndBatch();
        return true;
    }
};

struct SceneFixture : ::testing::Test {
    TestApp app;
    ProbeTrace& trace = ProbeTrace::Of(app);
    void SetUp() override {
        // The scenes must be filled in before the move below, which hands the object over to the
        // app and leaves this pointer null.
        auto scenes = std::make_unique<TinyScenes>();
        scenes->scenes["First"] = [](App& a) {
            GameObject& g = a.CreateObject("Old");
            AddFrameProbe(g);
            a.CreateObject("OldChild", &g.GetTransform()).AddComponent<Probe>();
        };
        scenes->scenes["Second"] = [](App& a) {
            GameObject& g = a.CreateObject("New");
            AddFrameProbe(g);
            a.CreateObject("NewChild", &g.GetTransform()).AddComponent<Probe>();
        };
        app.SetSceneSource(std::move(scenes));
        // Puts the moment of the notice into the same trace as the callbacks, so the tests can
        // check its place among them.
        app.AddSceneLoadedListener([this](const std::string& name) { trace.Add("loaded " + name); });
    }
};

TEST_F(SceneFixture, ObjectsOfALoadAwakeTogetherWhenTheBatchEnds) {
    ASSERT_TRUE(app.LoadSceneNow("First"));
    // The notice comes last, so a listener can count on the scene's objects being awake.
    EXPECT_EQ(trace.lines, (Lines{"Old.Awake", "Old.OnEnable", "OldChild.Awake", "OldChild.OnEnable", "loaded First"}));
    EXPECT_EQ(app.ActiveSceneName(), "First");
}

TEST_F(SceneFixture, ALoadHappensAtTheEndOfTheFrameAndStartComesNextFrame) {
    ASSERT_TRUE(app.LoadSceneNow("First"));
    GameObject& kept = app.CreateObject("Kept");
    // Has a Probe of its own, so that a second Start of the kept object would show up in the
    // trace.
    kept.AddComponent<Probe>();
    app.DontDestroyOnLoad(kept);
    // Gets the first Starts out of the way, so that the frame recorded below holds none.
    app.RunFrames(1);
    trace.Clear();

    Probe* old = app.Find("Old")->GetComponent<Probe>();
    bool asked = false;
    old->hook = [&](Probe& p, std::string_view cb) {
        if (cb == "Update" && !asked) {
            asked = true;
            // True here means the request was taken. The scene that asked goes on to the end of
            // its frame.
            EXPECT_TRUE(p.GetApp().LoadScene("Second"));
            EXPECT_EQ(p.GetApp().Find("New"), nullptr) << "not loaded at once";
        }
    };
    app.RunFrames(1);
    // The old scene still gets its LateUpdate. Then its whole tree is disabled before any of it is
    // destroyed, and only after that does the new scene wake. OldChild has no frame lines because
    // its probe wasn't asked for them.
    EXPECT_EQ(trace.lines, (Lines{"Old.FixedUpdate", "Old.Update", "Old.LateUpdate", "Old.OnDisable",
                                  "OldChild.OnDisable", "Old.OnDestroy", "OldChild.OnDestroy", "New.Awake",
                                  "New.OnEnable", "NewChild.Awake", "NewChild.OnEnable", "loaded Second"}));
    EXPECT_EQ(app.Find("Old"), nullptr);
    EXPECT_EQ(app.Find("Kept"), &kept) << "kept across the load";
    EXPECT_EQ(app.ActiveSceneName(), "Second");
    trace.Clear();
    app.RunFrames(1);
    // An ASSERT, since the next line reads the first entry.
    ASSERT_GE(trace.lines.size(), 2u);
    EXPECT_EQ(trace.lines[0], "New.Start") << "before anything else of the frame";
    EXPECT_EQ(trace.LinesOf("Start"), (Lines{"New.Start", "NewChild.Start"})) << "the kept object started long ago";
}

TEST_F(SceneFixture, AMissingSceneIsAnErrorAndChangesNothing) {
    ASSERT_TRUE(app.LoadSceneNow("First"));
    trace.Clear();
    EXPECT_FALSE(app.LoadScene("Nowhere"));
    EXPECT_FALSE(app.LoadSceneNow("Nowhere"));
    // Gives a load wrongly left pending the chance to happen before the old scene is looked for.
    app.RunFrames(1);
    // One line from each of the two refused calls.
    EXPECT_EQ(app.LogCount("Scene 'Nowhere' couldn't be loaded"), 2);
    EXPECT_TRUE(app.Find("Old"));
    EXPECT_EQ(trace.CountOf("Old.OnDestroy"), 0);
}

// ---------------------------------------------------------------------------------------------
// Rule 7: Update and LateUpdate run at time scale 0; physics steps and scaled waits stand still.

struct Clocked : Behaviour {
    int fixed = 0, updates = 0, lates = 0;
    // Starts below any real frame time, so the 0 expected later must have been written by an
    // Update.
    float lastDelta = -1, lastUnscaled = -1;
    bool scaledDone = false, realDone = false;
    void FixedUpdate() override { ++fixed; }
    void Update() override {
        ++updates;
        lastDelta = Time::DeltaTime();
        lastUnscaled = Time::UnscaledDeltaTime();
    }
    void LateUpdate() override { ++lates; }
    // Counts game time, so it can't finish while the time scale is 0, however many frames pass.
    Routine Scaled() {
        co_await Wait(0.5);
        scaledDone = true;
    }
    // Counts real time and goes on through a pause.
    Routine Real() {
        co_await WaitReal(0.5);
        realDone = true;
    }
};

TEST(Rule7, PausedFramesRunUpdateButNotPhysicsNorScaledWaits) {
    TestApp app;
    auto& c = app.Spawn<Clocked>("c");
    app.RunFrames(1);
    app.SetTimeScale(0);
    // Taken after a normal frame, so the checks below compare what the pause added and not totals.
    int fixedBefore = c.fixed, updatesBefore = c.updates, latesBefore = c.lates;
    c.StartCoroutine(c.Scaled());
    c.StartCoroutine(c.Real());
    app.RunFor(2.0);
    EXPECT_EQ(c.fixed, fixedBefore);
    // Two seconds at 60 frames per second are 120 frames, each with one Update and one LateUpdate.
    EXPECT_EQ(c.updates - updatesBefore, 120);
    EXPECT_EQ(c.lates - latesBefore, 120);
    EXPECT_EQ(c.lastDelta, 0.0f);
    EXPECT_GT(c.lastUnscaled, 0.0f);
    EXPECT_FALSE(c.scaledDone);
    // The two waits have the same length and started together, so the clock they follow is the one
    // difference between them.
    EXPECT_TRUE(c.realDone);

    app.SetTimeScale(1);
    app.RunFor(1.0);
    EXPECT_GT(c.fixed, fixedBefore);
    // The scaled wait was held and not dropped by the pause: one second of game time is more than
    // the 0.5 it needs.
    EXPECT_TRUE(c.scaledDone);
}

// ---------------------------------------------------------------------------------------------
// Rule 8: preference writes reach the store's file at the end of the frame that made them.

struct Saver : Behaviour {
    int frames = 0;
    void Update() override {
        // Writes in the second frame, so the first one shows that the store is clean when nothing
        // was set.
        if (++frames == 2) GetApp().Prefs().SetInt("laps", 7);
    }
};

TEST(Rule8, AFrameThatSetAValueLeavesTheStoreWritten) {
    std::string path = TempDir() + "/prefs.db";
    AppOptions o = TestAppOptions();
    o.prefsPath = path;
    TestApp app(o);
    app.Spawn<Saver>("s");
    app.RunFrames(1);
    EXPECT_FALSE(app.Prefs().Dirty());
    app.RunFrames(1);
    EXPECT_EQ(app.Prefs().GetInt("laps"), 7);
    // Dirty means there are changes not yet written, so false right after the value was set shows
    // that the frame's end wrote them.
    EXPECT_FALSE(app.Prefs().Dirty()) << "written at the end of the frame";
    // A second store opened on the same path has nothing in memory from the app, so the value it
    // gives must have come from the file, and while the app is still running.
    PreferenceStore reader;
    ASSERT_TRUE(reader.Open(path));
    EXPECT_EQ(reader.GetInt("laps"), 7);
}

}  // namespace
}  // namespace pw
