// Fields set from JSON through each type's field operations: every supported kind, and a table of
// wrong values, each with a clear error text and the field left as it was.
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include <nlohmann/json.hpp>

#include "engine/math/math_expect.h"
#include "support/test_app.h"

namespace pw {
namespace {

using pw::testing::Near;
using pw::testing::SameRotation;

// The numeric values matter, since a mode field is set by integer: 2 has to give Auto. The name
// "On" is rejected as a string, so reordering these enumerators changes what the tests expect.
enum class Mode { Off, On, Auto };

// The record used for nesting, both directly and as a list element. Its target puts a reference
// inside a record inside a list, the deepest place from which a reference is deferred here.
struct Spot {
    int n = 1;
    std::string s = "a";
    Ref<GameObject> target;
    static void Reflect(TypeBuilder<Spot>& t) {
        PW_FIELD(t, n);
        PW_FIELD(t, s);
        PW_FIELD(t, target);
    }
};

// The defaults below are part of the expectations. Setting arr to [7, 8] must leave the 6 in its
// last slot, and spot given only n must keep s at "a", so a changed default can break a row far
// below.
struct Settings : Behaviour {
    int i = 7;
    float f = 1.5f;
    double d = 2.5;
    bool b = false;
    // The narrow integer for range checks: 255 fits, while 256 and -1 must be refused rather than
    // wrapped.
    uint8_t small = 3;
    int64_t big = 5;
    std::string s = "def";
    Vector2 v2{1, 1};
    Vector3 v3{1, 2, 3};
    Vector4 v4{1, 2, 3, 4};
    Rect rect;
    Quaternion q = Quaternion::Identity();
    Color c{1, 1, 1, 1};
    LayerMask mask = LayerMask::All();
    Mode mode = Mode::Off;
    std::vector<float> list{1, 2};
    std::array<int, 3> arr{4, 5, 6};
    Spot spot;
    // Starts with one element, so a failed set that emptied or replaced the list would show when
    // the field is compared before and after.
    std::vector<Spot> spots{Spot{}};
    Ref<GameObject> ref;
    std::vector<Ref<GameObject>> refs;

    // A field can be found by name only once it is listed here. The round trip test walks the
    // registered fields, so a new line here is covered there without further work, but the tables
    // need their own rows.
    static void Reflect(TypeBuilder<Settings>& t) {
        PW_FIELD(t, i);
        PW_FIELD(t, f);
        PW_FIELD(t, d);
        PW_FIELD(t, b);
        PW_FIELD(t, small);
        PW_FIELD(t, big);
        PW_FIELD(t, s);
        PW_FIELD(t, v2);
        PW_FIELD(t, v3);
        PW_FIELD(t, v4);
        PW_FIELD(t, rect);
        PW_FIELD(t, q);
        PW_FIELD(t, c);
        PW_FIELD(t, mask);
        PW_FIELD(t, mode);
        PW_FIELD(t, list);
        PW_FIELD(t, arr);
        PW_FIELD(t, spot);
        PW_FIELD(t, spots);
        PW_FIELD(t, ref);
        PW_FIELD(t, refs);
    }
};

// One recorded request to resolve a reference. The pointer is borrowed and stays valid only while
// the field or list holding the reference is not resized or destroyed. The spec is a copy, because
// the JSON that Set parses is gone when Set returns.
struct Deferred {
    RefBase* ref;
    Json spec;
};

struct FieldFixture : ::testing::Test {
    // Must stay the first member: type and obj are initialised from it, and members are
    // initialised in declaration order.
    TestApp app;
    const TypeInfo& type = PW_TYPE(app.Types(), Settings);
    Settings& obj = app.Spawn<Settings>("S");
    std::vector<Deferred> deferred;
    FieldContext ctx;

