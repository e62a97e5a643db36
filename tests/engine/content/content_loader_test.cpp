#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/content/content_loader.h"
#include "support/test_app.h"

namespace pw {
namespace {

struct Holder : Behaviour {
    int count = 7;
    float speed = 1.5f;
    std::string label = "none";
    Vector3 offset;
    Ref<GameObject> target;
    Ref<Holder> peer;
    std::vector<float> steps;
    Ref<TextAsset> note;

    static void Reflect(TypeBuilder<Holder>& t) {
        PW_FIELD(t, count);
        PW_FIELD(t, speed);
        PW_FIELD(t, label);
        PW_FIELD(t, offset);
        PW_FIELD(t, target);
        PW_FIELD(t, peer);
        PW_FIELD(t, steps);
        PW_FIELD(t, note);
    }
};

struct ContentFixture : ::testing::Test {
    TestApp app;
    ContentLoader loader{ContentDir()};
    void SetUp() override { PW_TYPE(app.Types(), Holder); }
    int Errors() { return app.ErrorCount(); }
};

TEST_F(ContentFixture, BuildsObjectsComponentsAndReferences) {
    const char* scene = R"({"objects": [
      {"name": "World", "children": [{"name": "Runway", "layer": "Player", "tag": "LandingZone_plane",
                                       "position": [1, 2, 3], "rotation": [0, 90, 0]}]},
      {"name": "Plane", "components": [
         {"type": "Holder", "fields": {"count": 3, "speed": 2, "label": "hi", "offset": [1, 0, 0],
                                        "target": "World/Runway", "peer": "Other", "steps": [1, 2.5]}}]},
      {"name": "Other", "active": false, "components": [{"type": "Holder", "enabled": false}]}
    ]})";
    ASSERT_TRUE(loader.LoadSceneText(app, scene, "inline.json"));
    EXPECT_EQ(Errors(), 0);
    GameObject* plane = app.Find("Plane");
    ASSERT_TRUE(plane);
    auto* h = plane->GetComponent<Holder>();
    ASSERT_TRUE(h);
    EXPECT_EQ(h->count, 3);
    EXPECT_FLOAT_EQ(h->speed, 2.0f);
    EXPECT_EQ(h->label, "hi");
    EXPECT_EQ(h->steps, (std::vector<float>{1, 2.5f}));
    ASSERT_TRUE(h->target);
    EXPECT_EQ(h->target->name, "Runway");
    EXPECT_EQ(h->target->Layer(), app.Layers().NameToLayer("Player"));
    EXPECT_EQ(h->target->tag, "LandingZone_plane");
    EXPECT_NEAR(h->target->GetTransform().Forward().x, 1.0f, 1e-5f);
    ASSERT_TRUE(h->peer);  // an inactive object can be referenced
    EXPECT_FALSE(h->peer->Enabled());
    EXPECT_EQ(app.Find("Other"), nullptr);  // look-up finds active objects only
}

