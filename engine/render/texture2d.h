// Texture2D: a width x height image of RGBA pixels, kept as 8-bit (RGBA32) or float (RGBAFloat)
// channels, row 0 at the bottom (pixel (0, 0) is the lower-left corner, as texture coordinates
// run). GetPixel/SetPixel/GetPixels/SetPixels work on the CPU copy; Apply marks the changes for a
// drawing backend to upload (it counts versions). Apply(..., makeNoLongerReadable = true) drops
// the CPU copy: from then on reads and writes give one error line and a default.
// 8-bit textures clamp written colours to 0..1 and round to 1/255 steps.
// PNG and JPG files load through stb_image (LoadTexture2DFile).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/resources.h"
#include "engine/math/math.h"

namespace pw {

enum class TextureFormat { RGBA32, RGBAFloat };
enum class TextureWrapMode { Repeat, Clamp };
enum class FilterMode { Point, Bilinear, Trilinear };

class Texture2D final : public Asset {
public:
    // Sizes below 1 become 1 (with an error line). New pixels are transparent black.
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32);

    int Width() const { return width_; }
    int Height() const { return height_; }
    TextureFormat Format() const { return format_; }
    bool IsReadable() const { return readable_; }

    // Coordinates outside the texture wrap (Repeat) or clamp (Clamp) by wrapMode.
    Color GetPixel(int x, int y) const;
    // u, v in 0..1 across the texture, filtered between the four nearest pixel centres.
    Color GetPixelBilinear(float u, float v) const;
    // Writes outside the texture are ignored.
    void SetPixel(int x, int y, Color c);
    // Row by row from the bottom.
    std::vector<Color> GetPixels() const;
    // Needs exactly Width() * Height() colours; another count is one error line and no change.
    void SetPixels(const std::vector<Color>& colors);
    // New size (and cleared pixels); false for a size below 1.
    bool Resize(int width, int height);

    void Apply(bool updateMipmaps = true, bool makeNoLongerReadable = false);
    // Incremented by each Apply; a backend uploads when it differs from what it holds.
    uint64_t AppliedVersion() const { return appliedVersion_; }
    // True when pixels changed since the last Apply.
    bool HasUnappliedChanges() const { return dirty_; }

    // The raw channels (one of them is empty, by format): for the drawing backend and the loader.
    const std::vector<uint8_t>& Bytes() const { return bytes_; }
    const std::vector<Color>& Floats() const { return floats_; }
    // Takes width * height * 4 bytes, row 0 at the bottom; false (no change) for a wrong size.
    bool SetRawRGBA8(int width, int height, std::vector<uint8_t> bytes);

    TextureWrapMode wrapMode = TextureWrapMode::Repeat;
    FilterMode filterMode = FilterMode::Bilinear;
    int anisoLevel = 1;

private:
    bool CheckReadable(const char* what) const;
    int Index(int x, int y) const;
    Color Read(int index) const;

    int width_ = 1;
    int height_ = 1;
    TextureFormat format_ = TextureFormat::RGBA32;
    bool readable_ = true;
    bool dirty_ = false;
    uint64_t appliedVersion_ = 0;
    std::vector<uint8_t> bytes_;
    std::vector<Color> floats_;
};

// Loads a PNG or JPG file into a new RGBA32 texture named `name` (flipped so row 0 is the bottom).
// Null with `error` set when the file is missing or cannot be decoded.
std::unique_ptr<Texture2D> LoadTexture2DFile(const std::string& path, const std::string& name, std::string& error);

}  // namespace pw