    void SetUp() override {
        // The layer numbers decide the expected mask: "Player" and "Ground" together give bits 8
        // and 9, which is 256 + 512 = 768.
        app.Layers().SetName(8, "Player");
        app.Layers().SetName(9, "Ground");
        ctx.layers = &app.Layers();
        // Stands in for the loader by recording each request and resolving nothing, so the tests
        // can inspect which reference was deferred and with which spec.
        ctx.deferRef = [this](RefBase& r, const Json& spec, const RefTargetOps&) { deferred.push_back({&r, spec}); };
    }
    // The name must be one registered in Settings::Reflect. EXPECT is used because the ASSERT
    // macros return without a value and so do not fit a function that returns a reference.
    const FieldInfo& F(const char* name) {
        const FieldInfo* f = type.FindField(name);
        EXPECT_TRUE(f) << name;
        return *f;
    }
    // The object pointer goes through type.self before f.address turns it into the field's own
    // address. The round trip test repeats these two steps for its second object.
    void* Address(const FieldInfo& f) { return f.address(type.self(&obj)); }
    // The json argument is JSON text, so a string value carries its own quotes, and malformed text
    // throws in parse instead of returning false. A false result means the field operations
    // refused the value and put the reason in error.
    bool Set(const char* name, const char* json, std::string& error) {
        const FieldInfo& f = F(name);
        return f.ops->FromJson(Address(f), Json::parse(json), ctx, error);
    }
    // Reads the current value back as JSON, which lets one comparison serve every kind of field.
    Json Get(const char* name) {
        const FieldInfo& f = F(name);
        return f.ops->ToJson(Address(f));
    }
};

// All rows share one object and run in order, so a row may rely on the one before it. Setting only
// y to 9 gives {4, 9, 6} because the previous row stored [4, 5, 6]. Likewise "00ff00" follows a
// colour with alpha 128/255, which shows that six digits reset alpha to 1 instead of keeping it.
TEST_F(FieldFixture, SetsEveryKindOfField) {
    struct Case { const char* field; const char* json; std::function<void(Settings&)> check; };
    // Some values need working out. In "#FF800080" the last pair is alpha, and hex 80 is 128, so
    // alpha is 128/255. The quaternion [0, 2, 0, 2] has length 2.828, and dividing by it gives
    // 0.7071 twice, a turn of 90 degrees about y. A mask of -1 sets all 32 bits.
    Case cases[] = {
        {"i", "42", [](Settings& o) { EXPECT_EQ(o.i, 42); }},
        {"i", "-3", [](Settings& o) { EXPECT_EQ(o.i, -3); }},
        {"i", "8.0", [](Settings& o) { EXPECT_EQ(o.i, 8); }},
        {"f", "0.25", [](Settings& o) { EXPECT_EQ(o.f, 0.25f); }},
        {"f", "3", [](Settings& o) { EXPECT_EQ(o.f, 3.0f); }},
        {"d", "-1e-3", [](Settings& o) { EXPECT_EQ(o.d, -1e-3); }},
        {"b", "true", [](Settings& o) { EXPECT_TRUE(o.b); }},
        {"b", "0", [](Settings& o) { EXPECT_FALSE(o.b); }},
        {"small", "255", [](Settings& o) { EXPECT_EQ(o.small, 255); }},
        {"big", "9000000000", [](Settings& o) { EXPECT_EQ(o.big, 9000000000LL); }},
        {"s", "\"hello\"", [](Settings& o) { EXPECT_EQ(o.s, "hello"); }},
        {"v2", "[3, 4]", [](Settings& o) { EXPECT_EQ(o.v2, Vector2(3, 4)); }},
        {"v3", "[4, 5, 6]", [](Settings& o) { EXPECT_TRUE(Near(o.v3, {4, 5, 6})); }},
        {"v3", "{\"y\": 9}", [](Settings& o) { EXPECT_TRUE(Near(o.v3, {4, 9, 6})) << "named members, others kept"; }},
        {"v4", "[0, 0, 0, 1]", [](Settings& o) { EXPECT_EQ(o.v4, Vector4(0, 0, 0, 1)); }},
        {"rect", "{\"x\": 1, \"y\": 2, \"width\": 3, \"height\": 4}",
         [](Settings& o) { EXPECT_EQ(o.rect.width, 3); EXPECT_EQ(o.rect.height, 4); }},
        {"q", "[0, 90, 0]", [](Settings& o) { EXPECT_TRUE(SameRotation(o.q, Quaternion::Euler(0, 90, 0))); }},
        {"q", "{\"euler\": [30, 0, 0]}", [](Settings& o) { EXPECT_TRUE(SameRotation(o.q, Quaternion::Euler(30, 0, 0))); }},
        {"q", "[0, 0.7071068, 0, 0.7071068]", [](Settings& o) { EXPECT_TRUE(SameRotation(o.q, Quaternion::Euler(0, 90, 0))); }},
        {"q", "[0, 2, 0, 2]", [](Settings& o) { EXPECT_TRUE(SameRotation(o.q, Quaternion::Euler(0, 90, 0))) << "normalised"; }},
        {"c", "\"#FF800080\"", [](Settings& o) { EXPECT_NEAR(o.c.g, 128 / 255.0f, 1e-4f); EXPECT_NEAR(o.c.a, 128 / 255.0f, 1e-4f); }},
        {"c", "\"00ff00\"", [](Settings& o) { EXPECT_EQ(o.c.r, 0.0f); EXPECT_EQ(o.c.g, 1.0f); EXPECT_EQ(o.c.a, 1.0f); }},
        {"c", "[0.5, 0.25, 0]", [](Settings& o) { EXPECT_EQ(o.c.r, 0.5f); EXPECT_EQ(o.c.a, 1.0f); }},
        {"c", "[0, 0, 1, 0.5]", [](Settings& o) { EXPECT_EQ(o.c.b, 1.0f); EXPECT_EQ(o.c.a, 0.5f); }},
        {"mask", "[\"Player\", \"Ground\"]", [](Settings& o) { EXPECT_EQ(o.mask.value, (1u << 8) | (1u << 9)); }},
        {"mask", "[]", [](Settings& o) { EXPECT_EQ(o.mask.value, 0u); }},
        {"mask", "5", [](Settings& o) { EXPECT_EQ(o.mask.value, 5u); }},
        {"mask", "-1", [](Settings& o) { EXPECT_EQ(o.mask.value, 0xFFFFFFFFu); }},
        {"mode", "2", [](Settings& o) { EXPECT_EQ(o.mode, Mode::Auto); }},
        {"list", "[0.5, 1, 1.5]", [](Settings& o) { EXPECT_EQ(o.list, (std::vector<float>{0.5f, 1, 1.5f})); }},
        {"list", "[]", [](Settings& o) { EXPECT_TRUE(o.list.empty()); }},
        {"arr", "[7, 8]", [](Settings& o) { EXPECT_EQ(o.arr, (std::array<int, 3>{7, 8, 6})); }},
        {"spot", "{\"n\": 4}", [](Settings& o) { EXPECT_EQ(o.spot.n, 4); EXPECT_EQ(o.spot.s, "a"); }},
        {"spots", "[{\"n\": 2}, {\"s\": \"z\"}]",
         [](Settings& o) { ASSERT_EQ(o.spots.size(), 2u); EXPECT_EQ(o.spots[0].n, 2); EXPECT_EQ(o.spots[1].s, "z"); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.json);
        // A fresh string for each row, so the check for an empty text proves that this successful
        // set wrote no error.
        std::string error;
        EXPECT_TRUE(Set(c.field, c.json, error)) << error;
        EXPECT_EQ(error, "");
        // An ASSERT inside a check returns only from that lambda, so the remaining rows still run.
        c.check(obj);
    }
}

// Several rows begin with a good part and fail later, which catches partial writes: [9, "x"] must
// not leave 9 in arr. Errors in nested values gain a prefix at each level, outermost first, so a
// bad n in the second spot reads "[1]: .n: " and then the reason.
TEST_F(FieldFixture, AWrongValueIsAClearErrorAndLeavesTheField) {
    struct Case { const char* field; const char* json; const char* error; };
    // The range rows sit beyond their types: 18446744073709551615 is 2^64 - 1, about twice the
    // int64_t maximum, and 1e300 is far above the largest float, about 3.4e38.
    Case cases[] = {
        {"i", "\"3\"", "expected an integer, got a string"},
        {"i", "2.5", "expected an integer, got a number"},
        {"i", "null", "expected an integer, got null"},
        {"i", "[1]", "expected an integer, got a list"},
        {"i", "{}", "expected an integer, got an object"},
        {"i", "3000000000", "out of range"},
        {"small", "256", "out of range"},
        {"small", "-1", "out of range"},
        {"big", "18446744073709551615", "out of range"},
        {"f", "\"1\"", "expected a number, got a string"},
        {"f", "true", "expected a number, got a bool"},
        {"f", "1e300", "out of range"},
        {"d", "[]", "expected a number, got a list"},
        {"b", "\"yes\"", "expected a bool, got a string"},
        {"b", "2", "expected a bool, got an integer"},
        {"s", "5", "expected a string, got an integer"},
        {"s", "null", "expected a string, got null"},
        {"v3", "[1, 2]", "expected 3 numbers, got 2"},
        {"v3", "[1, \"a\", 3]", "item 1 is a string, not a number"},
        {"v3", "{\"x\": 1, \"w\": 2}", "unknown member \"w\""},
        {"v3", "{\"x\": \"1\"}", "member \"x\" is not a number"},
        {"v3", "\"up\"", "expected a list of 3 numbers, got a string"},
        {"v2", "[1, 2, 3]", "expected 2 numbers, got 3"},
        {"rect", "[1, 2, 3]", "expected 4 numbers, got 3"},
        {"q", "[1, 2]", "expected Euler degrees [x, y, z] or a quaternion [x, y, z, w]"},
        {"q", "[0, 0, 0, 0]", "the quaternion is not a rotation"},
        {"q", "\"north\"", "expected Euler degrees [x, y, z] or a quaternion [x, y, z, w]"},
        {"q", "{\"euler\": [1, 2]}", "expected 3 numbers, got 2"},
        {"c", "\"#GG0000\"", "\"#GG0000\" is not a colour"},
        {"c", "[1, 2]", "expected 3 or 4 numbers, got 2"},
        {"c", "7", "expected a colour (\"#RRGGBB[AA]\" or 3 or 4 numbers), got an integer"},
        {"mask", "[\"Nope\"]", "unknown layer \"Nope\""},
        {"mask", "[1]", "a layer mask lists layer names"},
        {"mask", "\"Player\"", "expected a mask (an integer or a list of layer names), got a string"},
        {"mode", "\"On\"", "expected an integer (enum), got a string"},
        {"list", "\"1,2\"", "expected a list, got a string"},
        {"list", "[1, \"x\"]", "[1]: expected a number, got a string"},
        {"arr", "[1, 2, 3, 4]", "expected at most 3 items, got 4"},
        {"arr", "[9, \"x\"]", "[1]: expected an integer, got a string"},
        {"spot", "{\"n\": \"x\"}", ".n: expected an integer, got a string"},
        {"spot", "{\"zz\": 1}", ".zz: unknown field"},
        {"spot", "5", "expected an object, got an integer"},
        {"spots", "[{\"n\": 2}, {\"n\": \"x\"}]", "[1]: .n: expected an integer, got a string"},
        {"ref", "5", "expected a reference (a path or an object), got an integer"},
        {"refs", "[\"A\", 5]", "[1]: expected a reference"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.json);
        // Taken afresh for each row, so the comparison does not depend on the defaults or on
        // earlier rows.
        Json before = Get(c.field);
        std::string error;
        EXPECT_FALSE(Set(c.field, c.json, error));
        // A substring match, so a row may give only the telling part of the message, such as "out
        // of range".
        EXPECT_NE(error.find(c.error), std::string::npos) << "error text: " << error;
        EXPECT_EQ(Get(c.field), before) << "the field keeps its value";
    }
    // The row ["A", 5] is the one that matters: "A" is a valid reference, but the list is refused
    // at the 5. A request recorded for "A" would point to an item the field never took.
    EXPECT_TRUE(deferred.empty()) << "a list that fails defers none of its references";
}

// The loader writes through the recorded pointers later, so they must point into the object's own
// fields and not into a temporary list built while reading.
TEST_F(FieldFixture, ReferencesAreDeferredToTheLoaderAtTheirFinalAddress) {
    std::string error;
    ASSERT_TRUE(Set("ref", "\"World/Tower\"", error)) << error;
    ASSERT_TRUE(Set("refs", "[\"A\", {\"resource\": \"B\"}, null]", error)) << error;
    ASSERT_TRUE(Set("spots", "[{\"target\": \"C\"}]", error)) << error;
    // One request comes from ref, two from refs and one from the spot's target. The null in refs
    // defers nothing.
    ASSERT_EQ(deferred.size(), 4u);
    EXPECT_EQ(deferred[0].ref, &obj.ref);
    EXPECT_EQ(deferred[0].spec, "World/Tower");
    // The null item still takes a slot, so the list has three items although only two were
    // deferred.
    ASSERT_EQ(obj.refs.size(), 3u);
    EXPECT_EQ(deferred[1].ref, &obj.refs[0]);
    EXPECT_EQ(deferred[2].ref, &obj.refs[1]);
    // An object spec reaches the loader whole, with its "resource" member intact.
    EXPECT_EQ(deferred[2].spec["resource"], "B");
    ASSERT_EQ(obj.spots.size(), 1u);
    EXPECT_EQ(deferred[3].ref, &obj.spots[0].target);
    EXPECT_EQ(deferred[3].spec, "C");
}

TEST_F(FieldFixture, WithoutALoaderAReferenceCannotBeSet) {
    // The fixture is built anew for each test, so changing ctx here does not affect the others.
    ctx.deferRef = nullptr;
    std::string error;
    EXPECT_FALSE(Set("ref", "\"A\"", error));
    EXPECT_EQ(error, "references cannot be resolved here");
    // Only the return value counts here, as error still holds the text from the failed set above.
    EXPECT_TRUE(Set("ref", "null", error)) << "null clears it";
}

TEST_F(FieldFixture, ALayerNameNeedsTheLayerTable) {
    // "Player" was named in SetUp, so the failure comes from the missing table alone. It gives the
    // same message as a name that is not in the table.
    ctx.layers = nullptr;
    std::string error;
    EXPECT_FALSE(Set("mask", "[\"Player\"]", error));
    EXPECT_NE(error.find("unknown layer \"Player\""), std::string::npos);
}

// The values set first differ from the defaults, so for those fields the second object can match
// only if reading really stored them. The other fields still show that their written form is
// accepted.
TEST_F(FieldFixture, WhatAFieldWritesItReadsBack) {
    std::string error;
    ASSERT_TRUE(Set("v3", "[7, 8, 9]", error));
    ASSERT_TRUE(Set("q", "[10, 20, 30]", error));
    ASSERT_TRUE(Set("c", "[0.1, 0.2, 0.3, 0.4]", error));
    ASSERT_TRUE(Set("spots", "[{\"n\": 5, \"s\": \"q\"}]", error));
    ASSERT_TRUE(Set("mask", "[\"Ground\"]", error));
    // Starts from the defaults and receives each field only through the JSON written from obj.
    Settings& other = app.Spawn<Settings>("Other");
    for (auto& f : type.fields) {
        if (f.name == "ref" || f.name == "refs") continue;  // references are written by name only
        SCOPED_TRACE(f.name);
        Json written = f.ops->ToJson(Address(f));
        void* dst = f.address(type.self(&other));
        EXPECT_TRUE(f.ops->FromJson(dst, written, ctx, error)) << error;
        EXPECT_EQ(f.ops->ToJson(dst), written);
    }
}

// EXPECT_STREQ compares the characters, not the pointers. A Spot reports "record" and an enum
// "enum", whatever the C++ type is called, while Vector3 reports its own name.
TEST_F(FieldFixture, KindsNameTheValueTypes) {
    struct Case { const char* field; const char* kind; };
    Case cases[] = {{"i", "integer"}, {"f", "number"}, {"b", "bool"}, {"s", "string"}, {"v3", "Vector3"},
                    {"q", "rotation"}, {"c", "color"}, {"mask", "layer mask"}, {"mode", "enum"},
                    {"list", "list"}, {"spot", "record"}, {"ref", "reference"}};
    for (auto [field, kind] : cases) {
        SCOPED_TRACE(field);
        EXPECT_STREQ(F(field).ops->Kind(), kind);
    }
}

}  // namespace
}  // namespace pw
