// By-name messages: overloads by argument type, number conversion, required receivers, broadcast
// and upward order, inactive objects, and handlers that start routines.
#include <gtest/gtest.h>

#include <functional>

#include "../core/probe.h"
#include "support/test_app.h"

namespace pw {
namespace {

using Lines = std::vector<std::string>;

// A plain record as argument, to show that messages carry more than numbers. No number conversion
// applies to it.
struct Damage {
    float amount = 0;
    std::string kind;
};

// Trims the six decimals of std::to_string so the expected lines stay short: 2.500000 becomes 2.5,
// and 3.000000 first becomes "3." and then 3. The decimal point stops the trimming, so the zero in
// 10 is kept.
std::string Num(double v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    return s;
}

// The receiver used throughout. Each handler adds a line with its object's name to the app's
// trace, so a test can read which handler ran, on which object and in what order.
struct Target : Behaviour {
    int launched = 0;
    void Note(const std::string& s) { ProbeTrace::Of(GetApp()).Add(GetGameObject().name + ": " + s); }
    void HitDamage(const Damage& d) { Note("damage " + Num(d.amount) + " " + d.kind); }
    void HitFloat(float f) { Note("float " + Num(f)); }
    void HitNone() { Note("none"); }
    void Heal(float f) { Note("heal " + Num(f)); }
    void Count(int n) { Note("count " + std::to_string(n)); }
    void Reset() { Note("reset"); }
    // The counter goes up only after the wait, so it tells a routine that was resumed from one
    // that was merely started.
    Routine Launch() {
        Note("launch 1");
        co_await NextFrame();
        ++launched;
        Note("launch 2");
    }
    static void Reflect(TypeBuilder<Target>& t) {
        // Three methods share the name Hit, and the argument type decides between them. They need
        // the explicit form because the message name differs from the method names.
        t.Message("Hit", &Target::HitDamage);
        t.Message("Hit", &Target::HitFloat);
        t.Message("Hit", &Target::HitNone);
        PW_MESSAGE(t, Heal);
        PW_MESSAGE(t, Count);
        PW_MESSAGE(t, Reset);
        PW_MESSAGE(t, Launch);
    }
};

// Takes the handlers of its reflected base.
struct ArmouredTarget : Target {
    static void Reflect(TypeBuilder<ArmouredTarget>& t) { t.Base<Target>(); }
};

// The app is declared first because the other members are built from it, and members are
// initialised in declaration order.
struct MessageFixture : ::testing::Test {
    TestApp app;
    ProbeTrace& trace = ProbeTrace::Of(app);
    GameObject& g = app.CreateObject("G");
    Target& target = g.AddComponent<Target>();
};

TEST_F(MessageFixture, PicksTheOverloadByArgumentType) {
    struct Case { const char* what; std::function<bool(GameObject&)> send; const char* line; };
    // An exact type match wins, numbers convert to one another (3 to 3.0, true to 1), and a
    // handler without a parameter takes whatever is left. The string row shows the last rule:
    // neither Damage nor float fits, so HitNone runs.
    Case cases[] = {
        {"a Damage record", [](GameObject& o) { return o.SendMessage("Hit", Damage{5, "fire"}); }, "G: damage 5 fire"},
        {"a float", [](GameObject& o) { return o.SendMessage("Hit", 2.5f); }, "G: float 2.5"},
        {"an int, converted", [](GameObject& o) { return o.SendMessage("Hit", 3); }, "G: float 3"},
        {"a double, converted", [](GameObject& o) { return o.SendMessage("Hit", 1.25); }, "G: float 1.25"},
        {"no value", [](GameObject& o) { return o.SendMessage("Hit"); }, "G: none"},
        {"a string: the bare handler takes any call", [](GameObject& o) { return o.SendMessage("Hit", std::string("x")); }, "G: none"},
        {"an int to a float-only handler", [](GameObject& o) { return o.SendMessage("Heal", 4); }, "G: heal 4"},
        {"a float to an int handler", [](GameObject& o) { return o.SendMessage("Count", 2.0f); }, "G: count 2"},
        {"a bool to an int handler", [](GameObject& o) { return o.SendMessage("Count", true); }, "G: count 1"},
        {"a value to a bare handler", [](GameObject& o) { return o.SendMessage("Reset", 7); }, "G: reset"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The trace gathers lines across sends, so it is cleared before each row. Comparing the
        // whole list also proves that just one overload ran.
        trace.Clear();
        EXPECT_TRUE(c.send(g));
        EXPECT_EQ(trace.lines, (Lines{c.line}));
    }
}

// Without a bare handler to fall back on, a mismatch means no delivery: the send returns false and
// no handler runs. Text is not parsed into a number, so the string "2" does not reach Count.
TEST_F(MessageFixture, AnArgumentNoHandlerTakesIsNotDelivered) {
    struct Case { const char* what; std::function<bool(GameObject&)> send; };
    Case cases[] = {
        {"a record to a float handler", [](GameObject& o) { return o.SendMessage("Heal", Damage{1, "x"}); }},
        {"no value to a float handler", [](GameObject& o) { return o.SendMessage("Heal"); }},
        {"a string to an int handler", [](GameObject& o) { return o.SendMessage("Count", std::string("2")); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        trace.Clear();
        EXPECT_FALSE(c.send(g));
        EXPECT_TRUE(trace.lines.empty());
    }
    EXPECT_EQ(app.ErrorCount(), 0) << "optional sends stay quiet";
}

TEST_F(MessageFixture, OnlyARequiredMessageWithoutReceiverIsAnError) {
    // By default a missing receiver is reported only through the return value, so all three
    // directions leave the error count at 0.
    EXPECT_FALSE(g.SendMessage("Nobody"));
    g.BroadcastMessage("Nobody");
    g.SendMessageUpwards("Nobody");
    EXPECT_EQ(app.ErrorCount(), 0);

    EXPECT_FALSE(g.SendMessage("Nobody", MessageRequire::Required));
    EXPECT_EQ(app.LogCount("SendMessage Nobody has no receiver on 'G'"), 1);
    // Each required send that finds nobody adds one error: one from SendMessage, then one each
    // from the broadcast and the upward send, making 3. A broadcast reports once, not once per
    // object.
    g.BroadcastMessage("Nobody", 1.0f, MessageRequire::Required);
    g.SendMessageUpwards("Nobody", MessageRequire::Required);
    EXPECT_EQ(app.ErrorCount(), 3);
    EXPECT_TRUE(g.SendMessage("Reset", MessageRequire::Required));
    EXPECT_EQ(app.ErrorCount(), 3);
    g.SetActive(false);
    EXPECT_FALSE(g.SendMessage("Reset", MessageRequire::Required));
    EXPECT_EQ(app.ErrorCount(), 4) << "an inactive object answers nothing";
}

// A small tree: Root holds A and B, A holds A1 and A2, and B holds B1. The order of creation
// matters, because the broadcast tests expect siblings in that order.
struct TreeFixture : ::testing::Test {
    TestApp app;
    ProbeTrace& trace = ProbeTrace::Of(app);
    GameObject* root = nullptr;
    GameObject* a = nullptr;
    GameObject* a1 = nullptr;
    GameObject* a2 = nullptr;
    GameObject* b = nullptr;
    GameObject* b1 = nullptr;
    void SetUp() override {
        root = &Make("Root", nullptr);
        a = &Make("A", root);
        a1 = &Make("A1", a);
        a2 = &Make("A2", a);
        b = &Make("B", root);
        b1 = &Make("B1", b);
    }
    // A null parent makes a top-level object. Target is added here, before a test adds components
    // of its own, so it is the first to answer on every object.
    GameObject& Make(const char* name, GameObject* parent) {
        GameObject& o = app.CreateObject(name, parent ? &parent->GetTransform() : nullptr);
        o.AddComponent<Target>();
        return o;
    }
};

TEST_F(TreeFixture, BroadcastGoesDepthFirstAndSkipsInactiveSubtrees) {
    root->BroadcastMessage("Reset");
    EXPECT_EQ(trace.lines, (Lines{"Root: reset", "A: reset", "A1: reset", "A2: reset", "B: reset", "B1: reset"}));
    trace.Clear();
    a->SetActive(false);
    // Hiding A silences A1 and A2 as well, though neither was switched off itself.
    root->BroadcastMessage("Hit", 2);
    EXPECT_EQ(trace.lines, (Lines{"Root: float 2", "B: float 2", "B1: float 2"}));
    trace.Clear();
    // Starting the broadcast at the hidden object does not get round the rule.
    a->BroadcastMessage("Reset");
    EXPECT_TRUE(trace.lines.empty());
}

TEST_F(TreeFixture, UpwardsGoesFromTheObjectToTheRoot) {
    // The sender's own object answers first, then each parent. The sibling A2 and the branch under
    // B are not on the path and hear nothing.
    a1->SendMessageUpwards("Heal", 3);
    EXPECT_EQ(trace.lines, (Lines{"A1: heal 3", "A: heal 3", "Root: heal 3"}));
    trace.Clear();
    // B1 is inactive only through its parent, and that is enough to stop the send before it
    // reaches Root, which is still active.
    b->SetActive(false);
    b1->SendMessageUpwards("Reset");
    EXPECT_TRUE(trace.lines.empty()) << "from an inactive object nothing goes";
}

TEST_F(TreeFixture, AReceiverHiddenDuringABroadcastIsSkipped) {
    // A Hider after A's Target hides B while the broadcast is under way: B's subtree is left out.
    struct Hider : Behaviour {
        GameObject* victim = nullptr;
        // The victim must be set before the message is sent, as it is used without a check.
        void Reset() { victim->SetActive(false); }
        static void Reflect(TypeBuilder<Hider>& t) { PW_MESSAGE(t, Reset); }
    };
    a->AddComponent<Hider>().victim = b;
    // B is still active when the broadcast starts, so activity has to be checked on reaching each
    // object. A list of receivers fixed at the start would still deliver to B and B1.
    root->BroadcastMessage("Reset");
    EXPECT_EQ(trace.lines, (Lines{"Root: reset", "A: reset", "A1: reset", "A2: reset"}));
}

// The destroying component is added before Target, so it gets the message first. Target must then
// stay silent, yet the send returns true because one handler did run.
TEST_F(MessageFixture, AHandlerThatDestroysItsObjectEndsTheSend) {
    struct Suicide : Behaviour {
        void Reset() { GetApp().DestroyImmediate(&GetGameObject()); }
        static void Reflect(TypeBuilder<Suicide>& t) { PW_MESSAGE(t, Reset); }
    };
    GameObject& h = app.CreateObject("H");
    h.AddComponent<Suicide>();
    h.AddComponent<Target>();
    EXPECT_TRUE(h.SendMessage("Reset"));
    EXPECT_TRUE(trace.lines.empty());
    // The object is queried after its destruction, so the reference must stay readable beyond
    // DestroyImmediate.
    EXPECT_TRUE(h.IsDestroyed());
}

TEST_F(MessageFixture, AHandlerReturningARoutineIsStartedAsOne) {
    EXPECT_TRUE(g.SendMessage("Launch"));
    EXPECT_EQ(trace.lines, (Lines{"G: launch 1"})) << "runs at once up to its first wait";
    // The routine is now waiting for the next frame. One frame resumes it, it runs to its end, and
    // the count falls back to 0.
    EXPECT_EQ(app.Routines().Count(), 1u);
    app.RunFrames(1);
    EXPECT_EQ(target.launched, 1);
    EXPECT_EQ(app.Routines().Count(), 0u);

    g.SendMessage("Launch");
    // The second launch is hidden while it waits. Two frames would be more than enough to finish
    // it, so a count still at 1 shows that it was dropped.
    g.SetActive(false);
    app.RunFrames(2);
    EXPECT_EQ(target.launched, 1) << "stopped with its object";
}

// The name is joined at run time so that it does not share storage with the literal used at
// registration. Lookup must therefore go by the characters, not by the address.
TEST_F(MessageFixture, NamesBuiltAtRunTimeFindTheSameHandlers) {
    std::string name = std::string("Re") + "set";
    // An empty MessageArg stands for a call without a value.
    EXPECT_TRUE(g.Send(MessageId(std::string_view(name)), MessageArg{}, MessageRequire::Required));
    float v = 6;
    EXPECT_TRUE(g.Send(MessageId(std::string_view("Heal")), MessageArg::Of(v), MessageRequire::Required));
    EXPECT_EQ(trace.lines, (Lines{"G: reset", "G: heal 6"}));
}

TEST_F(MessageFixture, ADerivedTypeTakesTheHandlersOfItsBase) {
    // A second object is used because G already has a plain Target, whose answer would hide a
    // missing inherited handler.
    GameObject& h = app.CreateObject("H");
    h.AddComponent<ArmouredTarget>();
    EXPECT_TRUE(h.SendMessage("Hit", 1.5f));
    EXPECT_EQ(trace.lines, (Lines{"H: float 1.5"}));
}

TEST_F(MessageFixture, AComponentForwardsToItsObject) {
    // With two Targets on G, each message must be answered twice. A single line would mean the
    // component had sent only to itself.
    g.AddComponent<Target>();
    EXPECT_TRUE(target.SendMessage("Reset"));
    target.BroadcastMessage("Heal", 1);
    EXPECT_EQ(trace.lines, (Lines{"G: reset", "G: reset", "G: heal 1", "G: heal 1"}));
}

}  // namespace
}  // namespace pw
