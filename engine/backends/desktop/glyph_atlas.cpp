/*
 * Loads a font file, rasterises a fixed character range into a bitmap on the CPU and uploads it as
 * a single-channel GL texture. The constructor does all of this, so a GL context must be current
 * when it runs, and again when the destructor deletes the texture. An early return leaves texture_
 * at 0, which is what Ok() tests. Glyph() afterwards only looks up the stored quads.
 */
#include "engine/backends/desktop/glyph_atlas.h"

#include <fstream>
#include <iterator>

#include "engine/core/log.h"

// stb_truetype's implementation, private to this file (the render module has its own copy).
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace pw {

namespace {
constexpr int kAtlasSize = 512;
constexpr float kBakeEmPixels = 40.0f;
}  // namespace

GlyphAtlas::GlyphAtlas(const GlApi& gl, const std::string& fontPath) : gl_(gl) {
    std::ifstream in(fontPath, std::ios::binary);
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info{};
    // An empty buffer, from a missing or empty file, takes the same failure path as data stb
    // rejects.
    int offset = data.empty() ? -1 : stbtt_GetFontOffsetForIndex(data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&info, data.data(), offset)) {
        Log::Warning("desktop: cannot read the text font " + fontPath + "; 3D text is not drawn");
        return;
    }
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    // Scaling to an em of one pixel gives the ascent directly in em, the unit of the quads.
    ascent_ = float(ascent) * stbtt_ScaleForMappingEmToPixels(&info, 1.0f);

    std::vector<unsigned char> pixels(size_t(kAtlasSize) * kAtlasSize);
    stbtt_pack_context pack{};
    stbtt_packedchar chars[kCount]{};
    // One pixel of padding keeps linear filtering from picking up a neighbouring glyph.
    if (!stbtt_PackBegin(&pack, pixels.data(), kAtlasSize, kAtlasSize, 0, 1, nullptr)) return;
    stbtt_PackSetOversampling(&pack, 1, 1);
    // STBTT_POINT_SIZE makes 40 pixels the em size rather than the ascent-to-descent height; the
    // divisions by kBakeEmPixels below depend on that.
    int packed = stbtt_PackFontRange(&pack, data.data(), 0, STBTT_POINT_SIZE(kBakeEmPixels), kFirst, kCount, chars);
    stbtt_PackEnd(&pack);
    if (!packed) Log::Warning("desktop: the glyph atlas is too small for " + fontPath + "; some glyphs are missing");

    for (int i = 0; i < kCount; ++i) {
        // The pen restarts at 0 for each glyph, so x ends up as that glyph's advance alone.
        float x = 0, y = 0;
        stbtt_aligned_quad q{};
        stbtt_GetPackedQuad(chars, kAtlasSize, kAtlasSize, i, &x, &y, &q, 0);
        Quad& g = quads_[size_t(i)];
        // stb measures in pixels with y down from the baseline; ours is em with y up.
        g.x0 = q.x0 / kBakeEmPixels;
        g.x1 = q.x1 / kBakeEmPixels;
        // Negating swaps top and bottom: a glyph from -30 to 10 in stb's pixels becomes y0 =
        // -0.25, y1 = 0.75. v0 therefore takes t1.
        g.y0 = -q.y1 / kBakeEmPixels;
        g.y1 = -q.y0 / kBakeEmPixels;
        // The atlas is uploaded with its first row at v = 0, so stb's t is our v as it is.
        g.u0 = q.s0;
        g.u1 = q.s1;
        g.v0 = q.t1;
        g.v1 = q.t0;
        g.advance = x / kBakeEmPixels;
    }

    gl_.GenTextures(1, &texture_);
    gl_.BindTexture(GL_TEXTURE_2D, texture_);
    // The rows are unpadded bytes. Alignment is context state, so GL's default of 4 is put back
    // after the upload.
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSize, kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

GlyphAtlas::~GlyphAtlas() {
    if (texture_) gl_.DeleteTextures(1, &texture_);
}

const GlyphAtlas::Quad& GlyphAtlas::Glyph(uint32_t codepoint) const {
    // Replaced before indexing, so the subtraction stays in range: 200 becomes '?' (63), index 31.
    if (codepoint < uint32_t(kFirst) || codepoint >= uint32_t(kFirst + kCount)) codepoint = '?';
    return quads_[codepoint - kFirst];
}

}  // namespace pw
