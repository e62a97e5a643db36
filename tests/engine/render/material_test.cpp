/*
 * Tests the copy-on-write rule that ties materials to renderers, then the property store of a
 * Material and its loading from JSON. Renderers may share one Material; asking a renderer for a
 * material to write to gives it an instance of its own, which then takes the place of the shared
 * one in that renderer. Instances are held by the App's resources and so outlive the renderer that
 * caused them. The JSON tests check both the resulting material and the App's log, since bad input
 * is reported there while a usable material is still returned.
 */
#include "engine/render/material.h"

#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "tests/engine/render/render_test_util.h"

namespace pw {
namespace {

using namespace render_testing;

// Adopt takes over ownership, so the returned reference is good for as long as the App's resources
// hold the material. The cast goes back to the type that was just passed in.
Material& SharedMaterial(App& app, const std::string& name, Color c) {
    auto m = std::make_unique<Material>("Diffuse");
    m->name = name;
    m->color = c;
    return *static_cast<Material*>(app.GetResources().Adopt(std::move(m)));
}

TEST(Material, WritingThroughOneRendererLeavesTheSharedMaterialAndOtherRenderersAlone) {
    RenderApp app;
    Material& shared = SharedMaterial(app, "Paint", Color::Red());
    // Set before the first write so that the copy can be seen to carry named properties along with
    // the plain members.
    shared.SetFloat("_Glossiness", 0.25f);
    MeshRenderer& a = MakeCube(app, "a", {});
    MeshRenderer& b = MakeCube(app, "b", {});
    a.SetSharedMaterial(&shared);
    b.SetSharedMaterial(&shared);

    Material* mine = a.GetMaterialForWrite();
    ASSERT_NE(mine, nullptr);
    EXPECT_NE(mine, &shared);
    EXPECT_EQ(mine->name, "Paint (Instance)");
    EXPECT_EQ(mine->color, Color::Red());            // a copy of every property
    EXPECT_EQ(mine->GetFloat("_Glossiness"), 0.25f);
    mine->color = Color::Blue();
    mine->SetColor("_EmissionColor", Color::Green());

    EXPECT_EQ(shared.color, Color::Red());
    // HasProperty is asked because GetColor returns black for a name that was never set, which
    // would hide the difference between absent and black.
    EXPECT_FALSE(shared.HasProperty("_EmissionColor"));
    EXPECT_EQ(b.SharedMaterial(), &shared);
    EXPECT_EQ(a.SharedMaterial(), mine);
    EXPECT_EQ(a.GetMaterialForWrite(), mine);  // copied once only
    EXPECT_EQ(a.GetMaterialForWrite()->color, Color::Blue());

    // A new shared material replaces the instance; the next write copies that one.
    Material& other = SharedMaterial(app, "Chrome", Color::White());
    a.SetSharedMaterial(&other);
    Material* second = a.GetMaterialForWrite();
    EXPECT_NE(second, &other);
    EXPECT_EQ(second->name, "Chrome (Instance)");
}

TEST(Material, ACloneOfAnObjectWritesToItsOwnCopy) {
    RenderApp app;
    Material& shared = SharedMaterial(app, "Paint", Color::Red());
    MeshRenderer& a = MakeCube(app, "a", {});
    a.SetSharedMaterial(&shared);
    a.GetMaterialForWrite()->color = Color::Blue();
    GameObject* copy = app.Instantiate(a.GetGameObject());
    ASSERT_NE(copy, nullptr);
    auto* r = copy->GetComponent<MeshRenderer>();
    EXPECT_EQ(r->SharedMaterial(), a.SharedMaterial());  // fields are copied as they are
    // The clone starts out pointing at the instance made for the first renderer. Being an instance
    // is not enough to be written in place: it belongs to another renderer, so this write makes a
    // further copy and the blue of the original stays.
    r->GetMaterialForWrite()->color = Color::Green();
    EXPECT_EQ(a.SharedMaterial()->color, Color::Blue());
    EXPECT_EQ(r->SharedMaterial()->color, Color::Green());
    app.DestroyImmediate(&a.GetGameObject());
    EXPECT_TRUE(r->SharedMaterial() != nullptr);  // instances live in the App's resources
}

TEST(Material, ARendererWithoutMaterialGetsADefaultOneOnWrite) {
    RenderApp app;
    MeshRenderer& a = MakeCube(app, "a", {});
    EXPECT_EQ(a.SharedMaterial(), nullptr);
    Material* m = a.GetMaterialForWrite();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(a.SharedMaterial(), m);
    EXPECT_EQ(m->color, Color::White());
}

TEST(Material, NamedPropertiesAndTheMainOnes) {
    Material m;
    // "_Color" and "_MainTex" are names for the plain members, so setting them by name changes
    // color, mainTexture and the main offset. Other names are stored as separate entries.
    m.SetColor("_Color", Color::Cyan());
    EXPECT_EQ(m.color, Color::Cyan());
    m.SetColor("_RimColor", Color::Magenta());
    EXPECT_EQ(m.GetColor("_RimColor"), Color::Magenta());
    EXPECT_EQ(m.GetColor("_Unset"), Color::Black());
    EXPECT_EQ(m.GetFloat("_Unset"), 0.0f);
    m.SetTextureOffset("_MainTex", {0.5f, 0.25f});
    EXPECT_EQ(m.mainTextureOffset, (Vector2{0.5f, 0.25f}));
    m.SetTextureScale("_DetailTex", {4, 4});
    EXPECT_EQ(m.GetTextureScale("_DetailTex"), (Vector2{4, 4}));
    // The main texture still has the default scale: neither its own offset set above nor the scale
    // of "_DetailTex" touches it.
    EXPECT_EQ(m.GetTextureScale("_MainTex"), (Vector2{1, 1}));
    Texture2D tex(2, 2);
    m.SetTexture("_MainTex", &tex);
    EXPECT_EQ(m.mainTexture.Get(), &tex);
    EXPECT_EQ(m.GetTexture("_BumpMap"), nullptr);
}

TEST(Material, JsonGivesEveryPropertyAndReportsBadKeysOnce) {
    RenderApp app;
    auto m = MaterialFromJson(app, R"({"shader": "Unlit", "color": [0.5, 0.25, 1, 1], "renderQueue": 3000,
        "mainTextureScale": [2, 3], "colors": {"_EmissionColor": [1, 0, 0, 1]}, "floats": {"_Cutoff": 0.3},
        "shine": 7, "renderQueueX": 1})",
                              "test.material.json");
    EXPECT_EQ(m->shader, "Unlit");
    EXPECT_EQ(m->color, (Color{0.5f, 0.25f, 1, 1}));
    EXPECT_EQ(m->renderQueue, 3000);
    EXPECT_EQ(m->mainTextureScale, (Vector2{2, 3}));
    EXPECT_EQ(m->GetColor("_EmissionColor"), Color::Red());
    EXPECT_FLOAT_EQ(m->GetFloat("_Cutoff"), 0.3f);
    // An unknown key is logged and skipped, and the valid keys around it still take effect.
    EXPECT_EQ(app.LogCount("\"shine\": unknown key"), 1);
    EXPECT_EQ(app.LogCount("\"renderQueueX\": unknown key"), 1);

