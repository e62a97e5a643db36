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
#include "game/text_on_screen.h"
#include "menu_rig.h"

namespace pw {
namespace {

constexpr int kW = 1280, kH = 720;

TEST(MenuScreenshot, TheScenarioPanelShowsItsTitleAndItsSelectButton) {
    OffscreenDriversScope drivers;
    MenuRig r;
    r.app = MakeGameApp(kW, kH);
    std::string why;
    DesktopBackend* desktop = OpenScreenshotDesktop(*r.app, why);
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
        EXPECT_GT(BrightPixels(shown, w, box), 10) << "the text is drawn in its box";
        EXPECT_LE(BrightPixels(blank, w, box), 2);
    }
}

}  // namespace
}  // namespace pw

#endif  // PROPWASH_DESKTOP
