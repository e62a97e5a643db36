/*
 * Measures text through TextMesh and UIText without drawing it, then checks how a MeshRenderer
 * uses the result. Sizes follow from the text, font size, character size, line spacing and rich
 * text flag. Tests change these on a live component and measure again, so a layout kept from an
 * earlier call must be renewed after each change. Most expectations are ratios between two
 * measurements, which keeps them independent of the font's actual glyph widths; the fallback tests
 * use fixed numbers.
 */
#include "engine/render/text_mesh.h"

#include <gtest/gtest.h>

#include "tests/engine/render/render_test_util.h"

namespace pw {
namespace {

using namespace render_testing;

// Only the text is set, so font size, character size, anchor and the rest keep their defaults
// unless a test changes them.
TextMesh& MakeText(App& app, const std::string& text) {
    auto& t = app.CreateObject("label").AddComponent<TextMesh>();
    t.text = text;
    return t;
}

TEST(TextMesh, WidthGrowsWithEveryCharacter) {
    RenderApp app;
    auto& t = MakeText(app, "");
    EXPECT_EQ(t.RenderedWidth(), 0.0f);
    float last = 0;
    // Each string extends the one before it, so strict growth also proves that a trailing space
    // has width ("iMW " against "iMW").
    for (const char* s : {"i", "iM", "iMW", "iMW ", "iMW 7", "iMW 7 lap 3/5"}) {
        SCOPED_TRACE(s);
        t.text = s;
        float w = t.RenderedWidth();
        EXPECT_GT(w, last);
        last = w;
    }
    // Real glyph advances: a wide letter takes more room than a narrow one.
    t.text = "WWWW";
    float wide = t.RenderedWidth();
    t.text = "iiii";
    EXPECT_GT(wide, 2.0f * t.RenderedWidth());
}

TEST(TextMesh, WidthScalesWithCharacterSizeAndFontSize) {
    RenderApp app;
    auto& t = MakeText(app, "Score 1200");
    const float base = t.RenderedWidth();
    ASSERT_GT(base, 0.0f);
    // A font size of 0 acts as 13, so the first two rows agree. The em is font size times
    // character size over 10: 26 x 0.25 / 10 = 0.65, half of the default 1.3.
    struct Case { int fontSize; float characterSize; float factor; } cases[] = {
        {0, 1, 1}, {13, 1, 1}, {0, 2, 2}, {0, 0.5f, 0.5f}, {26, 1, 2}, {26, 0.25f, 0.5f}, {130, 0.1f, 1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.fontSize) + " x " + std::to_string(c.characterSize));
        t.fontSize = c.fontSize;
        t.characterSize = c.characterSize;
        EXPECT_NEAR(t.RenderedWidth(), base * c.factor, base * 1e-5f);
        EXPECT_NEAR(t.EmSize(), 1.3f * c.factor, 1e-5f);
    }
}

TEST(TextMesh, TheSameTextMeasuresTheSameInTwoRuns) {
    const std::string text = "Lap 2/3\tBest 01:23.4\nAltitude 120 m";
    float width[2], height[2];
    for (int run = 0; run < 2; ++run) {
        // Each run gets a fresh app and loads its own state. The results are compared exactly, so
        // layout has to be deterministic to the last bit.
        RenderApp app;
        auto& t = MakeText(app, text);
        t.characterSize = 0.37f;
        width[run] = t.RenderedWidth();
        height[run] = t.RenderedHeight();
    }
    EXPECT_EQ(width[0], width[1]);
    EXPECT_EQ(height[0], height[1]);
    EXPECT_GT(width[0], 0.0f);
}

TEST(TextMesh, MultiLineTextIsAsWideAsItsWidestLineAndTallerPerLine) {
    RenderApp app;
    auto& t = MakeText(app, "a longer line");
    float longW = t.RenderedWidth();
    float oneLine = t.RenderedHeight();
    ASSERT_GT(oneLine, 0.0f);
    t.text = "short";
    float shortW = t.RenderedWidth();
    // The widest line sits in the middle, so taking the first or last line's width would fail.
    t.text = "short\na longer line\nmid line";
    EXPECT_FLOAT_EQ(t.RenderedWidth(), longW);
    EXPECT_EQ(t.LineCount(), 3);
    EXPECT_NEAR(t.RenderedHeight(), 3 * oneLine, 1e-5f);
    // Line spacing scales every line, the first included: 3 x 1.5 = 4.5 line heights.
    t.lineSpacing = 1.5f;
    EXPECT_NEAR(t.RenderedHeight(), 4.5f * oneLine, 1e-5f);
    // A trailing newline opens an empty second line, which counts as a line but adds no width.
    t.text = "short\n";
    EXPECT_FLOAT_EQ(t.RenderedWidth(), shortW);
    EXPECT_EQ(t.LineCount(), 2);
}

TEST(TextMesh, RichTextTagsTakeNoRoomUnlessRichTextIsOff) {
    RenderApp app;
    auto& t = MakeText(app, "Bonus 50");
    float plain = t.RenderedWidth();
    t.text = "<b>Bonus</b> <color=#ff0000>50</color>";
    EXPECT_FLOAT_EQ(t.RenderedWidth(), plain);
    t.richText = false;
    EXPECT_GT(t.RenderedWidth(), plain);
    t.richText = true;
    t.text = "a < b";  // not a tag
    // With rich text off each character is literal, which gives the reference width; with it on, a
    // lone "<" must measure the same.
    t.richText = false;
    float literal = t.RenderedWidth();
    t.richText = true;
    EXPECT_FLOAT_EQ(t.RenderedWidth(), literal);
}

TEST(TextMesh, TheAnchorPlacesTheBoundsAroundTheOrigin) {
    RenderApp app;
    auto& t = MakeText(app, "GO!");
    const float w = t.RenderedWidth(), h = t.RenderedHeight();
    // The anchor names the point of the text box that lies on the origin. UpperLeft hangs the text
    // below and to the right, so y runs from -h to 0; MiddleCenter spans -w/2 to w/2.
    struct Case { TextAnchor anchor; float minX, minY; } cases[] = {
        {TextAnchor::UpperLeft, 0, -h},          {TextAnchor::UpperCenter, -w / 2, -h},
        {TextAnchor::UpperRight, -w, -h},        {TextAnchor::MiddleLeft, 0, -h / 2},
        {TextAnchor::MiddleCenter, -w / 2, -h / 2}, {TextAnchor::MiddleRight, -w, -h / 2},
        {TextAnchor::LowerLeft, 0, 0},           {TextAnchor::LowerCenter, -w / 2, 0},
        {TextAnchor::LowerRight, -w, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(int(c.anchor));
        t.anchor = c.anchor;
        Bounds b = t.LocalBounds();
        ExpectNear3(b.min(), {c.minX, c.minY, 0}, 1e-5f);
        ExpectNear3(b.size(), {w, h, 0}, 1e-5f);
    }
}

TEST(TextMesh, WithoutTheFontFileEveryCharacterTakesSixTenthsOfAnEmAndOneWarning) {
    RenderApp app;
    app.Render().SetFontPath(TempDir() + "/no-such-font.ttf");
    auto& t = MakeText(app, "abcd");
    t.characterSize = 1;
    // Four characters x 0.6 x the default em of 1.3 gives 3.12.
    EXPECT_NEAR(t.RenderedWidth(), 4 * 0.6f * 1.3f, 1e-5f);
    // Ten wide letters get the same advance as narrow ones, 7.8 in total. Measuring again must not
    // repeat the warning.
    t.text = "WWWWWWWWWW";
    EXPECT_NEAR(t.RenderedWidth(), 10 * 0.6f * 1.3f, 1e-5f);
    EXPECT_EQ(app.LogCount("cannot read the font"), 1);
}

TEST(TextMesh, TheRealFontGivesDifferentWidthsThanTheFallback) {
    RenderApp app;
    // If the real font failed to load, both measurements below would use the fallback and the
    // comparison would mean nothing, so the test stops here.
    ASSERT_FALSE(app.Render().Font().IsFallback()) << "the DejaVu Sans font file is missing";
    auto& t = MakeText(app, "iiiiiiii");
    float real = t.RenderedWidth();
    app.Render().SetFontPath(TempDir() + "/missing.ttf");
    EXPECT_NE(t.RenderedWidth(), real);  // the cached layout follows the font change
}

TEST(TextMesh, AMeshRendererShowsTheTextsBoundsInTheWorld) {
    RenderApp app;
    // Visibility is decided by a camera, so one is needed. It stands at the origin with no
    // rotation, and the text 20 units along +z is in its view.
    MakeCamera(app, "cam");
    auto& t = MakeText(app, "HELLO");
    t.anchor = TextAnchor::MiddleCenter;
    t.GetTransform().SetPosition({0, 0, 20});
    // The object has no MeshFilter; the renderer takes its bounds from the TextMesh beside it and
    // moves them to the object's position.
    auto& r = t.GetGameObject().AddComponent<MeshRenderer>();
    Bounds b = r.GetBounds();
    ExpectNear3(b.center, {0, 0, 20}, 1e-4f);
    EXPECT_NEAR(b.size().x, t.RenderedWidth(), 1e-4f);
    app.RunFrames(1);
    EXPECT_TRUE(r.IsVisible());
    // Empty text leaves nothing to show. The change is seen only after a frame, since visibility
    // is updated while frames run.
    t.text = "";
    app.RunFrames(1);
    EXPECT_FALSE(r.IsVisible());
}

TEST(UIText, PreferredWidthIsInPixelsOfTheFontSize) {
    RenderApp app;
    auto& label = app.CreateObject("label").AddComponent<UIText>();
    label.text = "Settings";
    label.fontSize = 20;
    float w20 = label.PreferredWidth();
    label.fontSize = 40;
    // Doubling the font size doubles the width, so the result scales directly with fontSize.
    EXPECT_NEAR(label.PreferredWidth(), 2 * w20, 1e-3f);
    EXPECT_GT(w20, 0.0f);
}

}  // namespace
}  // namespace pw
