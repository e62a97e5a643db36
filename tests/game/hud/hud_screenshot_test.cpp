// The HUD in the desktop window (SDL's offscreen driver, Mesa's software renderer): a screenshot
// of the Airfield shows the clock and score texts where the interface camera puts them, drawn
// over the 3D view. Regions are compared, not exact pixels. Without a GL 3.3 core context the
// test skips.
#if PROPWASH_DESKTOP

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "bench/offscreen_drivers.h"
#include "engine/backends/desktop/desktop.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/text_mesh.h"
#include "game/text_on_screen.h"
#include "hud_rig.h"

namespace pw {
namespace {

constexpr int kW = 1280, kH = 720;

struct Region {
    int bright = 0;         // near-white pixels: the HUD's text colour
    float meanBlue = 0;     // of the rest: what shows behind the text
};

Region Measure(const std::vector<uint8_t>& px, int w, const PixelBox& box) {
    Region r;
    int rest = 0;
    float blue = 0;
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x) {
            const uint8_t* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
            if (IsBright(p)) {
                ++r.bright;
            } else {
                ++rest;
                blue += p[2] / 255.0f;
            }
        }
    r.meanBlue = rest ? blue / float(rest) : 0;
    return r;
}

TEST(HudScreenshot, TheClockAndScoreTextsShowWhereTheInterfaceCameraPutsThemOverTheWorld) {
    OffscreenDriversScope drivers;
    HudRig r;
    r.app = MakeGameApp(kW, kH);
    std::string why;
    DesktopBackend* desktop = OpenScreenshotDesktop(*r.app, why);
    if (!desktop) GTEST_SKIP() << "no GL 3.3 core context: " << why;
    ASSERT_TRUE(r.Started());
    MainGui& g = *r.gui;
    g.SetupScorePanel();
    g.UpdateScore(1, "TIME", "");
    g.SetupGameTimer(0);
    g.StartGameTimer();
    g.UpdateScore(2, "SCORE", "120");
    r.app->RunFor(1.2);
    ASSERT_NE(g.gameTime.text_disp.Get(), nullptr);
    const std::string shownClock = g.gameTime.text_disp->text;
    EXPECT_EQ(shownClock.substr(0, 5), "00 : ") << shownClock;
    EXPECT_NE(shownClock, "00 : 00 : 00") << "the clock ran";

    const std::string file = testing::TempDir() + "/airfield_hud.png";
    ASSERT_TRUE(desktop->SaveScreenshot(file));
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
    int w = 0, h = 0;
    std::vector<uint8_t> shown = desktop->CapturePixels(w, h);
    ASSERT_EQ(w, kW);
    ASSERT_EQ(h, kH);

    GameObject* camObj = r.app->Find("Camera_gui");
    ASSERT_NE(camObj, nullptr);
    const Camera& cam = *camObj->GetComponent<Camera>();
    TextMesh* clock = g.scorePanelController.text_line_1[1].Get();
    TextMesh* score = g.scorePanelController.text_line_2[1].Get();
    TextMesh* label = g.scorePanelController.text_line_2[0].Get();
    ASSERT_TRUE(clock && score && label);
    std::vector<std::pair<TextMesh*, PixelBox>> texts;
    for (TextMesh* t : {clock, score, label}) {
        ASSERT_NE(t->GetGameObject().GetComponent<MeshRenderer>(), nullptr)
            << t->GetGameObject().name << ": a text is drawn by the renderer on its object";
        texts.push_back({t, BoxOf(cam, *t, h)});
    }

    // The same frame with the texts blank: what the texts covered.
    for (auto& [t, box] : texts) t->text = "";
    g.StopGameTimer();
    std::vector<uint8_t> blank = desktop->CapturePixels(w, h);

    for (auto& [t, box] : texts) {
        SCOPED_TRACE(t->GetGameObject().name);
        ASSERT_TRUE(box.Inside(w, h)) << "the text stands on the screen";
        Region with = Measure(shown, w, box), without = Measure(blank, w, box);
        EXPECT_GT(with.bright, 10) << "the text is drawn in its box";
        EXPECT_LE(without.bright, 2);
        // Behind it the world shows (the sky's blue), not a cleared interface background.
        EXPECT_GT(without.meanBlue, 0.3f);
    }
}

}  // namespace
}  // namespace pw

#endif  // PROPWASH_DESKTOP
