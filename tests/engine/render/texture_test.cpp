/*
 * Checks pixel storage in Texture2D directly, then the loading of textures and materials from
 * files on disk. The storage tests write pixels, read them back and follow the Apply step, which
 * publishes changes and can end read access. The loading tests share a fixture that writes a small
 * content folder and points the app's resources at it before any Load. Row 0 is the bottom row
 * throughout, so image files, which store the top row first, are flipped on load.
 */
#include "engine/render/texture2d.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/engine/render/render_test_util.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace pw {
namespace {

using namespace render_testing;

TEST(Texture2D, PixelsReadBackAsWrittenInBothFormats) {
    for (TextureFormat format : {TextureFormat::RGBA32, TextureFormat::RGBAFloat}) {
        SCOPED_TRACE(int(format));
        Texture2D t(4, 3, format);
        // A new texture starts fully clear, so pixels that were never written have a known value.
        EXPECT_EQ(t.GetPixel(2, 1), Color::Clear());
        t.SetPixel(0, 0, Color::Red());
        t.SetPixel(3, 2, Color{0.2f, 0.4f, 0.6f, 0.8f});
        t.SetPixel(9, 9, Color::White());  // outside: ignored
        EXPECT_TRUE(t.HasUnappliedChanges());
        // Writes can be read back at once; Apply is not needed for GetPixel.
        EXPECT_EQ(t.GetPixel(0, 0), Color::Red());
        Color c = t.GetPixel(3, 2);
        // The 8-bit format rounds to steps of 1/255, hence the tolerance, which the float format
        // meets as well.
        EXPECT_NEAR(c.r, 0.2f, 1.0f / 255);
        EXPECT_NEAR(c.a, 0.8f, 1.0f / 255);
        std::vector<Color> all = t.GetPixels();
        ASSERT_EQ(all.size(), 12u);
        EXPECT_EQ(all[0], Color::Red());        // row 0 first
        // Pixels are listed row by row, so (3, 2) in a texture 4 wide is index 2 x 4 + 3 = 11.
        EXPECT_EQ(all[11], t.GetPixel(3, 2));
        // Each Apply raises the version by one, so a holder of an older number can tell that the
        // pixels changed.
        uint64_t v = t.AppliedVersion();
        t.Apply();
        EXPECT_EQ(t.AppliedVersion(), v + 1);
        EXPECT_FALSE(t.HasUnappliedChanges());
    }
}

TEST(Texture2D, EightBitPixelsClampWhileFloatPixelsKeepTheirRange) {
    Texture2D bytes(1, 1, TextureFormat::RGBA32), floats(1, 1, TextureFormat::RGBAFloat);
    // The same colour goes to both: 2 and -1 lie outside 0 to 1, so the byte format stores 1 and 0
    // while the float format keeps them.
    bytes.SetPixel(0, 0, {2, -1, 0.5f, 1});
    floats.SetPixel(0, 0, {2, -1, 0.5f, 1});
    EXPECT_EQ(bytes.GetPixel(0, 0).r, 1.0f);
    EXPECT_EQ(bytes.GetPixel(0, 0).g, 0.0f);
    EXPECT_EQ(floats.GetPixel(0, 0).r, 2.0f);
    EXPECT_EQ(floats.GetPixel(0, 0).g, -1.0f);
}

TEST(Texture2D, WrapModeDecidesReadsOutsideTheTexture) {
    Texture2D t(2, 1);
    t.SetPixel(0, 0, Color::Black());
    t.SetPixel(1, 0, Color::White());
    t.wrapMode = TextureWrapMode::Repeat;
    EXPECT_EQ(t.GetPixel(2, 0), Color::Black());
    // Repeat must wrap negative positions to the far edge: -1 becomes 1. A plain C++ remainder
    // would give -1, which is no valid index.
    EXPECT_EQ(t.GetPixel(-1, 0), Color::White());
    t.wrapMode = TextureWrapMode::Clamp;
    // Clamp uses the nearest edge pixel: 5 becomes 1 and -3 becomes 0.
    EXPECT_EQ(t.GetPixel(5, 0), Color::White());
    EXPECT_EQ(t.GetPixel(-3, 0), Color::Black());
    // Halfway between the two pixel centres.
    EXPECT_NEAR(t.GetPixelBilinear(0.5f, 0.5f).r, 0.5f, 1e-5f);
}

TEST(Texture2D, SetPixelsNeedsOneColourPerPixelAndUnreadableTexturesRefuseReads) {
    // The textures are made without the app; it is here so that their messages can be counted.
    RenderApp app;
    Texture2D t(2, 2);
    t.name = "lut";
    // A list of the wrong length is refused as a whole: not even the first three pixels are
    // written.
    t.SetPixels(std::vector<Color>(3, Color::White()));
    EXPECT_EQ(app.LogCount("3 colours for 4 pixels"), 1);
    EXPECT_EQ(t.GetPixel(0, 0), Color::Clear());
    t.SetPixels(std::vector<Color>(4, Color::White()));
    EXPECT_EQ(t.GetPixel(1, 1), Color::White());
    // The second argument gives up read access. Later reads log a message and return clear,
    // although the pixel was white.
    t.Apply(false, true);
    EXPECT_FALSE(t.IsReadable());
    EXPECT_EQ(t.GetPixel(1, 1), Color::Clear());
    EXPECT_EQ(app.LogCount("needs a readable texture"), 1);
}

// Builds a content folder with one good image, one broken image and one material before each test.
// GoogleTest creates a new fixture object per test, so the resource cache starts empty each time.
class RenderResourceLoading : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = TempDir();
        std::filesystem::create_directories(dir_ + "/Resources/Textures");
        std::filesystem::create_directories(dir_ + "/Resources/Materials");
        // 2 x 2: the file's top row red, green; bottom row blue, white.
        const unsigned char px[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
        // The last argument is the row length in bytes, 2 pixels x 4 channels = 8. ASSERT ends the
        // setup here if the file can't be written.
        ASSERT_TRUE(stbi_write_png((dir_ + "/Resources/Textures/quad.png").c_str(), 2, 2, 4, px, 8));
        // The temporary stream closes at the end of the statement, so the file is complete on disk
        // before a test loads it.
        std::ofstream(dir_ + "/Resources/Textures/broken.png") << "not a png";
        std::ofstream(dir_ + "/Resources/Materials/Grass.material.json")
            << R"({"shader": "Diffuse", "color": [0, 1, 0, 1], "mainTexture": "Textures/quad", "mainTextureScale": [8, 8]})";
        app_.GetResources().SetContentRoot(dir_);
    }
    std::string dir_;
    RenderApp app_;
};

