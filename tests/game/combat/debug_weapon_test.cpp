// The developer's gun on the shipped target range: switched on, each click fires one bullet at
// TargetBoard1 (at most one per fire rate), and the board's hit sink logs the amount.
#include <gtest/gtest.h>

#include <string>

#include "engine/input/input_system.h"
#include "../flight/airfield_run.h"
#include "game/combat/debug_weapon.h"

namespace pw {
namespace {

TEST(DebugWeapon, EachClickFiresOneBulletAtTheRangesBoardWithinTheFireRate) {
    AirfieldRun run;
    ASSERT_NO_FATAL_FAILURE(run.Start());
    GameObject* gun = run.app->Find("World/Targets/DebugGun");
    ASSERT_NE(gun, nullptr);
    auto* dw = gun->GetComponent<DebugWeapon>();
    ASSERT_NE(dw, nullptr);
    EXPECT_FALSE(dw->IsEnabled()) << "shipped switched off";
    auto* input = run.app->GetSystem<InputSystem>();
    auto click = [&] {
        input->SetMouseButton(0, true);
        run.app->RunFrames(1);
        input->SetMouseButton(0, false);
        run.app->RunFrames(1);
    };
    click();
    EXPECT_FALSE(dw->actual_bullet) << "switched off, a click fires nothing";
    dw->SetEnabled(true);
    click();
    Ref<GameObject> first = dw->actual_bullet;
    ASSERT_TRUE(first);
    click();   // within the fire rate: no second bullet
    EXPECT_EQ(dw->actual_bullet.Get(), first.Get());
    const std::string hit = "DebugWeaponCollider.Hit(dmg = 5)";
    ASSERT_TRUE(run.app->RunUntilOrFail([&] { return run.app->LogCount(hit) == 1; }, 60, "the board's hit line"));
    run.app->RunFrames(30);
    click();
    ASSERT_TRUE(dw->actual_bullet && dw->actual_bullet.Get() != first.Get());
    ASSERT_TRUE(run.app->RunUntilOrFail([&] { return run.app->LogCount(hit) == 2; }, 60, "the second hit line"));
}

}  // namespace
}  // namespace pw
