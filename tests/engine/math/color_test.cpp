/*
 * Checks Color's conversion to and from hex text and its component arithmetic. Parsing runs
 * through a case table that compares both the return value and the output colour, and formatted
 * text is later fed back through the parser to show that the two agree. The last test separates
 * operations that clamp from those that let components leave 0..1.
 */
#include <gtest/gtest.h>

#include "engine/math/color.h"

namespace pw {
namespace {

TEST(Color, FromHexReadsSixOrEightDigits) {
    struct Case {
        const char* text;
        bool ok;
        Color expected;
    } cases[] = {
        {"#FF0000", true, {1, 0, 0, 1}},
        {"#00ff0080", true, {0, 1, 0, 128 / 255.0f}},
        {"0000FF", true, {0, 0, 1, 1}},
        {"#336699CC", true, {0.2f, 0.4f, 0.6f, 0.8f}},
        {"#FFF", false, {}},
        {"#GG0000", false, {}},
        {"", false, {}},
        {"#FF00000", false, {}},
        {"##FF0000", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Odd starting values, so that a failed parse that wrote even one component would show.
        Color out{0.1f, 0.2f, 0.3f, 0.4f};
        EXPECT_EQ(Color::FromHex(c.text, out), c.ok);
        Color expected = c.ok ? c.expected : Color{0.1f, 0.2f, 0.3f, 0.4f};  // untouched on failure
        EXPECT_NEAR(out.r, expected.r, 1e-6f);
        EXPECT_NEAR(out.g, expected.g, 1e-6f);
        EXPECT_NEAR(out.b, expected.b, 1e-6f);
        EXPECT_NEAR(out.a, expected.a, 1e-6f);
    }
}

TEST(Color, ToHexRoundTripsAndClamps) {
    // 0.5 scales to 127.5 and rounds to 128, which is 80 in hex.
    EXPECT_EQ(Color(1, 0.5f, 0, 1).ToHex(), "#FF8000FF");
    EXPECT_EQ(Color(255, -1, 0, 0.5f).ToHex(), "#FF000080");
    for (const char* text : {"#12AB34CD", "#000000FF", "#FFFFFF00"}) {
        Color c;
        ASSERT_TRUE(Color::FromHex(text, c));
        EXPECT_EQ(c.ToHex(), text);
    }
}

TEST(Color, ArithmeticIsUnclampedAndLerpIsClamped) {
    Color wide = Color(255, 255, 255, 0.6f);  // content may use 0..255 components
    EXPECT_EQ((wide * 2).r, 510);
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 2), Color::White());
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
    // Alpha runs from 0 to 1, so an unclamped t of 2 carries it to 2.
    EXPECT_EQ(Color::LerpUnclamped(Color::Clear(), Color::White(), 2).a, 2);
    EXPECT_EQ(Color::Red() * Color::Gray(), Color(0.5f, 0, 0, 1));
    EXPECT_EQ(Color::Grey(), Color::Gray());
    EXPECT_EQ(Color::Clear().a, 0);
    EXPECT_EQ(Color().a, 1);
}

}  // namespace
}  // namespace pw
