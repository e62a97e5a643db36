// The remover of leftover menu animation drivers: the driver made by a menu tween survives the
// scene load into the game scene, where ClearEzAnimator switches it off or destroys it.
#include <gtest/gtest.h>

#include "engine/ui/ui_tween_player.h"
#include "game/game_test_app.h"
#include "game/shell/clear_ez_animator.h"

namespace pw {
namespace {

TEST(ClearEzAnimator, SwitchesOffOrDestroysTheMenuKitsDriversLeftFromTheMenu) {
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy);
        auto app = MakeGameApp();
        ASSERT_TRUE(app->LoadSceneNow("MainMenu"));
        app->RunFor(0.5);  // the intro tweens make the driver
        ASSERT_TRUE(app->LoadSceneNow("Boot"));
        app->RunFrames(1);
        GameObject* driver = app->Find("UIAnimDriver");
        ASSERT_NE(driver, nullptr) << "kept across the scene load";
        auto& clear = app->Spawn<ClearEzAnimator>("ClearEzAnimator");
        clear.destroy = destroy;
        app->RunFrames(2);
        ASSERT_EQ(clear.items_found.size(), 1u);
        if (destroy) EXPECT_FALSE(clear.items_found[0]);
        else {
            ASSERT_TRUE(clear.items_found[0]);
            EXPECT_FALSE(clear.items_found[0]->ActiveSelf());
        }
    }
}

}  // namespace
}  // namespace pw
