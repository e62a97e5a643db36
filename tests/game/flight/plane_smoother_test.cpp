#include <gtest/gtest.h>

#include "engine/content/content_loader.h"
#include "flight_rig.h"

namespace pw {
namespace {

TEST(PlaneSmoother, HoldsThePlanePartsRecordFromTheTemplate) {
    TestApp app;
    auto* loader = dynamic_cast<ContentLoader*>(app.GetSceneSource());
    ASSERT_NE(loader, nullptr);
    const char* text = R"({"name": "Parts", "children": [
      {"name": "Body", "components": [{"type": "PlaneController"}],
       "children": [{"name": "Prop"}, {"name": "AileronL"}, {"name": "AileronR"}]},
      {"name": "Visual", "components": [{"type": "PlaneSmoother", "fields": {"plane": {
        "planeController": "Body", "propellers": ["Body/Prop"], "ailerons": ["Body/AileronL", "Body/AileronR"],
        "breackable_parts": ["Body/Prop"], "broken_parts": [0],
        "start_rot_aileron": [[0, 0, 0, 1], [0, 0, 0, 1]], "aileronMultiplier": 1.5, "doubleRudderInverter": true}}}]}]})";
    int before = app.ErrorCount();
    GameObject* t = loader->LoadTemplateText(app, text, "Vehicles/Parts.json");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(app.ErrorCount(), before);
    auto* smoother = t->GetTransform().Find("Visual")->GetGameObject().GetComponent<PlaneSmoother>();
    ASSERT_NE(smoother, nullptr);
    const PlaneParts& parts = smoother->plane;
    EXPECT_EQ(parts.planeController.Get(), t->GetTransform().Find("Body")->GetGameObject().GetComponent<PlaneController>());
    ASSERT_EQ(parts.ailerons.size(), 2u);
    EXPECT_TRUE(parts.ailerons[1]);
    EXPECT_EQ(parts.propellers.size(), 1u);
    EXPECT_EQ(parts.breackable_parts.size(), 1u);
    EXPECT_EQ(parts.start_rot_aileron.size(), 2u);
    EXPECT_FLOAT_EQ(parts.aileronMultiplier, 1.5f);
    EXPECT_FLOAT_EQ(parts.elevator_mult, 1.0f);
    EXPECT_TRUE(parts.doubleRudderInverter);
}

}  // namespace
}  // namespace pw
