/*
 * Holds the dead zone to its formula: up to 0.5 gives 0, and beyond it 0.75 becomes (0.75 - 0.5) /
 * 0.5 = 0.5, sign kept.
 */
#include <gtest/gtest.h>

#include "game/controls/generic_controller.h"
#include "support/test_app.h"

namespace pw {
namespace {

TEST(GenericController, DeadZoneMapsTheOuterHalfOfTheTravel) {
    struct Case { float in, out; } cases[] = {{0, 0}, {0.5f, 0}, {0.75f, 0.5f}, {1, 1}, {-1, -1}, {-0.75f, -0.5f}, {0.3f, 0}};
    for (auto c : cases) EXPECT_FLOAT_EQ(GenericController::ApplyDeadZone(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace pw
