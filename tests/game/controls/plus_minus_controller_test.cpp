/*
 * Checks the stepper on its own: how a press moves and bounds the value, how the value is turned
 * into text, and how Setup places the two sticks for the device class. Setup has to come before
 * ButtonPress, and one test makes the press without it to pin down the log line and the unchanged
 * value. The last test loads the Airfield, because the device class there comes from the scene.
 */
#include <gtest/gtest.h>

#include "engine/render/text_mesh.h"
#include "game/controls/controls.h"
#include "game/game_test_app.h"
#include "support/test_app.h"

namespace pw {
namespace {

TEST(PlusMinusController, StepsStayWithinZeroAndTheMaximum) {
    // The two bounds act differently. 0.75 + 0.5 = 1.25 is cut to 1, but 0.25 - 0.5 = -0.25 is
    // refused and the value stays 0.25. The text drops what follows the first decimal instead of
    // rounding it, so 0.75 shows as 0.7.
    struct Case { float from, dir, to; const char* shown; } cases[] = {
        {0.75f, 1, 1, "1"}, {1, 1, 1, "1"}, {0.25f, -1, 0.25f, "0.2"}, {0.5f, -1, 0, "0"}, {0.25f, 1, 0.75f, "0.7"}};
    for (auto c : cases) {
        TestApp app;
        auto& owner = app.Spawn<AnalogStick>("Owner");
        auto& p = app.Spawn<PlusMinusController>("Stepper");
        p.max_value = 1;
        p.Setup(c.from, 0.5f, &owner.GetGameObject());
        p.ButtonPress(c.dir);
        EXPECT_FLOAT_EQ(p.actual_value, c.to) << c.from << " " << c.dir;
        EXPECT_EQ(PlusMinusController::DisplayText(p.actual_value), c.shown);
    }
}

TEST(PlusMinusController, APressBeforeSetUpIsLoggedAndIgnored) {
    TestApp app;
    auto& p = app.Spawn<PlusMinusController>("Stepper");
    p.id = 3;
    p.ButtonPress(1);
    EXPECT_EQ(p.actual_value, 0);
    EXPECT_EQ(app.LogCount("PlusMinusController   id : 3 not setup !!! "), 1);
}

TEST(PlusMinusController, ItsTextShowsTheValue) {
    // A dir of 0 means no press, which checks the text that Setup alone writes. print_string keeps
    // the second decimal that the display drops.
    struct Case { float from, dir; const char* shown; const char* full; } cases[] = {
        {0.75f, 0, "0.7", "0.75"}, {0.75f, 1, "1", "1"}, {0.25f, 1, "0.7", "0.75"}, {0.5f, -1, "0", "0"}};
    for (auto c : cases) {
        SCOPED_TRACE(c.from);
        TestApp app;
        auto& owner = app.CreateObject("Owner");
        auto& p = app.Spawn<PlusMinusController>("Stepper");
        auto& text = app.CreateObject("Value").AddComponent<TextMesh>();
        p.disp_text = &text;
        p.max_value = 1;
        p.Setup(c.from, 0.5f, &owner);
        if (c.dir != 0) p.ButtonPress(c.dir);
        EXPECT_EQ(text.text, c.shown);
        EXPECT_EQ(p.print_string, c.full);
    }
}

TEST(PlusMinusController, ItStandsByTheScenesDeviceClass) {
    auto app = MakeGameApp();
    app->Prefs().SetInt("device_settings", 3);
    ASSERT_TRUE(app->LoadSceneNow("Airfield"));
    app->RunFrames(1);
    auto& l = app->CreateObject("LeftAnchor").GetTransform();
    auto& r = app->CreateObject("RightAnchor").GetTransform();
    l.SetPosition({-5, 0, 0});
    r.SetPosition({5, 0, 0});
    auto& owner = app->CreateObject("Owner");
    auto& p = app->Spawn<PlusMinusController>("Stepper");
    p.device = 0;  // authored: ignored
    p.dist_from_remote = {0.5f, 1, 1.5f, 2, 2.5f, 3, 3.5f};
    p.left_anchor = &l;
    p.right_anchor = &r;
    p.Setup(0.5f, 0.1f, &owner);
    EXPECT_EQ(p.device, 3);
    // Device 3 picks dist_from_remote[3] = 2, so the sticks stand 2 outside the anchors: -5 - 2 =
    // -7 and 5 + 2 = 7. The authored device 0 would have given 5.5.
    EXPECT_NEAR(p.left_stick_pos.x, -7, 1e-4f);
    EXPECT_NEAR(p.right_stick_pos.x, 7, 1e-4f);
}

}  // namespace
}  // namespace pw
