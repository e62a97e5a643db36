/*
 * Checks how distance tests are spread over frames and how renderers are switched by their
 * distance from the main camera. The first test puts 25 renderers just on either side of the
 * limit, then follows the index, a full pass and a later move. The second covers a component with
 * nothing to check.
 */
#include "game/world/auto_lod.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "support/test_app.h"

namespace pw {
namespace {

TEST(AutoLOD, ChecksATenthOfItsRenderersPerFrameAndShowsThoseWithinTwoKilometres) {
    TestApp app;
    GameObject& cam = app.CreateObject("Main Camera");
    cam.tag = "MainCamera";
    cam.AddComponent<Camera>();
    GameObject& group = app.CreateObject("Group");
    // Inactive until the children exist, so the component wakes with all 25 in place.
    group.SetActive(false);
    std::vector<MeshRenderer*> rs;
    for (int i = 0; i < 25; ++i) {
        GameObject& g = app.CreateObject("R" + std::to_string(i), &group.GetTransform());
        g.GetTransform().SetPosition(Vector3(i == 24 ? 1999.0f : 2001.0f, 0, 0));
        rs.push_back(&g.AddComponent<MeshRenderer>());
        if (i == 7) g.SetActive(false);  // hidden ones are switched too
    }
    auto& lod = group.AddComponent<AutoLOD>();
    group.SetActive(true);
    ASSERT_EQ(lod.renderers.size(), 25u);
    ASSERT_EQ(lod.mainCamTfm.Get(), &cam);
    app.RunFrames(1);
    EXPECT_EQ(lod.index, 3) << "ceil(25 / 10) per frame";
    int off = 0;
    for (auto* r : rs) off += !r->Enabled();
    EXPECT_EQ(off, 3);
    app.RunFrames(9);  // 30 checks: a full pass
    for (int i = 0; i < 25; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rs[size_t(i)]->Enabled(), i == 24) << "on exactly within 2000 m";
    }
    rs[3]->GetTransform().SetPosition(Vector3(0, 0, 1500));
    // Ten frames of 3 checks cover more than 25 renderers, so number 3 is met again wherever the
    // index stands.
    app.RunFrames(10);
    EXPECT_TRUE(rs[3]->Enabled());
}

TEST(AutoLOD, WithoutRenderersOrCameraItDoesNothing) {
    TestApp app;
    auto& lod = app.Spawn<AutoLOD>("Empty");
    app.RunFrames(3);
    EXPECT_TRUE(lod.renderers.empty());
    EXPECT_EQ(lod.index, 0);
}

}  // namespace
}  // namespace pw