    // Each input has one fault. The number 1e999 is well formed but too large for a double, so it
    // fails in parsing just like the truncated object, while 1.5 parses and is refused later
    // instead of being rounded.
    struct Bad { const char* json; const char* message; } bad[] = {
        {"[1, 2]", "not a JSON object"},
        {"{\"renderQueue\": 1e999}", "bad JSON"},
        {"{\"shader\": \"Unlit\"", "bad JSON"},
        {"{\"shader\": 4}", "\"shader\": expected a string"},
        {"{\"color\": \"red\"}", "\"color\""},
        {"{\"renderQueue\": 1.5}", "\"renderQueue\": expected an integer"},
        {"{\"mainTexture\": \"Textures/none\"}", "no texture at \"Textures/none\""},
    };
    for (auto& c : bad) {
        SCOPED_TRACE(c.json);
        // Lines from the case before would spoil the counts below.
        app.GetLog().ClearLines();
        auto d = MaterialFromJson(app, c.json, "bad.material.json");
        // Bad input still yields a material, with the default white and queue 2000, so callers get
        // an object they can use.
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->color, Color::White());
        EXPECT_EQ(d->renderQueue, 2000);
        EXPECT_EQ(app.LogCount(c.message), 1);
        // Together with the count above this shows that there is a single report and that it names
        // the file.
        EXPECT_EQ(app.LogCount("bad.material.json"), 1);
    }
}

}  // namespace
}  // namespace pw
