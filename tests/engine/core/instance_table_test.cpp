// The App's table of single instances: an instance reads null once destroyed, a later one
// replaces an earlier one, and two Apps share none.
#include <gtest/gtest.h>

#include "support/test_app.h"

namespace pw {
namespace {

// Checks how an App keeps one current instance of a type, using a component that enters itself in
// the table. Spawning a Carrier runs its Awake, which calls Set on its own App's table, and the
// tests read the entry back through Get and through the static Instance(). The static form is
// given no App, so the last test switches its answer with App::Scope.
struct Carrier : Behaviour {
    static Carrier* Instance() { return InstanceOf<Carrier>(); }
    void Awake() override { GetApp().Instances().Set(this); }
};

TEST(InstanceTable, AnInstanceReadsNullOnceDestroyed) {
    struct Case { const char* how; bool immediate; bool wholeObject; } cases[] = {
        {"deferred destroy of the component", false, false},
        {"deferred destroy of the object", false, true},
        {"immediate destroy of the component", true, false},
        {"immediate destroy of the object", true, true},
    };
    for (auto [how, immediate, wholeObject] : cases) {
        SCOPED_TRACE(how);
        TestApp app;
        Carrier& c = app.Spawn<Carrier>("Carrier");
        Ref<Carrier> held = app.Instances().Get<Carrier>();
        EXPECT_EQ(held.Get(), &c);
        EXPECT_EQ(Carrier::Instance(), &c);
        Object* target = wholeObject ? static_cast<Object*>(&c.GetGameObject()) : &c;
        if (immediate) app.DestroyImmediate(target);
        else app.Destroy(target);
        // A deferred destroy needs a frame to take effect; the immediate cases run one too, so all
        // four share the checks below.
        app.RunFrames(1);
        EXPECT_FALSE(app.Instances().Get<Carrier>());
        EXPECT_FALSE(held);
        EXPECT_EQ(Carrier::Instance(), nullptr);
    }
}

TEST(InstanceTable, ALaterInstanceReplacesAnEarlierOne) {
    TestApp app;
    app.Spawn<Carrier>("First");
    Carrier& second = app.Spawn<Carrier>("Second");
    EXPECT_EQ(app.Instances().Get<Carrier>().Get(), &second);
    // First is still alive here, yet the table does not fall back to it: Second's Awake overwrote
    // its entry.
    app.DestroyImmediate(&second.GetGameObject());
    EXPECT_FALSE(app.Instances().Get<Carrier>()) << "a destroyed instance is never handed out";
}

TEST(InstanceTable, TwoAppsShareNone) {
    TestApp a, b;
    Carrier* inA = nullptr;
    {
        App::Scope scope(a);
        inA = &a.Spawn<Carrier>("Carrier");
        EXPECT_EQ(Carrier::Instance(), inA);
    }
    {
        App::Scope scope(b);
        EXPECT_EQ(Carrier::Instance(), nullptr) << "b has none of its own";
        EXPECT_FALSE(b.Instances().Get<Carrier>());
        Carrier& inB = b.Spawn<Carrier>("Carrier");
        EXPECT_EQ(Carrier::Instance(), &inB);
    }
    App::Scope scope(a);
    // Read again after b spawned a Carrier, to show that b's Set left a's entry alone.
    EXPECT_EQ(Carrier::Instance(), inA);
    EXPECT_EQ(a.Instances().Get<Carrier>().Get(), inA);
}

}  // namespace
}  // namespace pw
