/*
 * Turns text into sizes and boxes for world text and screen labels. The layout comes back in em
 * units, and callers multiply it by an em size in metres or pixels. TextMesh keeps its last
 * layout, so changing its font size, character size or anchor only changes the scaling or
 * placement, while UIText lays its text out again on every query.
 */
#include "engine/render/text_mesh.h"

#include "engine/core/app.h"
#include "engine/render/render_system.h"

namespace pw {

namespace {
// The App's font, or (without a render system) the fixed-advance fallback, which needs no state.
TextExtent MeasureWith(App& app, std::string_view text, const TextLayoutOptions& options) {
    if (auto* rs = app.GetSystem<RenderSystem>()) return MeasureText(rs->Font(), text, options);
    FontMetrics fallback;
    return MeasureText(fallback, text, options);
}
}  // namespace

// Relies on the enum running row by row, three anchors to a row. LowerRight is 8, so column 2 and
// row 2: the centre is (-width/2, height/2), which puts the lower-right corner at the origin.
Bounds AnchoredBounds(TextAnchor anchor, float width, float height) {
    int a = int(anchor);
    int column = a % 3, row = a / 3;  // column: left, centre, right; row: upper, middle, lower
    float cx = column == 0 ? width * 0.5f : column == 1 ? 0.0f : -width * 0.5f;
    float cy = row == 0 ? -height * 0.5f : row == 1 ? 0.0f : height * 0.5f;
    return Bounds{{cx, cy, 0}, {width * 0.5f, height * 0.5f, 0}};
}

void TextMesh::Reflect(TypeBuilder<TextMesh>& t) {
    PW_FIELD(t, text);
    PW_FIELD(t, color);
    PW_FIELD(t, fontSize);
    PW_FIELD(t, characterSize);
    PW_FIELD(t, anchor);
    PW_FIELD(t, alignment);
    PW_FIELD(t, lineSpacing);
    PW_FIELD(t, tabSize);
    PW_FIELD(t, richText);
}

// Negative sizes also take the default. fontSize 20 at characterSize 0.5 gives 20 * 0.5 * 0.1 = 1
// m.
float TextMesh::EmSize() const {
    int size = fontSize > 0 ? fontSize : kDefaultFontSize;
    return float(size) * characterSize * kMetresPerFontUnit;
}

const TextExtent& TextMesh::Measure() const {
    TextLayoutOptions o;
    o.lineSpacing = lineSpacing;
    // Rounded before the cache comparison, so a change from 4.0 to 4.3 keeps the layout.
    o.tabSize = int(tabSize + 0.5f);
    o.richText = richText;
    auto* rs = GetApp().GetSystem<RenderSystem>();
    uint64_t generation = rs ? rs->FontGeneration() : 0;
    Cache& c = cache_;
    // Every input of the layout must be compared here and stored below; an option missing from
    // either would leave a stale extent.
    if (c.valid && c.text == text && c.lineSpacing == o.lineSpacing && c.tabSize == o.tabSize &&
        c.richText == o.richText && c.fontGeneration == generation)
        return c.extent;
    c.extent = MeasureWith(GetApp(), text, o);
    c.valid = true;
    c.text = text;
    c.lineSpacing = o.lineSpacing;
    c.tabSize = o.tabSize;
    c.richText = o.richText;
    c.fontGeneration = generation;
    return c.extent;
}

float TextMesh::RenderedWidth() const { return Measure().width * EmSize(); }
float TextMesh::RenderedHeight() const { return Measure().height * EmSize(); }
int TextMesh::LineCount() const { return Measure().lineCount; }

Bounds TextMesh::LocalBounds() const {
    const TextExtent& e = Measure();
    float em = EmSize();
    return AnchoredBounds(anchor, e.width * em, e.height * em);
}

void UIText::Reflect(TypeBuilder<UIText>& t) {
    PW_FIELD(t, text);
    PW_FIELD(t, color);
    PW_FIELD(t, fontSize);
    PW_FIELD(t, alignment);
    PW_FIELD(t, richText);
    PW_FIELD(t, lineSpacing);
}

TextExtent UIText::Measure() const {
    TextLayoutOptions o;
    o.lineSpacing = lineSpacing;
    o.richText = richText;
    return MeasureWith(GetApp(), text, o);
}

// fontSize is the em in pixels as it stands: 0 gives a width of 0, with no default as in EmSize.
float UIText::PreferredWidth() const { return Measure().width * float(fontSize); }
float UIText::PreferredHeight() const { return Measure().height * float(fontSize); }

}  // namespace pw
