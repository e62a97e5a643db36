// The runway-operations button of the shipped HUD on the shipped Airfield: hidden until the plane
// stands on a strip, then a tap on it through the interface camera (or the gamepad's runway
// button) moves the slow, landed plane to the strip's next take-off spot.
#include <gtest/gtest.h>

#include "game/flight/airfield_run.h"
#include "engine/input/input_system.h"
#include "game/controls/gamepad_helper.h"
#include "game/flight/airstrip_manager.h"

namespace pw {
namespace {

TEST(RunwayOpsButton, ATapOrTheGamepadsRunwayButtonMovesTheLandedPlaneToTheNextTakeOffSpot) {
    enum class How { Tap, Gamepad };
    struct Case { const char* what; How how; } cases[] = {{"tap", How::Tap}, {"gamepad", How::Gamepad}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AirfieldRun run;
        run.Start();
        auto* input = run.app->GetSystem<InputSystem>();
        ASSERT_NE(input, nullptr);
        GameObject* button = run.app->Find("Land_op_button");
        ASSERT_NE(button, nullptr) << "the HUD carries the button";
        ASSERT_TRUE(run.app->RunUntilOrFail([&] { return run.plane->landed; }, 60 * 10, "the plane standing at the start"));
        run.app->RunFrames(2);
        EXPECT_TRUE(button->ActiveInHierarchy()) << "shown for the plane standing on its strip";
        // The first press after a start goes to spot 2 of Runway09.
        GameObject* spot = run.app->Find("World/Runway09/TakeOffMid");
        ASSERT_NE(spot, nullptr);
        const Vector3 target = spot->GetTransform().Position();
        ASSERT_GT((run.plane->GetTransform().Position() - target).Magnitude(), 20.0f);
        if (c.how == How::Tap) {
            input->Tap("Land_op_button");
        } else {
            run.input->SetGamepad(GamepadHelper::GetGamepad(run.app.get(), {"Wireless Gamepad F310"}));
            input->SetGamepadButton("X", true);
        }
        run.app->RunFrames(30);  // the button's press takes 0.15 s
        Vector3 d = run.plane->GetTransform().Position() - target;
        d.y = 0;
        EXPECT_LT(d.Magnitude(), 2.0f) << "on the next take-off spot";
        if (c.how == How::Gamepad) input->SetGamepadButton("X", false);
    }
}

TEST(RunwayOpsButton, StartsHiddenAndTheStripManagerFindsItAndHidesItAgainAtTakeOff) {
    AirfieldRun run;
    auto* hud = run.app->GetResources().Load<GameObject>("Hud/Hud");
    ASSERT_NE(hud, nullptr);
    Transform* inTemplate = hud->GetTransform().Find("MainGui/Land_op_button");
    ASSERT_NE(inTemplate, nullptr);
    EXPECT_FALSE(inTemplate->GetGameObject().ActiveSelf()) << "hidden until the strip manager shows it";
    run.Start();
    GameObject* button = run.app->Find("Land_op_button");
    ASSERT_NE(button, nullptr);
    auto* strips = run.app->FindObjectOfType<AirstripManager>();
    ASSERT_NE(strips, nullptr);
    EXPECT_EQ(strips->ops_button.Get(), button) << "the strip manager found the HUD's button";
    strips->TakeOff();
    EXPECT_FALSE(button->ActiveInHierarchy());
}

}  // namespace
}  // namespace pw
