// The menu in the desktop window (SDL's offscreen driver, Mesa's software renderer): a screenshot
// of the scenario panel shows its title and its SELECT button's text where the panels' camera puts
// them. Regions are compared with the same frame with those texts blank, not exact pixels. Without
// a GL 3.3 core context the test skips.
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
#include "menu_rig.h"

namespace pw {
namespace {

constexpr int kW = 1280, kH = 720;

struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Inside(int w, int h) const { return x0 >= 0 && y0 >= 0 && x1 <= w && y1 <= h && x1 > x0 && y1 > y0; }
};

PixelBox BoxOf(const Camera& cam, const TextMesh& text, int h) {
    Bounds b = text.GetGameObject().GetComponent<MeshRenderer>()->GetBounds();
    Vector3 lo = cam.WorldToScreenPoint(b.min()), hi = cam.WorldToScreenPoint(b.max());
    PixelBox p;
    p.x0 = int(std::min(lo.x, hi.x)) - 1;
    p.x1 = int(std::max(lo.x, hi.x)) + 2;
    p.y0 = h - int(std::max(lo.y, hi.y)) - 2;
    p.y1 = h - int(std::min(lo.y, hi.y)) + 1;
    return p;
}

int Bright(const std::vector<uint8_t>& px, int w, const PixelBox& box) {
    int n = 0;
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x) {
            const uint8_t* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
            n += p[0] > 200 && p[1] > 200 && p[2] > 200;
        }
    return n;
}

TEST(MenuScreenshot, TheScenarioPanelShowsItsTitleAndItsSelectButton) {
    OffscreenDriversScope drivers;
    MenuRig r;
    r.app = MakeGameApp(kW, kH);
    std::string why;
    DesktopOptions options;
    options.vsync = false;
    options.realTimeFrames = false;
    DesktopBackend* desktop = OpenDesktopBackend(*r.app, why, options);
    if (!desktop) GTEST_SKIP() << "no GL 3.3 core context: " << why;
    ASSERT_TRUE(r.Open());
    r.Tap("MenuPlay", 0.5);
    ASSERT_EQ(r.Current(), "ScenarioPanel");
    TextMesh& title = *r.Scenario().title_display;
    TextMesh& select = *r.Scenario().select_button_text;
    ASSERT_EQ(title.text, "Airfield");
    ASSERT_EQ(select.text, "SELECT");

    const std::string file = testing::TempDir() + "/menu_scenario_panel.png";
    ASSERT_TRUE(desktop->SaveScreenshot(file));
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
    int w = 0, h = 0;
    std::vector<uint8_t> shown = desktop->CapturePixels(w, h);
    ASSERT_EQ(w, kW);
    ASSERT_EQ(h, kH);
    const Camera& cam = *r.app->Find("MenuCamera")->GetComponent<Camera>();
    const PixelBox titleBox = BoxOf(cam, title, h), selectBox = BoxOf(cam, select, h);
    title.text = "";
    select.text = "";
    std::vector<uint8_t> blank = desktop->CapturePixels(w, h);
    for (auto [name, box] : {std::pair{"title", titleBox}, std::pair{"SELECT", selectBox}}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(box.Inside(w, h)) << "on the screen";
        EXPECT_GT(Bright(shown, w, box), 10) << "the text is drawn in its box";
        EXPECT_LE(Bright(blank, w, box), 2);
    }
}

}  // namespace
}  // namespace pw

#endif  // PROPWASH_DESKTOP
