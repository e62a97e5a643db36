/*
 * Loads the Cub vehicle template through the app's own content loader and checks, before a single
 * frame has run, that its Body and Visual objects exist and that the plane's references to wheels,
 * smoother and tail collider were resolved.
 */
#include <gtest/gtest.h>

#include "engine/content/content_loader.h"
#include "flight_rig.h"

namespace pw {
namespace {

TEST(PlaneContent, TheTrainerTemplateLoadsWithItsBodiesWheelsAndSteppers) {
    TestApp app;
    auto* loader = dynamic_cast<ContentLoader*>(app.GetSceneSource());
    ASSERT_NE(loader, nullptr);
    std::string text;
    ASSERT_TRUE(ReadTextFile(ContentDir() + "/Resources/Vehicles/Cub.json", text));
    // Taken before the load, so only errors raised by the load itself fail the comparison below.
    int before = app.ErrorCount();
    GameObject* t = loader->LoadTemplateText(app, text, "Vehicles/Cub.json");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(app.ErrorCount(), before);
    Transform* body = t->GetTransform().Find("Body");
    ASSERT_NE(body, nullptr);
    auto* plane = body->GetGameObject().GetComponent<PlaneController>();
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(plane->wheels.size(), 3u);
    EXPECT_TRUE(plane->wheels[0]);
    EXPECT_TRUE(plane->smoothedPlane);
    EXPECT_TRUE(plane->tail_coll);
    EXPECT_EQ(plane->plusMinusInfos.size(), 1u);
    EXPECT_NE(body->GetGameObject().GetComponent<Rigidbody>(), nullptr);
    EXPECT_NE(t->GetTransform().Find("Visual")->GetGameObject().GetComponent<PlaneSmoother>(), nullptr);
}

}  // namespace
}  // namespace pw