// Each malformed input gives exactly one error line naming the file, and the load goes on.
TEST_F(ContentFixture, MalformedInputsGiveOneErrorEachAndNoCrash) {
    struct Case {
        const char* what;
        const char* json;
        const char* mentions;
    } cases[] = {
        {"bad JSON", R"({"objects": [ {"name": "A", )", "bad JSON"},
        {"unknown type", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})", "unknown component type 'Nope'"},
        {"unknown field", R"({"objects": [{"name": "A", "components": [{"type": "Holder", "fields": {"cuont": 1}}]}]})", "Holder.cuont"},
        {"wrong value type", R"({"objects": [{"name": "A", "components": [{"type": "Holder", "fields": {"count": "three"}}]}]})", "expected an integer"},
        {"wrong vector", R"({"objects": [{"name": "A", "components": [{"type": "Holder", "fields": {"offset": [1, 2]}}]}]})", "Holder.offset"},
        {"dangling reference", R"({"objects": [{"name": "A", "components": [{"type": "Holder", "fields": {"target": "No/Such"}}]}]})", "no object at path 'No/Such'"},
        {"reference of the wrong type", R"({"objects": [{"name": "B"}, {"name": "A", "components": [{"type": "Holder", "fields": {"peer": "B"}}]}]})", "no Holder on 'B'"},
        {"missing resource", R"({"objects": [{"name": "A", "components": [{"type": "Holder", "fields": {"note": {"resource": "Nope/none"}}}]}]})", "no resource"},
        {"unknown layer", R"({"objects": [{"name": "A", "layer": "Nowhere"}]})", "unknown layer"},
        {"unknown key", R"({"objects": [{"name": "A", "positon": [0, 0, 0]}]})", "'A' field 'positon'"},
        {"not an object", R"({"objects": [3]})", "must be a JSON object"},
        {"missing template", R"({"objects": [{"template": "Vehicles/NoSuchThing"}]})", "no template"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        app.GetLog().ClearLines();
        loader.LoadSceneText(app, c.json, "case.json");
        int errors = Errors();
        EXPECT_EQ(errors, 1);
        bool named = false;
        for (auto& l : app.GetLog().Lines())
            if (l.level == LogLevel::Error) {
                named = l.text.find("case.json") != std::string::npos && l.text.find(c.mentions) != std::string::npos;
                if (!named) ADD_FAILURE() << "error line: " << l.text;
            }
        EXPECT_TRUE(named);
    }
    // The defaults stand where a field was bad.
    app.GetLog().ClearLines();
    loader.LoadSceneText(app, R"({"objects": [{"name": "D", "components": [{"type": "Holder", "fields": {"count": "x", "speed": 4}}]}]})", "d.json");
    auto* h = app.Find("D")->GetComponent<Holder>();
    EXPECT_EQ(h->count, 7);
    EXPECT_FLOAT_EQ(h->speed, 4.0f);
}

TEST_F(ContentFixture, MissingSceneFailsTheLoadAndKeepsTheCurrentScene) {
    app.CreateObject("Survivor");
    EXPECT_FALSE(app.LoadScene("NoSuchScene"));
    EXPECT_EQ(app.LogCount("NoSuchScene"), 1);
    app.RunFrames(2);
    EXPECT_TRUE(app.Find("Survivor"));
    EXPECT_FALSE(app.LoadScene("../../etc/passwd"));
}

TEST_F(ContentFixture, TemplatesLoadByPathAndInstancesTakeOverrides) {
    std::string dir = TempDir();
    namespace fs = std::filesystem;
    fs::create_directories(dir + "/Resources/Vehicles");
    fs::create_directories(dir + "/Scenes");
    std::ofstream(dir + "/Resources/Vehicles/Kite.json") << R"({"name": "Kite", "children": [
        {"name": "Tail", "components": [{"type": "Holder", "fields": {"count": 1, "target": ""}}]}]})";
    fs::create_directories(dir + "/Resources/Notes");
    std::ofstream(dir + "/Resources/Notes/readme.txt") << "hello";
    std::ofstream(dir + "/Scenes/Field.json") << R"({"objects": [
        {"template": "Vehicles/Kite", "name": "Kite1", "position": [0, 5, 0],
         "overrides": [{"path": "Tail", "type": "Holder", "fields": {"count": 9, "note": {"resource": "Notes/readme"}}}]},
        {"template": "Vehicles/Kite"}]})";
    AppOptions o = TestAppOptions();
    o.contentDir = dir;
    TestApp a(o);
    PW_TYPE(a.Types(), Holder);
    ASSERT_TRUE(a.LoadSceneNow("Field"));
    EXPECT_EQ(a.ErrorCount(), 0);
    GameObject* k1 = a.Find("Kite1/Tail");
    GameObject* k2 = a.Find("Kite/Tail");
    ASSERT_TRUE(k1 && k2);
    auto* h1 = k1->GetComponent<Holder>();
    auto* h2 = k2->GetComponent<Holder>();
    EXPECT_EQ(h1->count, 9);
    EXPECT_EQ(h2->count, 1);
    ASSERT_TRUE(h1->note);
    EXPECT_EQ(h1->note->text, "hello");
    // The template's self reference points at each copy's own root, not at the template.
    ASSERT_TRUE(h1->target && h2->target);
    EXPECT_EQ(h1->target->name, "Kite1");
    EXPECT_EQ(h2->target->name, "Kite");
    EXPECT_FALSE(h1->target->IsTemplate());
    EXPECT_NEAR(a.Find("Kite1")->GetTransform().Position().y, 5.0f, 1e-6f);
}

}  // namespace
}  // namespace pw
