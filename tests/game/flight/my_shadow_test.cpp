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

// The shadow keeps the angles it set while nothing turns it: a shadow hung under a pitched and
// banked target that stands still is set to the very same rotation frame after frame (its angles
// read back from the rotation would differ in the last bits and walk it about).
TEST(MyShadow, UnderAStillTiltedTargetKeepsItsRotationBitForBit) {
    for (const Vector3& tilt : {Vector3{10, 30, 5}, Vector3{-7.3f, 123.4f, 17.9f}, Vector3{3.1f, -61.7f, -28.2f}}) {
        TestApp app;
        GameObject& ground = app.CreateObject("Ground");
        ground.GetTransform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<BoxCollider>().size = {50, 1, 50};
        GameObject& target = app.CreateObject("Plane");
        target.GetTransform().SetPositionAndRotation({1, 3, 2}, Quaternion::Euler(tilt));
        GameObject& blob = app.CreateObject("Blob");
        blob.GetTransform().SetParent(&target.GetTransform(), false);
        auto& shadow = target.AddComponent<MyShadow>();
        shadow.shadow = &blob.GetTransform();
        shadow.target = &target.GetTransform();
        app.RunFrames(2);
        const Quaternion first = blob.GetTransform().LocalRotation();
        for (int frame = 0; frame < 6; ++frame) {
            app.RunFrames(1);
            const Quaternion now = blob.GetTransform().LocalRotation();
            EXPECT_TRUE(SameComponents(now, first)) << "tilt " << tilt << ", frame " << frame << ": " << now << " was " << first;
        }
    }
}

}  // namespace
}  // namespace pw
