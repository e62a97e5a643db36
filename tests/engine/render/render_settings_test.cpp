/*
 * Checks the screen and quality settings held by the RenderSystem, the registration of component
 * types, and the path by which content JSON reaches component fields. Bad input is expected to
 * leave the previous value in place, and where a message is due, the app's captured log is
 * counted. The reflection test goes from type name to field to address to parser, the same chain
 * for every field. A last test covers the world bounds of a line.
 */
#include "engine/render/render_settings.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/engine/render/render_test_util.h"

namespace pw {
namespace {

using namespace render_testing;

TEST(RenderSettings, TheScreenStartsAtFullHdAndRefusesNonSizes) {
    RenderApp app;
    Screen& s = app.Render().GetScreen();
    EXPECT_EQ(s.width, 1920);
    EXPECT_EQ(s.height, 1080);
    EXPECT_EQ(s.dpi, 401.0f);
    // A zero width makes the call a no-op apart from one logged message; the earlier width stays.
    s.SetResolution(0, 600, false);
    EXPECT_EQ(s.width, 1920);
    EXPECT_EQ(app.LogCount("is not a screen size"), 1);
    s.SetResolution(1280, 720, false);
    EXPECT_EQ(s.width, 1280);
    EXPECT_FALSE(s.fullscreen);
}

TEST(RenderSettings, QualityLevelsByIndexAndNameSetTheirKnobs) {
    RenderApp app;
    QualitySettings& q = app.Render().Quality();
    EXPECT_EQ(q.Names(), (std::vector<std::string>{"Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic"}));
    EXPECT_EQ(q.CurrentName(), "Good");
    // Shadow distances are compared relative to the "Good" level, so the presets can be retuned as
    // long as their order holds.
    float goodShadows = q.shadowDistance;
    q.SetQualityLevel(0);
    EXPECT_EQ(q.GetQualityLevel(), 0);
    EXPECT_EQ(q.CurrentName(), "Fastest");
    EXPECT_LT(q.shadowDistance, goodShadows);
    EXPECT_EQ(q.pixelLightCount, 0);
    EXPECT_TRUE(q.SetQualityLevel("Fantastic"));
    EXPECT_EQ(q.GetQualityLevel(), 5);
    EXPECT_GT(q.shadowDistance, goodShadows);
    // Stepping up from the top level stays at index 5 and does not wrap to 0; stepping down then
    // gives index 4, "Beautiful".
    q.IncreaseLevel();
    EXPECT_EQ(q.GetQualityLevel(), 5);
    q.DecreaseLevel();
    EXPECT_EQ(q.CurrentName(), "Beautiful");
    // The knobs stay settable one by one.
    q.shadowDistance = 12;
    EXPECT_EQ(q.shadowDistance, 12);

    // Valid indices are 0 to 5, so 6 is the first one past the end. Each bad index logs one
    // message and keeps the current level, which is why the count below is 3.
    struct Bad { int index; } bad[] = {{-1}, {6}, {100}};
    for (auto b : bad) {
        SCOPED_TRACE(b.index);
        q.SetQualityLevel(b.index);
        EXPECT_EQ(q.CurrentName(), "Beautiful");
    }
    EXPECT_EQ(app.LogCount("there is no level"), 3);
    // An unknown name is reported through the return value, and the level again stays as it was.
    EXPECT_FALSE(q.SetQualityLevel("Ultra"));
    EXPECT_EQ(q.CurrentName(), "Beautiful");
}

TEST(RenderSettings, RegisterIsIdempotentAndRegistersTheTypeNames) {
    RenderApp app;
    RenderSystem* first = app.GetSystem<RenderSystem>();
    // The app already has its render system, so a second registration must keep the same instance;
    // replacing it would leave earlier pointers dangling.
    RegisterRender(app);
    EXPECT_EQ(app.GetSystem<RenderSystem>(), first);
    for (const char* name : {"Camera", "MeshRenderer", "MeshFilter", "SkinnedMeshRenderer", "LineRenderer", "TrailRenderer",
                             "Projector", "Light", "TextMesh", "UIText", "ParticleSystem"}) {
        SCOPED_TRACE(name);
        const TypeInfo* t = app.Types().Find(name);
        ASSERT_NE(t, nullptr);
        // A type can be found by name yet still be impossible to create by name, so the factory is
        // checked separately.
        EXPECT_TRUE(t->factory);
    }
}

TEST(RenderSettings, ContentFieldsOfTheComponentsLoadThroughReflection) {
    RenderApp app;
    FieldContext ctx;
    // Sets one field from JSON the way content does. self turns the Component pointer into the
    // pointer the type's fields are addressed from, and address then finds the field within it. An
    // empty result means success; otherwise it is "no field" or the parser's error.
    auto set = [&](const char* type, Component& c, const char* field, const char* json) {
        const TypeInfo* t = app.Types().Find(type);
        const FieldInfo* f = t ? t->FindField(field) : nullptr;
        if (!f) return std::string("no field");
        std::string error;
        f->ops->FromJson(f->address(t->self(&c)), Json::parse(json), ctx, error);
        return error;
    };
    auto& ps = app.CreateObject("fx").AddComponent<ParticleSystem>();
    EXPECT_EQ(set("ParticleSystem", ps, "rateOverTime", "25"), "");
    EXPECT_EQ(ps.rateOverTime.constant, 25);
    EXPECT_EQ(set("ParticleSystem", ps, "bursts", R"([{"time": 0.5, "count": 4}])"), "");
    ASSERT_EQ(ps.bursts.size(), 1u);
    EXPECT_EQ(ps.bursts[0].count, 4);
    EXPECT_EQ(set("ParticleSystem", ps, "velocityOverLifetime", R"({"enabled": true, "y": 2})"), "");
    EXPECT_TRUE(ps.velocityOverLifetime.enabled);
    auto& cam = app.CreateObject("cam").AddComponent<Camera>();
    EXPECT_EQ(set("Camera", cam, "rect", "[0, 0.5, 1, 0.5]"), "");
    EXPECT_EQ(cam.rect, (Rect{0, 0.5f, 1, 0.5f}));
    auto& line = app.CreateObject("line").AddComponent<LineRenderer>();
    EXPECT_EQ(set("LineRenderer", line, "positions", "[[0, 0, 0], [1, 2, 3]]"), "");
    EXPECT_EQ(line.PositionCount(), 2);
    // The lookup by the derived type's name must also find fields declared in its base.
    EXPECT_EQ(set("LineRenderer", line, "castShadows", "false"), "");  // a Renderer field
    EXPECT_FALSE(line.castShadows);
}

TEST(LineRenderer, BoundsHoldEveryPointGrownByTheWidth) {
    RenderApp app;
    auto& line = app.CreateObject("wire").AddComponent<LineRenderer>();
    Bounds b;
    // With no points there is no box to give, so the call returns false.
    EXPECT_FALSE(line.ComputeWorldBounds(b));
    line.SetPositions({{0, 0, 0}, {10, 0, 0}, {10, 5, 0}});
    // The box grows by 0.5 on every side, z included, which is half the larger width: x runs from
    // -0.5 to 10.5.
    line.SetWidth(0.5f, 1.0f);
    ASSERT_TRUE(line.ComputeWorldBounds(b));
    ExpectNear3(b.min(), {-0.5f, -0.5f, -0.5f}, 1e-5f);
    ExpectNear3(b.max(), {10.5f, 5.5f, 0.5f}, 1e-5f);
    // The points now count as local, so the object's position shifts them: lowest y is 100 + 0 -
    // 0.5 = 99.5.
    line.useWorldSpace = false;
    line.GetTransform().SetPosition({0, 100, 0});
    ASSERT_TRUE(line.ComputeWorldBounds(b));
    EXPECT_NEAR(b.min().y, 99.5f, 1e-4f);
    // An index past the end is logged and adds no point.
    line.SetPosition(7, {});
    EXPECT_EQ(app.LogCount("index 7 is outside the 3 points"), 1);
}

}  // namespace
}  // namespace pw
