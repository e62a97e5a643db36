// RegisterModule: a module's registration runs once per App, and once in each App.
#include "engine/reflect/module.h"

#include <gtest/gtest.h>

#include "support/test_app.h"

namespace pw {
namespace {

struct Gadget : Behaviour {};
struct GadgetSystem final : AppSystem {};

// The counter starts at zero in each call and is captured by reference, so the return value tells
// whether this call ran the callback: 1 for the first call on an App, 0 after that.
int RegisterGadgets(App& app) {
    int runs = 0;
    RegisterModule(app, "gadgets", [&](TypeRegistry& t) {
        ++runs;
        app.AddSystem(std::make_unique<GadgetSystem>());
        PW_TYPE(t, Gadget);
    });
    return runs;
}

TEST(RegisterModule, RunsOncePerAppAndOnceInEachApp) {
    TestApp a, b;
    EXPECT_FALSE(a.Types().HasModule("gadgets"));
    EXPECT_EQ(RegisterGadgets(a), 1);
    // Both values are taken before the second registration, because a repeated run of the callback
    // would show up afterwards as a different system or a larger type count.
    GadgetSystem* first = a.GetSystem<GadgetSystem>();
    size_t types = a.Types().All().size();
    EXPECT_EQ(RegisterGadgets(a), 0) << "a second registration does nothing";
    EXPECT_EQ(a.GetSystem<GadgetSystem>(), first);
    EXPECT_EQ(a.Types().All().size(), types);
    EXPECT_TRUE(a.Types().HasModule("gadgets"));
    ASSERT_NE(a.Types().Find("Gadget"), nullptr);

    EXPECT_FALSE(b.Types().HasModule("gadgets")) << "another App registers on its own";
    EXPECT_EQ(b.Types().Find("Gadget"), nullptr);
    EXPECT_EQ(RegisterGadgets(b), 1);
    EXPECT_NE(b.GetSystem<GadgetSystem>(), nullptr);
}

}  // namespace
}  // namespace pw