TEST_F(RenderResourceLoading, PngTexturesLoadWithRowZeroAtTheBottom) {
    // Resource paths are relative to the Resources folder and leave out the file extension.
    auto* t = app_.GetResources().Load<Texture2D>("Textures/quad");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->name, "quad");
    EXPECT_EQ(t->Width(), 2);
    EXPECT_EQ(t->Height(), 2);
    // The file's bottom row, blue and white, is y = 0, and its top row, red and green, is y = 1.
    EXPECT_EQ(t->GetPixel(0, 0), Color::Blue());
    EXPECT_EQ(t->GetPixel(1, 0), Color::White());
    EXPECT_EQ(t->GetPixel(0, 1), Color::Red());
    EXPECT_EQ(t->GetPixel(1, 1), Color::Green());
    EXPECT_EQ(app_.GetResources().Load<Texture2D>("Textures/quad"), t);  // cached
}

TEST_F(RenderResourceLoading, ABrokenImageIsOneErrorAndNoTexture) {
    // The image file exists but cannot be decoded: Load returns null and logs a single message
    // naming the resource.
    EXPECT_EQ(app_.GetResources().Load<Texture2D>("Textures/broken"), nullptr);
    EXPECT_EQ(app_.LogCount("Texture \"Textures/broken\""), 1);
}

TEST_F(RenderResourceLoading, MaterialsLoadFromJsonWithTheirTexture) {
    // The whole ".material.json" ending is dropped from both the path and the name, leaving
    // "Grass".
    auto* m = app_.GetResources().Load<Material>("Materials/Grass");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->name, "Grass");
    EXPECT_EQ(m->shader, "Diffuse");
    EXPECT_EQ(m->color, Color::Green());
    EXPECT_EQ(m->mainTextureScale, (Vector2{8, 8}));
    // The material refers to its texture by resource path and gets the cached object, so loading
    // that path directly returns the same pointer.
    EXPECT_EQ(m->mainTexture.Get(), app_.GetResources().Load<Texture2D>("Textures/quad"));
    // LoadAll names files by stem.
    auto all = app_.GetResources().LoadAll("Materials");
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(dynamic_cast<Material*>(all[0])->name, "Grass");
    // Wrong keys or a failed texture lookup could leave a usable material behind, so the log is
    // also checked for errors.
    EXPECT_EQ(app_.ErrorCount(), 0);
}

}  // namespace
}  // namespace pw
