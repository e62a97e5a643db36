// Instantiate copies a whole tree, names the copy "<name>(Clone)", copies reflected fields (not
// run-time state), and points every reference that pointed inside the original into the copy.
#include <gtest/gtest.h>

#include "engine/math/math_expect.h"
#include "probe.h"
#include "support/test_app.h"

namespace pw {
namespace {

using pw::testing::Near;
using pw::testing::SameRotation;

// Pins down what Instantiate carries into a copy and when the copy wakes. ShipFixture builds a
// small tree whose references lead to the root, the child, the child's components and an outside
// object, and one shared check compares the copy with it. Build has to run first, since it fills
// the pointers that the check compares against. Other tests read the trace that Probe writes, to
// see which callbacks ran and in what order, or count log lines when something cannot be copied.
struct Mover : Behaviour {
    float speed = 1;
    int ticks = 0;  // run-time state
    static void Reflect(TypeBuilder<Mover>& t) { PW_FIELD(t, speed); }
};

// A plain struct, not a component: its reference can be redirected only if the copy descends into
// the reflected fields of a nested value.
struct Aim {
    Ref<GameObject> target;
    float weight = 1;
    static void Reflect(TypeBuilder<Aim>& t) {
        PW_FIELD(t, target);
        PW_FIELD(t, weight);
    }
};

// Holds a reference in each shape the copy has to handle: direct, to a component, in a vector,
// inside a struct, and inside a vector of structs. A field added here needs a PW_FIELD line as
// well, or the copy keeps its default value.
struct Linker : Behaviour {
    Ref<GameObject> self, child, outside;
    Ref<Mover> childMover;
    Ref<Transform> childTransform;
    std::vector<Ref<GameObject>> list;
    Aim aim;
    std::vector<Aim> aims;
    int count = 0;
    int runtimeState = 0;  // not reflected: not copied
    static void Reflect(TypeBuilder<Linker>& t) {
        PW_FIELD(t, self);
        PW_FIELD(t, child);
        PW_FIELD(t, outside);
        PW_FIELD(t, childMover);
        PW_FIELD(t, childTransform);
        PW_FIELD(t, list);
        PW_FIELD(t, aim);
        PW_FIELD(t, aims);
        PW_FIELD(t, count);
    }
};

// Having only a constructor that takes an int, it cannot be default-constructed, so a copy has no
// way to make one.
struct NeedsArgument : Behaviour {
    explicit NeedsArgument(int) {}
};

struct ShipFixture : ::testing::Test {
    TestApp app;
    GameObject* base = nullptr;
    GameObject* ship = nullptr;
    GameObject* gun = nullptr;
    Linker* linker = nullptr;
    Mover* mover = nullptr;

    // Ship (Linker) with a child Gun (Mover); Base is a scene object outside the template.
    void Build(bool asTemplate) {
        base = &app.CreateObject("Base");
        ship = asTemplate ? &app.CreateTemplate("Ship") : &app.CreateObject("Ship");
        gun = &app.CreateObject("Gun", &ship->GetTransform());
        ship->tag = "Player";
        ship->SetLayer(8);
        gun->GetTransform().SetLocalPosition({0, 1, 2});
        gun->GetTransform().SetLocalScale({2, 2, 2});
        mover = &gun->AddComponent<Mover>();
        mover->speed = 5;
        mover->ticks = 9;
        // Enabled is the default state, so it is switched off here to make the copied state
        // visible in the check.
        mover->SetEnabled(false);
        linker = &ship->AddComponent<Linker>();
        linker->self = ship;
        linker->child = gun;
        linker->outside = base;
        linker->childMover = mover;
        linker->childTransform = &gun->GetTransform();
        // Mixes inside and outside references so that order shows too: {gun, base, ship} must
        // become {copy of gun, base, copy of ship}.
        linker->list = {gun, base, ship};
        linker->aim.target = gun;
        linker->aim.weight = 3;
        linker->aims = {Aim{base, 1}, Aim{gun, 2}};
        linker->count = 4;
        // Set to a value other than its default of 0, so that a 0 in the copy proves the field was
        // skipped and not copied.
        linker->runtimeState = 11;
    }

