/*
 * Checks how a screen size becomes a profile number and what is applied when the profile table is
 * too short for it. The first test calls the static mapping with sizes and with raw aspects. The
 * second sets up a loader object at 1920x1080, where the mapping gives 6, and follows the fallback
 * through the return value, preferences, message receivers, quality level and log.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/render/render.h"
#include "game/game_test_app.h"
#include "game/shell/aa_setup.h"
#include "game/shell/neutral_scene0.h"
#include "game/shell/resolution_controller.h"

namespace pw {
namespace {

TEST(ResolutionController, ProfileFromAspectWithTheBandEdgesKept) {
    struct Case { int w, h, expected; } cases[] = {
        {2048, 1536, 3},  // 4:3
        {1920, 1080, 6},  // 16:9
        {960, 640, 6},    // exactly 1.5
        {1280, 800, 0},   // exactly 1.6 falls to 0
        {1920, 1200, 0},  // exactly 1.6
        {1024, 600, 6},   // about 1.71
        {1400, 1000, 0},  // exactly 1.4 falls to 0
        {1300, 1000, 0},  // exactly 1.3
        {1450, 1000, 0},  // between 1.4 and 1.5
        {1000, 1000, 0},
        {1610, 1000, 6},
    };
    for (auto c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_EQ(ResolutionController::ProfileIndexFor(c.w, c.h), c.expected);
    }
    EXPECT_EQ(ResolutionController::ProfileIndexForAspect(1.4f), 0);
    EXPECT_EQ(ResolutionController::ProfileIndexForAspect(1.6f), 0);
    // One float step past an edge shows which side owns it: 1.6 gives 0 and the next float up
    // gives 6, while 1.4 gives 0 and the next float down gives 3.
    EXPECT_EQ(ResolutionController::ProfileIndexForAspect(std::nextafter(1.6f, 2.0f)), 6);
    EXPECT_EQ(ResolutionController::ProfileIndexForAspect(std::nextafter(1.4f, 0.0f)), 3);
    EXPECT_EQ(ResolutionController::ProfileIndexForAspect(std::nextafter(1.5f, 0.0f)), 0);
}

TEST(ResolutionController, AShortProfileTableFallsBackToProfileZero) {
    auto app = MakeGameApp(1920, 1080);
    App::Scope scope(*app);
    GameObject& go = app->CreateObject("Loader");
    auto& rc = go.AddComponent<ResolutionController>();
    auto& aa = go.AddComponent<AASetup>();
    auto& loader = go.AddComponent<NeutralScene0>();
    (void)aa;
    // Profile 0 holds 4, 9 and 1, all different, so each check below shows which field went where.
    rc.dev_info = {DeviceInfo{"only", 4, 9, 1, 30}, DeviceInfo{"second", 5, 8, 2, 30}};
    rc.dev_saveName = "dev";
    EXPECT_EQ(rc.CheckRes(), 4);
    EXPECT_EQ(rc.device, 0);
    EXPECT_EQ(app->Prefs().GetInt("dev", -1), 4);
    EXPECT_EQ(app->Prefs().GetInt("dev_real_", -1), 9);
    EXPECT_EQ(loader.device, 4);  // the "SetupResolution" receivers got profile 0
    EXPECT_EQ(app->GetSystem<RenderSystem>()->Quality().GetQualityLevel(), 1);
    EXPECT_EQ(app->LogCount("none at index 6; using profile 0"), 1);

    // Without a profile 0 to fall back on, the stored 4 must be replaced by 0.
    rc.dev_info.clear();
    EXPECT_EQ(rc.CheckRes(), 0);
    EXPECT_EQ(app->Prefs().GetInt("dev", -1), 0);
    EXPECT_EQ(app->LogCount("holds no profiles"), 1);
}

}  // namespace
}  // namespace pw
