// GlyphAtlas: the printable ASCII glyphs of a TrueType font baked into one GL alpha texture,
// with quads measured in em (1 em = the font size), so that text drawn with it matches the
// advances the RenderSystem lays text out with. Characters outside the atlas draw as '?'.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/backends/desktop/gl_api.h"

namespace pw {

class GlyphAtlas {
public:
    // One glyph's quad: positions in em relative to the pen (y up), and its atlas coordinates.
    struct Quad {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        float advance = 0;   // em
    };

    GlyphAtlas(const GlApi& gl, const std::string& fontPath);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // False when the font file could not be read: nothing is drawn then.
    bool Ok() const { return texture_ != 0; }
    GLuint Texture() const { return texture_; }
    // Baseline below the top of a line, in em.
    float Ascent() const { return ascent_; }
    const Quad& Glyph(uint32_t codepoint) const;

    static constexpr int kFirst = 32;
    static constexpr int kCount = 95;

private:
    const GlApi& gl_;
    GLuint texture_ = 0;
    float ascent_ = 0.8f;
    std::array<Quad, kCount> quads_{};
};

}  // namespace pw
