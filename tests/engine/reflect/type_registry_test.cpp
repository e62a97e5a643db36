// The type registry: names, factories, callbacks learnt at compile time, fields in order, handlers
// by hashed name, field copies, and the naming of types used before they were registered.
#include <gtest/gtest.h>

#include "support/test_app.h"

namespace pw {
namespace {

struct Gadget : Behaviour {
    int power = 1;
    std::string label = "g";
    // Reflect does not list this member, so FindField returns null for its name and CopyFields
    // leaves the target's value as it was.
    int runtime = 0;
    void Update() override {}
    void Fire() {}
    void FireAt(float) {}
    static void Reflect(TypeBuilder<Gadget>& t) {
        PW_FIELD(t, power);
        PW_FIELD(t, label);
        PW_MESSAGE(t, Fire);
        // The same message name is given a second handler with another parameter list. Handlers
        // under one name add up instead of replacing each other, so looking up "Fire" yields two.
        t.Message("Fire", &Gadget::FireAt);
    }
};

struct Quiet : Component {};
struct Busy : Behaviour {
    void Start() override {}
    void FixedUpdate() override {}
    void LateUpdate() override {}
};
struct Used : Behaviour {};
struct Other : Behaviour {};

TEST(TypeRegistry, FindsATypeByNameAndByCxxType) {
    TestApp app;
    TypeInfo& t = PW_TYPE(app.Types(), Gadget);
    EXPECT_EQ(app.Types().Find("Gadget"), &t);
    EXPECT_EQ(app.Types().Find(typeid(Gadget)), &t);
    // PW_TYPE is safe to repeat for a type: it returns the entry that exists already, so
    // references held from an earlier call still name the registered type.
    EXPECT_EQ(&PW_TYPE(app.Types(), Gadget), &t) << "registering again changes nothing";
    EXPECT_EQ(app.Types().Find("Nothing"), nullptr);
    EXPECT_TRUE(app.Types().Find("Transform")) << "the App registers the Transform";
    ASSERT_TRUE(t.factory);
    std::unique_ptr<Component> made = t.factory();
    EXPECT_TRUE(dynamic_cast<Gadget*>(made.get()));
}

// Named once: the registration macros take the names from the members and the class.
struct Lamp : Behaviour {
    float brightness = 1;
    std::vector<int> steps;
    int on = 0;
    void Toggle() { on = !on; }
    void Dim(float by) { brightness -= by; }
    static void Reflect(TypeBuilder<Lamp>& t) {
        PW_FIELD(t, brightness);
        PW_FIELD(t, steps);
        t.Field("luminance", &Lamp::brightness);  // a content name that differs from the member's
        PW_MESSAGE(t, Toggle);
        PW_MESSAGE(t, Dim);
    }
};

TEST(TypeRegistry, TheMacrosNameEachMemberAndTypeOnce) {
    TestApp app;
    TypeInfo& t = PW_TYPE(app.Types(), Lamp);
    EXPECT_EQ(t.name, "Lamp");
    EXPECT_EQ(app.Types().Find("Lamp"), &t);
    std::vector<std::string> names;
    for (auto& f : t.fields) names.push_back(f.name);
    EXPECT_EQ(names, (std::vector<std::string>{"brightness", "steps", "luminance"}));
    GameObject& g = app.CreateObject("lamp");
    Lamp& lamp = g.AddComponent<Lamp>();
    *static_cast<float*>(t.FindField("brightness")->address(&lamp)) = 3;
    EXPECT_EQ(lamp.brightness, 3);
    // Two field names may describe one member. Here address gives the same pointer into the
    // instance for both, so the 3 written through "brightness" is what a reader of "luminance"
    // gets too.
    EXPECT_EQ(t.FindField("luminance")->address(&lamp), t.FindField("brightness")->address(&lamp));
    g.SendMessage("Toggle");
    // The float argument has to reach the handler's parameter unchanged: brightness was set to 3
    // above, and 3 less 0.5 leaves the 2.5 expected below.
    g.SendMessage("Dim", 0.5f);
    EXPECT_EQ(lamp.on, 1);
    EXPECT_FLOAT_EQ(lamp.brightness, 2.5f);
}

struct Bumper final : Component {
    void OnCollisionStay(const Collision&) override {}
};
struct Gate final : Component {
    void OnTriggerExit(Collider&) override {}
    void Update() override {}
};

// Each mask is compared whole, so a missing bit and an extra bit both fail. Bumper overrides just
// OnCollisionStay and Gate just OnTriggerExit, which shows that one callback of a group is enough
// to set the bit of that group.
TEST(TypeRegistry, LearnsWhichFrameCallbacksATypeOverrides) {
    struct Case { const char* what; uint32_t got; uint32_t expected; };
    TestApp app;
    // The types are registered while this table is being filled, so got already holds the final
    // masks when the loop starts. The Transform is looked up and not registered, since the App has
    // done that itself.
    Case cases[] = {
        {"Bumper", app.Types().Register<Bumper>().callbacks, kCbCollision},
        {"Gate", app.Types().Register<Gate>().callbacks, kCbTrigger | kCbUpdate},
        {"Gadget", app.Types().Register<Gadget>().callbacks, kCbUpdate},
        {"Quiet", app.Types().Register<Quiet>().callbacks, 0u},
        {"Busy", app.Types().Register<Busy>().callbacks, kCbStart | kCbFixedUpdate | kCbLateUpdate},
        {"Transform", app.Types().Find(typeid(Transform))->callbacks, 0u},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.got, c.expected);
    }
}

TEST(TypeRegistry, KeepsFieldsInOrderAndHandlersByName) {
    TestApp app;
    TypeInfo& t = PW_TYPE(app.Types(), Gadget);
    ASSERT_EQ(t.fields.size(), 2u);
    EXPECT_EQ(t.fields[0].name, "power");
    EXPECT_EQ(t.fields[1].name, "label");
    EXPECT_EQ(t.fields[0].hash, HashName("power"));
    // The lookup returns a pointer to the element inside fields, not a copy, so it must not be
    // kept across a change to that vector.
    EXPECT_EQ(t.FindField("label"), &t.fields[1]);
    EXPECT_EQ(t.FindField("runtime"), nullptr);
    auto* fire = t.FindHandlers(HashName("Fire"));
    ASSERT_TRUE(fire);
    EXPECT_EQ(fire->size(), 2u);
    EXPECT_EQ(t.FindHandlers(HashName("Missing")), nullptr);
    // These checks run at compile time, so HashName and MessageId must stay usable in constant
    // expressions. Names that differ in case hash differently, and a MessageId carries the same
    // hash that FindHandlers expects.
    static_assert(HashName("Fire") != HashName("fire"));
    static_assert(MessageId("Fire").hash == HashName("Fire"));
}

TEST(TypeRegistry, CopyFieldsCopiesReflectedFieldsOnly) {
    TestApp app;
    TypeInfo& t = PW_TYPE(app.Types(), Gadget);
    // Neither component is attached to a GameObject; CopyFields works on the bare instances. The
    // target comes first and the source second.
    Gadget a, b;
    a.power = 9;
    a.label = "x";
    a.runtime = 3;
    t.CopyFields(b, a);
    EXPECT_EQ(b.power, 9);
    EXPECT_EQ(b.label, "x");
    EXPECT_EQ(b.runtime, 0);
}

TEST(TypeRegistry, ATypeUsedBeforeItsRegistrationTakesItsContentName) {
    TestApp app;
    app.Spawn<Used>("early");  // registered on first use under its class name
    EXPECT_TRUE(app.Types().Find("Used"));
    // Registering with an explicit name renames the entry that first use created. The component
    // spawned before the rename is then found by the new name as well, because it belongs to the
    // same type entry.
    TypeInfo& t = app.Types().Register<Used>("Content.Used");
    EXPECT_EQ(t.name, "Content.Used");
    EXPECT_EQ(app.Types().Find("Content.Used"), &t);
    EXPECT_EQ(app.Find("early")->GetComponentByName("Content.Used"), app.Find("early")->GetComponent<Used>());
}

TEST(TypeRegistry, ANameTakenByAnotherTypeIsAnError) {
    TestApp app;
    TypeInfo& first = app.Types().Register<Gadget>("Thing");
    // A clash of names does not stop the program or displace the first owner; it leaves one line
    // in the log. The count below matches on the start of that message, so its wording matters.
    app.Types().Register<Other>("Thing");
    EXPECT_EQ(app.Types().Find("Thing"), &first) << "the first keeps the name";
    EXPECT_EQ(app.LogCount("TypeRegistry: the name 'Thing'"), 1);
}

TEST(TypeRegistry, ClassNamesDropTheirNamespaces) {
    // What typeid reports as a name is up to the compiler and may include the namespace, so these
    // cases pin down the plain form used as the default type name. A built-in type, which has no
    // namespace, keeps its name.
    EXPECT_EQ(DemangledClassName(typeid(Transform)), "Transform");
    EXPECT_EQ(DemangledClassName(typeid(GameObject)), "GameObject");
    EXPECT_EQ(DemangledClassName(typeid(int)), "int");
}

}  // namespace
}  // namespace pw
