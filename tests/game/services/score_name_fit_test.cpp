/*
 * Checks how a name is shortened to fit a score line, with the width supplied as a function so
 * that no font is needed. The cases cover the step size, the one-character floor and multi-byte
 * text.
 */
#include "game/services/score_name_fit.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pw {
namespace {

// 0.3 units a byte: 15 bytes fill the 4.5 units of a score line.
float Width(const std::string& s) { return 0.3f * float(s.size()); }

TEST(FitScoreName, CutsFiveCharactersAStepAndStopsAtOneCharacterWithDots) {
    struct Case {
        const char* what;
        std::string name;
        std::function<float(const std::string&)> widthOf;
        std::string shown;
    } cases[] = {
        {"a name that fits stays", "Ace", Width, "Ace"},
        {"exactly the width stays", "ABCDEFGHIJKLMNO", Width, "ABCDEFGHIJKLMNO"},
        {"one step", "ABCDEFGHIJKLMNOP", Width, "ABCDEFGHIJK..."},
        {"two steps", "ABCDEFGHIJKLMNOPQRSTU", Width, "ABCDEFGHIJK..."},
        {"a measure that never fits ends at the floor", "ABCDEFGHIJKLMNOP", [](const std::string&) { return 100.0f; }, "A..."},
        {"a short name too wide", "WW", [](const std::string&) { return 9.0f; }, "W..."},
        {"a NaN width ends at the floor", "ABCDEFGH", [](const std::string&) { return std::nanf(""); }, "A..."},
        {"an empty name", "", [](const std::string&) { return 9.0f; }, ""},
        {"code points are never split", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", Width, "\xC3\xA9\xC3\xA9\xC3\xA9..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // 21 letters measure 6.3 units; 16 plus dots still take 5.7, and 11 plus dots fit with
        // 4.2. Steps count code points, so eight two-byte letters drop to three. A NaN compares
        // false with everything, so only the floor can end that case.
        EXPECT_EQ(FitScoreName(c.name, 4.5f, c.widthOf), c.shown);
    }
}

}  // namespace
}  // namespace pw
