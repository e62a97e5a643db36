// The App's tables keyed by type (systems, single instances) and the version of an object's
// components that kept look-ups compare.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/type_table.h"
#include "support/test_app.h"

namespace pw {
namespace {

// Checks what a kept look-up depends on: a table keyed by type gives the entry of the asked type,
// or null when it has none, even with a hint last used on another table; and an object's version
// number changes when a component comes or goes, but not on a look-up or a plain frame. First and
// Second are empty key types, and Marker is a bare component to add and destroy.
struct First {};
struct Second {};

TEST(TypeTable, FindsEachTypesOwnValueAndNullForOthers) {
    TypeTable<std::string> table;
    EXPECT_EQ(table.Find(typeid(First)), nullptr);
    table[typeid(First)] = "first";
    table[typeid(Second)] = "second";
    table[typeid(First)] = "first again";   // replaces, adds no second entry
    ASSERT_NE(table.Find(typeid(First)), nullptr);
    EXPECT_EQ(*table.Find(typeid(First)), "first again");
    EXPECT_EQ(*table.Find(typeid(Second)), "second");
    EXPECT_EQ(table.Find(typeid(int)), nullptr);
    table.Clear();
    EXPECT_EQ(table.Find(typeid(Second)), nullptr);
}

// A hint is shared by every table: one table's entry must not answer for another's.
TEST(TypeTable, AHintedLookUpFindsTheRightEntryInTablesOfOtherOrders) {
    TypeTable<std::string> one, other;
    one[typeid(First)] = "one first";
    one[typeid(Second)] = "one second";
    other[typeid(Second)] = "other second";
    TypeTable<std::string> empty;
    // Second comes after First in one, stands alone in other and is missing from empty, so a
    // position that fits one table is wrong for the next.
    auto& hint = TypeTable<std::string>::HintFor<Second>();
    // Later rounds start with the hint as the round before left it.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_NE(one.Find(typeid(Second), hint), nullptr);
        EXPECT_EQ(*one.Find(typeid(Second), hint), "one second");
        ASSERT_NE(other.Find(typeid(Second), hint), nullptr);
        EXPECT_EQ(*other.Find(typeid(Second), hint), "other second");
        EXPECT_EQ(empty.Find(typeid(Second), hint), nullptr);
        EXPECT_EQ(other.Find(typeid(First), TypeTable<std::string>::HintFor<First>()), nullptr);
    }
}

struct Marker final : Component {};

// The cases share one object and depend on their order: the immediate destroy needs the Marker of
// the first case, the deferred one the Marker added just before it. The plain frame shows that the
// change in the last case comes from the destroy, not from running a frame.
TEST(GameObject, TheComponentsVersionMovesWhenAComponentComesOrGoes) {
    TestApp app;
    GameObject& g = app.CreateObject("G");
    struct Case {
        const char* what;
        void (*act)(TestApp& app, GameObject& g);
        bool moves;
    } cases[] = {
        {"a component added", [](TestApp&, GameObject& g) { g.AddComponent<Marker>(); }, true},
        {"a look-up", [](TestApp&, GameObject& g) { (void)g.GetComponent<Marker>(); }, false},
        {"a frame", [](TestApp& a, GameObject&) { a.RunFrames(1); }, false},
        {"a component destroyed at once",
         [](TestApp& a, GameObject& g) { a.DestroyImmediate(g.GetComponent<Marker>()); }, true},
        {"another added", [](TestApp&, GameObject& g) { g.AddComponent<Marker>(); }, true},
        {"a deferred destroy, at the end of the frame",
         [](TestApp& a, GameObject& g) { a.Destroy(g.GetComponent<Marker>()); a.RunFrames(1); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const uint64_t before = g.ComponentsVersion();
        c.act(app, g);
        EXPECT_EQ(g.ComponentsVersion() != before, c.moves);
    }
    EXPECT_EQ(g.GetComponent<Marker>(), nullptr);
}

}  // namespace
}  // namespace pw
