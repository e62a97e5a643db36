/*
 * Checks how the list of joystick names is turned into a gamepad profile, or into none.
 */
#include <gtest/gtest.h>

#include "game/controls/gamepad_helper.h"
#include "support/test_app.h"

namespace pw {
namespace {

TEST(GamepadHelper, ProfileIsChosenFromTheJoystickNames) {
    // Names are tried in order, ignoring case, and one error is logged for a name that matches no
    // profile. {"Some Joystick", "Microsoft xBox One pad"} gives Xbox with 1 error, two unknown
    // names give none with 2, and an empty list is no error.
    struct Case { std::vector<std::string> names; const char* profile; int errors; } cases[] = {
        {{}, nullptr, 0},
        {{"XBOX 360 Controller"}, "Xbox", 0},
        {{"Logitech Gamepad F310"}, "Logitech", 0},
        {{"logitech f710 wireless"}, "Logitech", 0},
        {{"Some Joystick", "Microsoft xBox One pad"}, "Xbox", 1},
        {{"Unknown A", "Unknown B"}, nullptr, 2},
    };
    for (const Case& c : cases) {
        TestApp app;
        int before = app.ErrorCount();
        auto pad = GamepadHelper::GetGamepad(&app, c.names);
        if (c.profile) {
            ASSERT_TRUE(pad);
            EXPECT_STREQ(pad->ProfileName(), c.profile);
        } else {
            EXPECT_FALSE(pad);
        }
        EXPECT_EQ(app.ErrorCount() - before, c.errors);
    }
}

}  // namespace
}  // namespace pw
