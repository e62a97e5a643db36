#include <gtest/gtest.h>

#include "game/controls/controls.h"
#include "support/test_app.h"

namespace pw {
namespace {

TEST(PlusMinusController, StepsStayWithinZeroAndTheMaximum) {
    struct Case { float from, dir, to; const char* shown; } cases[] = {
        {0.75f, 1, 1, "1"}, {1, 1, 1, "1"}, {0.25f, -1, 0.25f, "0.2"}, {0.5f, -1, 0, "0"}, {0.25f, 1, 0.75f, "0.7"}};
    for (auto c : cases) {
        TestApp app;
        auto& owner = app.Spawn<AnalogStick>("Owner");
        auto& p = app.Spawn<PlusMinusController>("Stepper");
        p.max_value = 1;
        p.Setup(c.from, 0.5f, &owner.GetGameObject());
        p.ButtonPress(c.dir);
        EXPECT_FLOAT_EQ(p.actual_value, c.to) << c.from << " " << c.dir;
        EXPECT_EQ(PlusMinusController::DisplayText(p.actual_value), c.shown);
    }
}

TEST(PlusMinusController, APressBeforeSetUpIsLoggedAndIgnored) {
    TestApp app;
    auto& p = app.Spawn<PlusMinusController>("Stepper");
    p.id = 3;
    p.ButtonPress(1);
    EXPECT_EQ(p.actual_value, 0);
    EXPECT_EQ(app.LogCount("PlusMinusController   id : 3 not setup !!! "), 1);
}

}  // namespace
}  // namespace pw
