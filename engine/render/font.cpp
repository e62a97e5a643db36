/*
 * Reads glyph widths from a TrueType file and measures text with them, in em. LoadFile parses the
 * file into an Impl, which Advance then queries, remembering each answer; until a load succeeds,
 * Advance gives one fixed width. MeasureText strips markup if asked, then decodes the UTF-8 one
 * character at a time and sums the advances of each line.
 */
#include "engine/render/font.h"

#include <fstream>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace pw {

namespace {
constexpr float kFallbackAdvance = 0.6f;

// Decodes one UTF-8 sequence at text[i] and moves i past it; a bad byte reads as U+FFFD.
uint32_t NextCodepoint(std::string_view text, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char c = byte(i);
    // The lead byte's high bits tell how many bytes follow: 110xxxxx one, 1110xxxx two, 11110xxx
    // three. Anything else, such as a stray continuation byte, gives -1.
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    if (extra == 0) {
        ++i;
        return c;
    }
    // A sequence cut off by the end of the text is refused before its missing bytes are read. Only
    // one byte is skipped, so decoding resumes at the very next one.
    if (extra < 0 || i + size_t(extra) >= text.size()) {
        ++i;
        return 0xFFFD;
    }
    // Keeps the lead byte's payload bits: for C3 A9 that is 0x03, and the loop makes (0x03 << 6) |
    // 0x29 = 0xE9.
    uint32_t cp = c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char d = byte(i + size_t(k));
        if ((d >> 6) != 0x2) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (d & 0x3F);
    }
    i += size_t(extra) + 1;
    return cp;
}

constexpr std::string_view kTags[] = {"b", "i", "color", "size", "material"};

// Length of a markup tag starting at text[i] ('<'), or 0 when it is not one.
size_t TagLength(std::string_view text, size_t i) {
    size_t close = text.find('>', i);
    if (close == std::string_view::npos) return 0;
    std::string_view inner = text.substr(i + 1, close - i - 1);
    if (!inner.empty() && inner.front() == '/') inner.remove_prefix(1);
    size_t eq = inner.find('=');
    // Without a '=' eq is npos and the whole of inner is the tag. "<color=red>" gives "color" and
    // a length of 11; "<x<b>" matches nothing at its first '<', but the scan later finds "<b>"
    // inside it.
    std::string_view tag = inner.substr(0, eq);
    for (std::string_view t : kTags)
        if (tag == t) return close - i + 1;
    return 0;
}
}  // namespace

struct FontMetrics::Impl {
    // stb_truetype keeps a pointer into these bytes in info, so they must stay alive and unmoved
    // as long as info is used.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float scale = 1.0f;  // font units to em
};

FontMetrics::FontMetrics() = default;
FontMetrics::~FontMetrics() = default;

bool FontMetrics::LoadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    std::streamoff size = in.tellg();
    if (size <= 0) return false;
    auto impl = std::make_unique<Impl>();
    impl->data.resize(size_t(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(impl->data.data()), size)) return false;
    int offset = stbtt_GetFontOffsetForIndex(impl->data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&impl->info, impl->data.data(), offset)) return false;
    impl->scale = stbtt_ScaleForMappingEmToPixels(&impl->info, 1.0f);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&impl->info, &ascent, &descent, &gap);
    // descent is negative below the baseline, so subtracting it adds to the height.
    lineHeight_ = float(ascent - descent + gap) * impl->scale;
    // Members change only from here on, so a failed load leaves the earlier font, or the fallback,
    // in place. The cached advances belong to the earlier font and must go.
    impl_ = std::move(impl);
    advances_.clear();
    return true;
}

float FontMetrics::Advance(uint32_t codepoint) const {
    if (!impl_) return kFallbackAdvance;
    if (auto it = advances_.find(codepoint); it != advances_.end()) return it->second;
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&impl_->info, int(codepoint), &advance, &bearing);
    float em = float(advance) * impl_->scale;
    advances_.emplace(codepoint, em);
    return em;
}

std::string StripRichText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '<')
            if (size_t n = TagLength(text, i)) {
                i += n;
                continue;
            }
        out.push_back(text[i++]);
    }
    return out;
}

TextExtent MeasureText(const FontMetrics& font, std::string_view text, const TextLayoutOptions& options) {
    TextExtent e;
    if (text.empty()) return e;
    // Declared outside the if because text becomes a view into it for the rest of the function.
    std::string stripped;
    if (options.richText) {
        stripped = StripRichText(text);
        text = stripped;
    }
    const float tab = float(options.tabSize < 0 ? 0 : options.tabSize) * font.Advance(' ');
    float line = 0;
    for (size_t i = 0; i < text.size();) {
        uint32_t cp = NextCodepoint(text, i);
        if (cp == '\n') {
            e.lineWidths.push_back(line);
            line = 0;
        } else if (cp == '\r') {
            // A carriage return takes no room ("\r\n" ends one line).
        } else if (cp == '\t') {
            line += tab;
        } else {
            line += font.Advance(cp);
        }
    }
    // The last line has no '\n' to close it, so "a\n" counts two lines. In the fallback font
    // "ab\n\tc" gives widths 1.2 and 4 * 0.6 + 0.6 = 3.0.
    e.lineWidths.push_back(line);
    e.lineCount = int(e.lineWidths.size());
    for (float w : e.lineWidths) e.width = w > e.width ? w : e.width;
    e.height = float(e.lineCount) * options.lineSpacing * font.LineHeight();
    return e;
}

}  // namespace pw
