/*
 * Stores an image in one of two arrays, chosen by the format, and reads or writes it as colours.
 * Reads turn coordinates into one linear index and decode the pixel there; writes mark the texture
 * as changed until Apply bumps the version. Once Apply has released the pixels, the colour
 * accessors refuse to work until Resize or SetRawRGBA8 supplies new storage. The file loader
 * builds its texture through that same raw path.
 */
#include "engine/render/texture2d.h"

#include <cmath>
#include <cstring>

#include "engine/core/log.h"

// stb_image's implementation lives in this one file, private to it (static functions).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace pw {

namespace {
uint8_t ToByte(float c) { return uint8_t(std::lround(Mathf::Clamp01(c) * 255.0f)); }
int Wrap(int i, int n, TextureWrapMode mode) {
    if (mode == TextureWrapMode::Clamp) return i < 0 ? 0 : (i >= n ? n - 1 : i);
    // The remainder keeps the sign of i, so -1 with n = 4 gives -1, and adding n makes it 3, the
    // last pixel.
    int r = i % n;
    return r < 0 ? r + n : r;
}
}  // namespace

Texture2D::Texture2D(int width, int height, TextureFormat format) : format_(format) {
    if (width < 1 || height < 1) {
        Log::Error("Texture2D: a " + std::to_string(width) + "x" + std::to_string(height) +
                   " texture is made 1 pixel wide and high");
    }
    Resize(width < 1 ? 1 : width, height < 1 ? 1 : height);
    // Resize has just set the flag; a newly made texture starts with no unapplied changes.
    dirty_ = false;
}

bool Texture2D::Resize(int width, int height) {
    if (width < 1 || height < 1) {
        Log::Error("Texture2D.Resize: " + std::to_string(width) + "x" + std::to_string(height) + " is not a size");
        return false;
    }
    width_ = width;
    height_ = height;
    // Widened before multiplying, so that the pixel count is not computed in int.
    size_t n = size_t(width) * size_t(height);
    // Both arrays are emptied first, so only the one for the current format holds pixels
    // afterwards.
    bytes_.clear();
    floats_.clear();
    if (format_ == TextureFormat::RGBA32) bytes_.assign(n * 4, 0);
    else floats_.assign(n, Color::Clear());
    readable_ = true;
    dirty_ = true;
    return true;
}

bool Texture2D::CheckReadable(const char* what) const {
    if (readable_) return true;
    Log::Error("Texture2D '" + name + "': " + what + " needs a readable texture (its pixels were released by Apply)");
    return false;
}

int Texture2D::Index(int x, int y) const { return Wrap(y, height_, wrapMode) * width_ + Wrap(x, width_, wrapMode); }

// Checks neither the index nor readability; callers do both first.
Color Texture2D::Read(int i) const {
    if (format_ == TextureFormat::RGBAFloat) return floats_[size_t(i)];
    const uint8_t* p = &bytes_[size_t(i) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

Color Texture2D::GetPixel(int x, int y) const {
    if (!CheckReadable("GetPixel")) return Color::Clear();
    return Read(Index(x, y));
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
    if (!CheckReadable("GetPixelBilinear")) return Color::Clear();
    // Pixel centres lie at half steps, hence the 0.5. With width 4, u = 0.5 gives fx = 1.5: an
    // equal blend of pixels 1 and 2.
    float fx = u * float(width_) - 0.5f, fy = v * float(height_) - 0.5f;
    // floor, not a plain cast, which would round towards zero. At u = 0, fx is -0.5, so x0 is -1
    // and tx 0.5; Index then wraps or clamps the -1.
    int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
    float tx = fx - float(x0), ty = fy - float(y0);
    Color bottom = Color::LerpUnclamped(Read(Index(x0, y0)), Read(Index(x0 + 1, y0)), tx);
    Color top = Color::LerpUnclamped(Read(Index(x0, y0 + 1)), Read(Index(x0 + 1, y0 + 1)), tx);
    return Color::LerpUnclamped(bottom, top, ty);
}

void Texture2D::SetPixel(int x, int y, Color c) {
    if (!CheckReadable("SetPixel")) return;
    // wrapMode applies to reads only; a write never lands on the opposite edge.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    size_t i = size_t(y) * size_t(width_) + size_t(x);
    if (format_ == TextureFormat::RGBAFloat) {
        floats_[i] = c;
    } else {
        uint8_t* p = &bytes_[i * 4];
        p[0] = ToByte(c.r);
        p[1] = ToByte(c.g);
        p[2] = ToByte(c.b);
        p[3] = ToByte(c.a);
    }
    dirty_ = true;
}

std::vector<Color> Texture2D::GetPixels() const {
    if (!CheckReadable("GetPixels")) return {};
    std::vector<Color> out(size_t(width_) * size_t(height_));
    for (size_t i = 0; i < out.size(); ++i) out[i] = Read(int(i));
    return out;
}

void Texture2D::SetPixels(const std::vector<Color>& colors) {
    if (!CheckReadable("SetPixels")) return;
    size_t n = size_t(width_) * size_t(height_);
    // Checked before the first write, so a wrong count leaves the pixels untouched.
    if (colors.size() != n) {
        Log::Error("Texture2D '" + name + "'.SetPixels: " + std::to_string(colors.size()) + " colours for " +
                   std::to_string(n) + " pixels");
        return;
    }
    // With width 4, i = 6 is pixel (2, 1).
    for (size_t i = 0; i < n; ++i) SetPixel(int(i % size_t(width_)), int(i / size_t(width_)), colors[i]);
}

// Everything is validated before any member changes. A float texture becomes RGBA32 here, and a
// released one becomes readable again.
bool Texture2D::SetRawRGBA8(int width, int height, std::vector<uint8_t> bytes) {
    if (width < 1 || height < 1 || bytes.size() != size_t(width) * size_t(height) * 4) return false;
    format_ = TextureFormat::RGBA32;
    width_ = width;
    height_ = height;
    bytes_ = std::move(bytes);
    floats_.clear();
    readable_ = true;
    dirty_ = true;
    return true;
}

void Texture2D::Apply(bool, bool makeNoLongerReadable) {
    // Counts up even when no pixel changed, so each call looks like new content to a backend
    // comparing versions.
    ++appliedVersion_;
    dirty_ = false;
    if (makeNoLongerReadable) {
        readable_ = false;
        bytes_.clear();
        // clear alone keeps the capacity; this asks for the memory itself to be given back.
        bytes_.shrink_to_fit();
        floats_.clear();
        floats_.shrink_to_fit();
    }
}

std::unique_ptr<Texture2D> LoadTexture2DFile(const std::string& path, const std::string& name, std::string& error) {
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb_image deliver four channels whatever the file holds; `channels`
    // receives the file's own count and is not used further.
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) {
        const char* why = stbi_failure_reason();
        error = "cannot decode " + path + (why ? std::string(": ") + why : std::string());
        return nullptr;
    }
    std::vector<uint8_t> bytes(size_t(w) * size_t(h) * 4);
    const size_t row = size_t(w) * 4;
    // With h = 3, row 0 is copied from file row 2, and row 2 from file row 0.
    for (int y = 0; y < h; ++y)  // the file's first row is the top
        std::memcpy(&bytes[size_t(y) * row], data + size_t(h - 1 - y) * row, row);
    stbi_image_free(data);
    // The 1x1 size is a placeholder that SetRawRGBA8 replaces.
    auto tex = std::make_unique<Texture2D>(1, 1);
    tex->name = name;
    tex->SetRawRGBA8(w, h, std::move(bytes));
    tex->Apply();
    return tex;
}

}  // namespace pw
