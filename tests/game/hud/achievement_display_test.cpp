/*
 * Takes the shipped achievement toast through its life once, from prefab to disappearance. The
 * test starts the HUD, hangs an instance under the interface camera's object, hands it a text
 * through Setup, then steps time and watches its height. The steps build on one another: the
 * height held while paused is compared with the one reached while rising, so their order matters.
 */
#include "game/hud/achievement_display.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/render/text_mesh.h"
#include "game/common/text_handler.h"
#include "game/hud/gui_audio_controller.h"
#include "hud_rig.h"

namespace pw {
namespace {

TEST(AchievementDisplay, TheShippedToastClicksWaitsTwoSecondsRisesStandsStillWhilePausedAndGoesOffScreen) {
    HudRig r;
    ASSERT_TRUE(r.Started());
    auto* tpl = r.app->GetResources().Load<GameObject>("Hud/AchievementDisplay");
    ASSERT_NE(tpl, nullptr);
    GameObject* hud = r.app->Find("Camera_gui");
    ASSERT_NE(hud, nullptr);
    // Where the achievement manager puts it: in the interface camera's view.
    Vector3 at = hud->GetTransform().Position() + Vector3{0, 3, 9};
    Ref<GameObject> toast = r.app->Instantiate(*tpl, at, Quaternion::Identity(), &hud->GetTransform());
    ASSERT_TRUE(toast);
    auto* display = toast->GetComponent<AchievementDisplay>();
    ASSERT_TRUE(display && display->desc_disp);
    auto* clicks = r.app->Instances().Get<Gui_Audio_Controller>().Get();
    ASSERT_NE(clicks, nullptr);

    const std::string text = "Achievement unlocked: ten landings on the grass strip without a scratch";
    display->Setup(text);
    EXPECT_TRUE(display->ready);
    EXPECT_EQ(display->desc_disp->text, TextHandler::Wrap(text, display->desc_line_length, 0));
    EXPECT_TRUE(clicks->audio_sources[0]->IsPlaying()) << "click sound 0";

    // 1.9 s stays just short of the 2 s wait; the next 0.3 s brings the total to 2.2 s, past it.
    r.app->RunFor(1.9);
    EXPECT_NEAR(toast->GetTransform().Position().y, at.y, 1e-4f) << "it waits 2 s of game time";
    r.app->RunFor(0.3);
    float risen = toast->GetTransform().Position().y;
    EXPECT_GT(risen, at.y);
    r.app->SetTimeScale(0);
    r.app->RunFor(1.0);
    EXPECT_NEAR(toast->GetTransform().Position().y, risen, 1e-4f) << "paused, it stands still";
    r.app->SetTimeScale(1);
    // The Ref turns false once the toast is destroyed; 600 bounds the run should that never
    // happen.
    ASSERT_TRUE(r.app->RunUntilOrFail([&] { return !toast; }, 600, "the toast gone off screen"));
}

}  // namespace
}  // namespace pw
