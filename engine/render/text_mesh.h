// TextMesh: text drawn in the world, and UIText: a screen-space label (plain state).
//
// TextMesh size rule: one unit of font size is 0.1 m at characterSize 1, so the em (the font
// size) is fontSize * characterSize * 0.1 m, fontSize 0 meaning 13 (a 1.3 m em by default).
// Widths are the font's real glyph advances (the App's text font, see RenderSystem::Font) times
// the em; a line is the font's line height times lineSpacing. LocalBounds is the box of the laid
// out text in the object's space (z extent 0), placed by `anchor` (UpperLeft puts the text's
// upper-left corner at the object's origin, MiddleCenter its centre); `alignment` places lines
// within that box and does not change it. Results depend only on the text, the fields and the
// font file, so two runs agree. Config fields are public and read at use time.
#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "engine/math/math.h"
#include "engine/render/font.h"

namespace pw {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
enum class TextAlignment { Left, Center, Right };

inline constexpr int kDefaultFontSize = 13;
inline constexpr float kMetresPerFontUnit = 0.1f;

class TextMesh final : public Component {
public:
    std::string text;
    Color color = Color::White();
    int fontSize = 0;            // 0: the default, 13
    float characterSize = 1.0f;
    TextAnchor anchor = TextAnchor::UpperLeft;
    TextAlignment alignment = TextAlignment::Left;
    float lineSpacing = 1.0f;
    float tabSize = 4.0f;        // in spaces
    bool richText = true;

    static void Reflect(TypeBuilder<TextMesh>& t);

    // The em in metres in the object's space.
    float EmSize() const;
    float RenderedWidth() const;
    float RenderedHeight() const;
    int LineCount() const;
    Bounds LocalBounds() const;
    // The layout in em, kept until the text, a layout field or the App's font changes.
    const TextExtent& Measure() const;

private:
    struct Cache {
        bool valid = false;
        std::string text;
        float lineSpacing = 0;
        int tabSize = 0;
        bool richText = false;
        uint64_t fontGeneration = 0;
        TextExtent extent;
    };
    mutable Cache cache_;
};

class UIText final : public Behaviour {
public:
    std::string text;
    Color color = Color::White();
    int fontSize = 14;           // pixels
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    float lineSpacing = 1.0f;

    static void Reflect(TypeBuilder<UIText>& t);

    // The laid-out size in pixels with the App's text font.
    float PreferredWidth() const;
    float PreferredHeight() const;

    void Awake() override;  // joins the RenderSystem's list (render_system.cpp)

private:
    TextExtent Measure() const;
};

// The box of a width x height text block placed by an anchor at the origin (z extent 0).
Bounds AnchoredBounds(TextAnchor anchor, float width, float height);

}  // namespace pw