    // Compares the copy with what Build set up, for templates and scene objects alike. A failed
    // ASSERT returns from this helper only, so the calling test carries on after it.
    void ExpectCopyPointsIntoItself(GameObject* copy) {
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->name, "Ship(Clone)");
        auto* l = copy->GetComponent<Linker>();
        ASSERT_TRUE(l);
        ASSERT_EQ(copy->GetTransform().ChildCount(), 1);
        GameObject* copyGun = &copy->GetTransform().GetChild(0)->GetGameObject();
        EXPECT_EQ(copyGun->name, "Gun") << "only the root is renamed";
        auto* m = copyGun->GetComponent<Mover>();
        ASSERT_TRUE(m);
        // Without this, the reference checks below would also pass if the copy shared the
        // original's child.
        EXPECT_NE(copyGun, gun);

        EXPECT_EQ(l->self.Get(), copy);
        EXPECT_EQ(l->child.Get(), copyGun);
        EXPECT_EQ(l->childMover.Get(), m);
        EXPECT_EQ(l->childTransform.Get(), &copyGun->GetTransform());
        EXPECT_EQ(l->outside.Get(), base) << "references outside the original are kept";
        ASSERT_EQ(l->list.size(), 3u);
        EXPECT_EQ(l->list[0].Get(), copyGun);
        EXPECT_EQ(l->list[1].Get(), base);
        EXPECT_EQ(l->list[2].Get(), copy);
        EXPECT_EQ(l->aim.target.Get(), copyGun);
        EXPECT_EQ(l->aim.weight, 3);
        ASSERT_EQ(l->aims.size(), 2u);
        EXPECT_EQ(l->aims[0].target.Get(), base);
        EXPECT_EQ(l->aims[1].target.Get(), copyGun);

        EXPECT_EQ(l->count, 4);
        EXPECT_EQ(l->runtimeState, 0) << "run-time state is not copied";
        EXPECT_EQ(m->speed, 5);
        EXPECT_EQ(m->ticks, 0);
        EXPECT_FALSE(m->Enabled());
        EXPECT_EQ(copy->tag, "Player");
        EXPECT_EQ(copy->Layer(), 8);
        EXPECT_TRUE(Near(copyGun->GetTransform().LocalPosition(), {0, 1, 2}));
        EXPECT_TRUE(Near(copyGun->GetTransform().LocalScale(), {2, 2, 2}));

        // The original is untouched.
        EXPECT_EQ(linker->self.Get(), ship);
        EXPECT_EQ(linker->child.Get(), gun);
        EXPECT_EQ(linker->childMover.Get(), mover);
        EXPECT_EQ(linker->runtimeState, 11);
    }
};

TEST_F(ShipFixture, CopyOfATemplatePointsIntoTheCopy) {
    Build(true);
    ExpectCopyPointsIntoItself(app.Instantiate(*ship));
}

TEST_F(ShipFixture, CopyOfASceneObjectPointsIntoTheCopy) {
    Build(false);
    ExpectCopyPointsIntoItself(app.Instantiate(*ship));
}

TEST_F(ShipFixture, DestroyingTheCopyLeavesTheOriginal) {
    Build(true);
    GameObject* copy = app.Instantiate(*ship);
    // Taken before the destroy, so that the check can see the reference itself turn null.
    Ref<Linker> l = copy->GetComponent<Linker>();
    app.DestroyImmediate(copy);
    EXPECT_FALSE(l);
    EXPECT_TRUE(linker->child);
    EXPECT_EQ(linker->child.Get(), gun);
}

TEST_F(ShipFixture, PlacesTheCopyInTheWorldUnderAParent) {
    Build(true);
    GameObject& hangar = app.CreateObject("Hangar");
    hangar.GetTransform().SetPosition({10, 0, 0});
    Quaternion turn = Quaternion::Euler(0, 90, 0);
    // Hangar stands at x = 10, so a world x of 1 means a local x of -9. Were the position taken as
    // local, the copy would end up at x = 11.
    GameObject* copy = app.Instantiate(*ship, Vector3{1, 2, 3}, turn, &hangar.GetTransform());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetTransform().Parent(), &hangar.GetTransform());
    EXPECT_TRUE(Near(copy->GetTransform().Position(), {1, 2, 3})) << "position and rotation are world values";
    EXPECT_TRUE(SameRotation(copy->GetTransform().Rotation(), turn));
    // The path works only if the copy was parented under Hangar, renamed at the root and given its
    // child under the old name.
    EXPECT_EQ(app.Find("Hangar/Ship(Clone)/Gun"), &copy->GetTransform().GetChild(0)->GetGameObject());
}

