/*
 * Covers small helpers that share no state with each other: text wrapping and shortening, limits
 * on rotations, the VR query and the named values kept per app. The text and rotation checks are
 * mostly tables of input and expected result. Tests whose helper takes no app argument but needs
 * one open an App::Scope first.
 */
#include "game/common/text_handler.h"

#include <gtest/gtest.h>

#include "engine/services/services_system.h"
#include "game/common/fquaternion.h"
#include "game/common/transient_data.h"
#include "game/common/vr_helper.h"
#include "support/test_app.h"

namespace pw {
namespace {

TEST(TextHandler, WrapTable) {
    const std::string t19 = "abc defgh ijklm nop";  // blanks at 3, 9 and 15
    const std::string hundred(100, 'x');
    struct Case { std::string str; int lineLength; int lineNumber; std::string expected; } cases[] = {
        {"short", 10, 2, "short"},                                   // fits: unchanged, no limit
        {t19, 10, 0, "abc defgh\nijklm nop"},                        // blank at 9 consumed, 15 kept
        {"abcdefghijk", 5, 0, "abcde\nfghij\nk"},                    // hard breaks lose nothing
        {" abcdefghijkl", 5, 0, "\nabcde\nfghij\nkl"},               // leading blank: empty first line
        {hundred, 10, 2, std::string("xxxxxxxxxx\nxxx") + "..."},    // limit 16: 14 characters + "..."
        {"one two three four", 9, 0, "one two\nthree\nfour"},
        {"abc", 0, 0, "abc"},                                        // line length below 1: unchanged
        {"a longer text than one line", -3, 2, "a longer text than one line"},
    };
    // The table runs without an App::Scope, including its rows with a line length below 1, so Wrap
    // must also work when no app is current.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.str + " / " + std::to_string(c.lineLength) + " / " + std::to_string(c.lineNumber));
        EXPECT_EQ(TextHandler::Wrap(c.str, c.lineLength, c.lineNumber), c.expected);
    }
    // The line feed counts toward the 14 characters kept: 10 + 1 + 3, and the three dots make 17,
    // one more than the limit of 16.
    EXPECT_EQ(TextHandler::Wrap(hundred, 10, 2).size(), 17u);  // limit + 1
}

TEST(TextHandler, WrapWithLineLengthBelowOneEndsAndSaysSo) {
    TestApp app;
    // Makes this app the current one, so that the message from the static Wrap lands in the log
    // counted below.
    App::Scope scope(app);
    EXPECT_EQ(TextHandler::Wrap("some text to wrap", 0, 3), "some text to wrap");
    EXPECT_EQ(app.LogCount("line length 0 is below 1"), 1);
}

TEST(TextHandler, ShortenAndCount) {
    // The dots count toward the limit here: 7 letters and 3 dots make 10.
    EXPECT_EQ(TextHandler::ShortenText("abcdefghijklmnopqrst", 10), "abcdefg...");
    EXPECT_EQ(TextHandler::ShortenText("abcdefghi", 10), "abcdefghi");
    EXPECT_EQ(TextHandler::ShortenText("", 0), "");
    // A limit of 2 is shorter than the dots themselves; they are still given whole, so the result
    // can be longer than the limit.
    EXPECT_EQ(TextHandler::ShortenText("abcdef", 2), "...");
    // Counts lines, not line feeds, so a text without a feed is one line.
    EXPECT_EQ(TextHandler::CountLines("no feeds"), 1);
    EXPECT_EQ(TextHandler::CountLines("one\ntwo"), 2);
}

TEST(FQuaternion, ClampsEulerXToItsLimits) {
    struct Case { float x; float expected; } cases[] = {
        {60, 45}, {300, 330}, {20, 20}, {340, 340}, {0, 0}, {45, 45}, {330, 330},
    };
    for (auto [x, expected] : cases) {
        SCOPED_TRACE(x);
        // The limits are signed while Euler angles read back as 0 to 360. An x of 300 means -60,
        // is held at -30 and reads back as 330; 340 means -20 and stays.
        Quaternion q = FQuaternion::Clamp(Quaternion::Euler(x, 0, 0), Vector2(-30, 45), Vector2(-180, 180), Vector2(-180, 180));
        EXPECT_NEAR(q.EulerAngles().x, expected, 0.05f);
    }
    // The same wrap on plain angles: 200 is -160, which is held at -10 and given as 350, while 355
    // is -5 and passes unchanged.
    struct AngleCase { float e, lo, hi, expected; } angles[] = {
        {0, -10, 10, 0}, {90, -10, 10, 10}, {200, -10, 10, 350}, {355, -10, 10, 355}, {179, -10, 10, 10},
    };
    for (auto a : angles) {
        SCOPED_TRACE(a.e);
        EXPECT_FLOAT_EQ(FQuaternion::ClampAngle(a.e, a.lo, a.hi), a.expected);
    }
}

TEST(FQuaternion, MultiplyScalesTheAngleAboutTheSameAxis) {
    // A factor of 0.5 turns 40 degrees about the up axis into 20 about the same axis.
    Quaternion q = FQuaternion::Multiply(Quaternion::AngleAxis(40, Vector3::Up()), 0.5f);
    float angle = 0;
    Vector3 axis;
    q.ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 20, 0.01f);
    EXPECT_NEAR(axis.y, 1, 0.001f);
}

TEST(VRHelper, AnswersOffAndSwitchesTheDisplayOff) {
    TestApp app;
    App::Scope scope(app);
    auto& vr = ServicesSystem::Of(app)->Vr();
    vr.SetSupported(true);
    // Support and display are both switched on first, so the false below is not merely the answer
    // of a device without VR.
    vr.SetEnabled(true);
    ASSERT_TRUE(vr.Enabled());
    EXPECT_FALSE(VRHelper::IsVR());
    // Asking has a side effect: IsVR leaves the display disabled.
    EXPECT_FALSE(vr.Enabled());
    EXPECT_FALSE(VRHelper::isVR());
}

TEST(TransientData, KeepsValuesPerAppAndGivesTheDefaultForUnknownNames) {
    TestApp a, b;
    TransientData<int>::SetValue(a, "laps", 3);
    EXPECT_EQ(TransientData<int>::GetValue(a, "laps", -1), 3);
    EXPECT_EQ(TransientData<int>::GetValue(b, "laps", -1), -1);
    // Values are kept apart by type as well as by app and name: the int stored under "laps" is not
    // seen through the string variant.
    EXPECT_EQ(TransientData<std::string>::GetValue(a, "laps", "none"), "none");
}

}  // namespace
}  // namespace pw
