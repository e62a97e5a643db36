// FontMetrics: glyph advances and line height of one font, in em (1 em = the font size), read
// from a TrueType file through stb_truetype. A default-made FontMetrics (or one whose file is
// missing or unreadable) is the fallback: every character advances 0.6 em and a line is 1.2 em.
// MeasureText lays out text in em with these metrics: lines split at '\n', a tab advances
// tabSize spaces, and with richText the markup tags (<b>, <i>, <color=...>, <size=...>,
// <material=...> and their closing forms) take no room. Kerning is not applied.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pw {

// Where the engine's default text face lives on a Debian system (fonts-dejavu-core).
inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class FontMetrics {
public:
    FontMetrics();
    ~FontMetrics();
    FontMetrics(const FontMetrics&) = delete;
    FontMetrics& operator=(const FontMetrics&) = delete;

    // False (and the fallback kept) when the file cannot be read or is not a font.
    bool LoadFile(const std::string& path);
    bool IsFallback() const { return impl_ == nullptr; }

    // The advance of one character in em (missing glyphs take the font's own "missing" advance).
    float Advance(uint32_t codepoint) const;
    // Baseline to baseline in em (ascent - descent + line gap).
    float LineHeight() const { return lineHeight_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    float lineHeight_ = 1.2f;
    mutable std::unordered_map<uint32_t, float> advances_;
};

struct TextLayoutOptions {
    float lineSpacing = 1.0f;  // multiplies the font's line height
    int tabSize = 4;           // in spaces
    bool richText = true;
};

struct TextExtent {
    float width = 0;           // em: the widest line
    float height = 0;          // em: lines * lineSpacing * line height
    int lineCount = 0;         // 0 for empty text
    std::vector<float> lineWidths;
};

TextExtent MeasureText(const FontMetrics& font, std::string_view text, const TextLayoutOptions& options);

// The text without its markup tags (as MeasureText with richText sees it).
std::string StripRichText(std::string_view text);

}  // namespace pw