TEST(Instantiate, TemplateIsNeverAwokenItsCopyIs) {
    TestApp app;
    auto& trace = ProbeTrace::Of(app);
    GameObject& tpl = app.CreateTemplate("T");
    tpl.AddComponent<Probe>();
    app.CreateObject("Kid", &tpl.GetTransform()).AddComponent<Probe>();
    EXPECT_TRUE(tpl.IsTemplate());
    EXPECT_TRUE(tpl.GetTransform().GetChild(0)->GetGameObject().IsTemplate()) << "children of a template are too";
    EXPECT_FALSE(tpl.ActiveInHierarchy());
    // Ping is a message that Probe reflects, so false here comes from the object being a template;
    // the copy accepts the same message below.
    EXPECT_FALSE(tpl.SendMessage("Ping"));
    app.RunFrames(2);
    EXPECT_TRUE(trace.lines.empty());

    GameObject* copy = app.Instantiate(tpl);
    EXPECT_FALSE(copy->IsTemplate());
    EXPECT_TRUE(copy->ActiveInHierarchy());
    // Each object gets Awake and then OnEnable before its child gets either. Probe has no label
    // here and uses the object's name, so "T(Clone)" also shows that the copy was renamed before
    // it woke.
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"T(Clone).Awake", "T(Clone).OnEnable", "Kid.Awake", "Kid.OnEnable"}));
    EXPECT_TRUE(copy->SendMessage("Ping"));
}

TEST(Instantiate, CopiesEachFieldOfTheProbeButNotItsHook) {
    TestApp app;
    GameObject& tpl = app.CreateTemplate("T");
    auto& p = tpl.AddComponent<Probe>();
    p.label = "named";
    p.recordFrames = true;
    // The hook is a public member but is absent from Probe's Reflect, which is what keeps it out
    // of the copy.
    p.hook = [](Probe&, std::string_view) {};
    auto* c = app.Instantiate(tpl)->GetComponent<Probe>();
    EXPECT_EQ(c->label, "named");
    EXPECT_TRUE(c->recordFrames);
    EXPECT_FALSE(c->hook);
}

TEST(Instantiate, AComponentWithoutAFactoryIsLeftOutWithAnError) {
    TestApp app;
    GameObject& tpl = app.CreateTemplate("T");
    tpl.AddComponent<NeedsArgument>(3);
    tpl.AddComponent<Probe>();
    GameObject* copy = app.Instantiate(tpl);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetComponent<NeedsArgument>(), nullptr);
    // One component that cannot be copied does not stop the rest: the Probe added after it still
    // arrives.
    EXPECT_TRUE(copy->GetComponent<Probe>());
    EXPECT_EQ(app.LogCount("Instantiate: cannot copy the NeedsArgument on 'T'"), 1);
}

TEST(Instantiate, ADestroyedOriginalGivesNull) {
    TestApp app;
    GameObject& g = app.CreateObject("G");
    app.DestroyImmediate(&g);
    EXPECT_EQ(app.Instantiate(g), nullptr);
    EXPECT_EQ(app.LogCount("Instantiate: the original object is destroyed"), 1);
}

TEST(Instantiate, InsideALoadBatchTheCopyWakesWithTheBatch) {
    TestApp app;
    auto& trace = ProbeTrace::Of(app);
    GameObject& tpl = app.CreateTemplate("T");
    tpl.AddComponent<Probe>();
    // An open batch holds back waking, so both the new object and the copy exist while the trace
    // is still empty.
    app.BeginBatch();
    app.CreateObject("First").AddComponent<Probe>();
    GameObject* copy = app.Instantiate(tpl);
    EXPECT_TRUE(copy);
    EXPECT_TRUE(trace.lines.empty());
    app.EndBatch();
    // EndBatch wakes them in the order they were created, with First ahead of the copy.
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"First.Awake", "First.OnEnable", "T(Clone).Awake", "T(Clone).OnEnable"}));
}

}  // namespace
}  // namespace pw
