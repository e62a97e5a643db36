/*
 * Checks the way from a screen point to a scene object and back: rays through a pixel, picking
 * that respects the camera's layers, pointer events sent to the object hit, and an object's own
 * screen point used by a scripted tap. The fixture builds the same camera and boxes for each test
 * and runs two frames. Tests that change layers or input then run more frames before looking at
 * the result.
 */
#include <gtest/gtest.h>

#include "engine/input/input_system.h"
#include "engine/physics/physics.h"
#include "engine/picking.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "support/test_app.h"

namespace pw {
namespace {

// Counts events instead of setting a flag, so a press delivered twice shows up as 2.
struct PointerProbe : Behaviour {
    int downs = 0, ups = 0;
    void OnPointerDown() override { ++downs; }
    void OnPointerUp() override { ++ups; }
};

// A camera at the origin looking along +z, two boxes straight ahead and one off to the side.
struct PickingScene : ::testing::Test {
    TestApp app;
    Camera* cam = nullptr;
    GameObject* nearBox = nullptr;
    GameObject* farBox = nullptr;
    Vector2 centre;

    void SetUp() override {
        cam = &app.Spawn<Camera>("Cam");
        nearBox = Box("Near", {0, 0, 5});
        farBox = Box("Far", {0, 0, 12});
        Box("Aside", {30, 0, 5});
        auto& screen = app.GetSystem<RenderSystem>()->GetScreen();
        // The middle of the screen lies on the camera's axis, so a ray through it meets Near and
        // then Far, while Aside is 30 units off to the side.
        centre = {screen.width / 2.0f, screen.height / 2.0f};
        app.RunFrames(2);
    }
    GameObject* Box(const char* name, Vector3 at) {
        GameObject& g = app.CreateObject(name);
        g.GetTransform().SetPosition(at);
        g.AddComponent<BoxCollider>();
        g.AddComponent<PointerProbe>();
        return &g;
    }
};

TEST_F(PickingScene, ScreenRaysGiveTheFirstHitAndAllHitsInOrder) {
    RaycastHit hit;
    ASSERT_TRUE(ScreenRaycast(app, *cam, centre, hit));
    EXPECT_EQ(&hit.collider->GetGameObject(), nearBox);
    EXPECT_NEAR(hit.distance, 4.5f, 0.6f);  // the near face, past the near plane
    auto all = ScreenRaycastAll(app, *cam, centre);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(&all[0].collider->GetGameObject(), nearBox);
    EXPECT_EQ(&all[1].collider->GetGameObject(), farBox);
    EXPECT_FALSE(ScreenRaycast(app, *cam, centre, hit, 3.0f));  // out of reach
    EXPECT_FALSE(ScreenRaycast(app, *cam, {10, 10}, hit));      // nothing in the corner
}

TEST_F(PickingScene, TheCullingMaskHidesObjectsFromPicking) {
    nearBox->SetLayer(9);
    // Both boxes move to the hidden layer; with Far left visible, the pick would go through to it
    // instead of finding nothing.
    farBox->SetLayer(9);
    cam->cullingMask = LayerMask::All();
    // Clears bit 9 alone, so the other layers stay visible.
    cam->cullingMask.value &= ~(1u << 9);
    app.RunFrames(1);
    EXPECT_EQ(PickObjectAt(app, centre), nullptr);
    EXPECT_FALSE(ScreenPointOf(app, *nearBox).has_value());
}

TEST_F(PickingScene, PointerPressAndReleaseReachTheObjectUnderThePointer) {
    auto* input = app.GetSystem<InputSystem>();
    input->SetMousePosition(centre);
    // The pointer gets a frame at its new place before the button goes down.
    app.RunFrames(1);
    input->SetMouseButton(0, true);
    // The button is held over two frames, yet the object must get one press, not one per frame.
    app.RunFrames(2);
    input->SetMouseButton(0, false);
    app.RunFrames(2);
    EXPECT_EQ(nearBox->GetComponent<PointerProbe>()->downs, 1);
    EXPECT_EQ(nearBox->GetComponent<PointerProbe>()->ups, 1);
    EXPECT_EQ(farBox->GetComponent<PointerProbe>()->downs, 0);
}

TEST_F(PickingScene, AScriptedTapFindsItsObjectOnTheScreen) {
    auto point = ScreenPointOf(app, *nearBox);
    ASSERT_TRUE(point.has_value());
    EXPECT_NEAR(point->x, centre.x, 1.0f);
    EXPECT_FALSE(ScreenPointOf(app, *app.Find("Aside")).has_value());  // outside the view
    auto* input = app.GetSystem<InputSystem>();
    std::vector<std::string> errors;
    input->PlayScript(InputScript::Parse("0.1 tap Near\n", errors));
    ASSERT_TRUE(errors.empty());
    // Half a second leaves room for both the press and the release of the tap.
    app.RunFor(0.5);
    EXPECT_EQ(nearBox->GetComponent<PointerProbe>()->downs, 1);
    EXPECT_EQ(nearBox->GetComponent<PointerProbe>()->ups, 1);
    EXPECT_EQ(app.ErrorCount(), 0);
}

}  // namespace
}  // namespace pw
