#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "engine/physics/primitive_colliders.h"
#include "game/flight/my_shadow.h"
#include "support/test_app.h"

namespace pw {
namespace {

TEST(MyShadow, LiesOnTheGroundUnderItsTargetTurnedAboutY) {
    TestApp app;
    GameObject& ground = app.CreateObject("Ground");
    ground.GetTransform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().size = {50, 1, 50};
    GameObject& target = app.CreateObject("Plane");
    target.GetTransform().SetPositionAndRotation({1, 3, 2}, Quaternion::Euler(0, 30, 0));
    GameObject& blob = app.CreateObject("Blob");
    blob.GetTransform().SetPosition({9, 9, 9});
    auto& shadow = target.AddComponent<MyShadow>();
    shadow.shadow = &blob.GetTransform();
    shadow.target = &target.GetTransform();
    app.RunFrames(2);
    Vector3 p = blob.GetTransform().Position();
    EXPECT_NEAR(p.x, 1, 1e-4f);
    EXPECT_NEAR(p.z, 2, 1e-4f);
    EXPECT_NEAR(p.y, 0.015f, 1e-3f);
    EXPECT_NEAR(shadow.groundHeight, 3 - 0.015f, 1e-3f);
    EXPECT_NEAR(Mathf::DeltaAngle(blob.GetTransform().EulerAngles().y, 30 - 180), 0, 0.01f);
    target.GetTransform().SetPosition({100, 3, 0});  // beyond the ground
    app.RunFrames(1);
    EXPECT_LT(Vector3::Distance(blob.GetTransform().Position(), p), 1e-4f) << "no hit: it stays";
}

}  // namespace
}  // namespace pw
