/*
 * Feeds JSON to a ContentLoader, or puts JSON files in a temporary directory that a TestApp uses
 * as its content, then checks the objects built and the log lines written. Holder is the component
 * the JSON names, with fields of different kinds so that one load exercises many conversions.
 * Tests on inline text share the fixture's app and loader, and clear the log between cases because
 * their checks count lines. Tests on templates and on start-up write their files first, then make
 * an app on that directory, and register Holder with that app if their JSON names it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/content/content_loader.h"
#include "engine/physics/rigidbody.h"
#include "support/test_app.h"

namespace pw {
namespace {

// The defaults of count, speed and label are values no test writes, so a field the loader left
// alone can be told from one it set. target and peer differ on purpose: target refers to an
// object, while peer needs a Holder on the object its path names.
struct Holder : Behaviour {
    int count = 7;
    float speed = 1.5f;
    std::string label = "none";
    Vector3 offset;
    Ref<GameObject> target;
    Ref<Holder> peer;
    std::vector<float> steps;
    Ref<TextAsset> note;

    // The JSON "fields" keys are matched against the names registered here, and error lines use
    // them too, as in "Holder.offset". A renamed member therefore needs its JSON changed as well.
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
    // Types are registered per app, and this must come before a load that names Holder, which
    // would otherwise be reported as an unknown component type.
    void SetUp() override { PW_TYPE(app.Types(), Holder); }
    int Errors() { return app.ErrorCount(); }
};

TEST_F(ContentFixture, BuildsObjectsComponentsAndReferences) {
    // Plane's peer names Other, which comes later in the list, so references can be resolved only
    // once the objects exist. The integers given for speed and for the first step must be accepted
    // for float fields.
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
    // A yaw of 90 degrees turns the forward axis onto +x, which shows that the rotation is read in
    // degrees. The tolerance absorbs the rounding of the trigonometry.
    EXPECT_NEAR(h->target->GetTransform().Forward().x, 1.0f, 1e-5f);
    ASSERT_TRUE(h->peer);  // an inactive object can be referenced
    EXPECT_FALSE(h->peer->Enabled());
    EXPECT_EQ(app.Find("Other"), nullptr);  // look-up finds active objects only
}

// Each malformed input gives exactly one error line naming the file, and the load goes on.
TEST_F(ContentFixture, MalformedInputsGiveOneErrorEachAndNoCrash) {
    // mentions is a fragment the error line must contain, so the wording around it can change
    // without breaking the test. what is used only to label a failure.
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
        // The count expected below is 1 for each case, so it has to start again from an empty log.
        app.GetLog().ClearLines();
        // The return value is not checked here: what matters in this test is the single error and
        // that later cases still run in the same app.
        loader.LoadSceneText(app, c.json, "case.json");
        int errors = Errors();
        EXPECT_EQ(errors, 1);
        bool named = false;
        for (auto& l : app.GetLog().Lines())
            if (l.level == LogLevel::Error) {
                // Both fragments must be in the same line. The flag is overwritten by each error
                // line, which is enough because the count above is expected to be 1.
                named = l.text.find("case.json") != std::string::npos && l.text.find(c.mentions) != std::string::npos;
                if (!named) ADD_FAILURE() << "error line: " << l.text;
            }
        EXPECT_TRUE(named);
    }
    // The defaults stand where a field was bad.
    app.GetLog().ClearLines();
    // The bad value for count and the good one for speed share one "fields" object, so this also
    // shows that a bad field doesn't stop the fields beside it: count stays 7 and speed becomes 4.
    loader.LoadSceneText(app, R"({"objects": [{"name": "D", "components": [{"type": "Holder", "fields": {"count": "x", "speed": 4}}]}]})", "d.json");
    auto* h = app.Find("D")->GetComponent<Holder>();
    EXPECT_EQ(h->count, 7);
    EXPECT_FLOAT_EQ(h->speed, 4.0f);
}

TEST_F(ContentFixture, MissingSceneFailsTheLoadAndKeepsTheCurrentScene) {
    app.CreateObject("Survivor");
    // The refusal comes at the call itself, before any frame has run.
    EXPECT_FALSE(app.LoadScene("NoSuchScene"));
    EXPECT_EQ(app.LogCount("NoSuchScene"), 1);
    // A scene load happens at the end of a frame, so frames must pass before the survivor proves
    // that no load was left pending.
    app.RunFrames(2);
    EXPECT_TRUE(app.Find("Survivor"));
    // A name that climbs out of the scene directory is refused in the same way as one that doesn't
    // exist.
    EXPECT_FALSE(app.LoadScene("../../etc/passwd"));
}

TEST_F(ContentFixture, TemplatesLoadByPathAndInstancesTakeOverrides) {
    std::string dir = TempDir();
    namespace fs = std::filesystem;
    // The directory layout carries meaning: a template path such as "Vehicles/Kite" is looked up
    // under Resources, and a scene name such as "Field" under Scenes, both without the extension.
    fs::create_directories(dir + "/Resources/Vehicles");
    fs::create_directories(dir + "/Scenes");
    // The stream is a temporary, so it is closed and its text flushed at the end of the statement,
    // before the app below reads the file.
    std::ofstream(dir + "/Resources/Vehicles/Kite.json") << R"({"name": "Kite", "children": [
        {"name": "Tail", "components": [{"type": "Holder", "fields": {"count": 1, "target": ""}}]}]})";
    fs::create_directories(dir + "/Resources/Notes");
    std::ofstream(dir + "/Resources/Notes/readme.txt") << "hello";
    // The first entry changes the root through its own keys and a child through "overrides", which
    // picks the component by path and type. The second entry changes nothing and so shows the
    // template's own values.
    std::ofstream(dir + "/Scenes/Field.json") << R"({"objects": [
        {"template": "Vehicles/Kite", "name": "Kite1", "position": [0, 5, 0],
         "overrides": [{"path": "Tail", "type": "Holder", "fields": {"count": 9, "note": {"resource": "Notes/readme"}}}]},
        {"template": "Vehicles/Kite"}]})";
    AppOptions o = TestAppOptions();
    o.contentDir = dir;
    // This app exists beside the fixture's, which was made before the temporary directory was
    // filled. It has its own type table, hence the second registration of Holder.
    TestApp a(o);
    PW_TYPE(a.Types(), Holder);
    ASSERT_TRUE(a.LoadSceneNow("Field"));
    EXPECT_EQ(a.ErrorCount(), 0);
    GameObject* k1 = a.Find("Kite1/Tail");
    // An instance placed by a scene without a name of its own keeps the template's name, with no
    // "(Clone)" added as Instantiate does.
    GameObject* k2 = a.Find("Kite/Tail");
    ASSERT_TRUE(k1 && k2);
    auto* h1 = k1->GetComponent<Holder>();
    auto* h2 = k2->GetComponent<Holder>();
    // The override reaches one copy and not the template: 9 in the first, still the template's 1
    // in the second, although the second was built later.
    EXPECT_EQ(h1->count, 9);
    EXPECT_EQ(h2->count, 1);
    ASSERT_TRUE(h1->note);
    EXPECT_EQ(h1->note->text, "hello");
    // The template's self reference points at each copy's own root, not at the template.
    ASSERT_TRUE(h1->target && h2->target);
    EXPECT_EQ(h1->target->name, "Kite1");
    EXPECT_EQ(h2->target->name, "Kite");
    // A reference left pointing into the template would still have a plausible name, so the target
    // is also checked to be a live object.
    EXPECT_FALSE(h1->target->IsTemplate());
    EXPECT_NEAR(a.Find("Kite1")->GetTransform().Position().y, 5.0f, 1e-6f);
}

// times must not be negative, because the conversion to size_t would turn it into a huge
// reservation. Zero gives an empty string.
std::string Repeat(const std::string& piece, int times) {
    std::string out;
    // Reserving the full length up front avoids repeated reallocation for the inputs that run to
    // tens of thousands of pieces.
    out.reserve(piece.size() * size_t(times));
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

// Builds a scene of objects nested inside one another, with an empty children list in the
// innermost. A depth of 2 gives {"objects": [{"name": "a", "children": [{"name": "a", "children":
// []}]}]}.
std::string DeepChildren(int depth) {
    return R"({"objects": [)" + Repeat(R"({"name": "a", "children": [)", depth) + Repeat("]}", depth) + "]}";
}

// Lines of one level from the log, for the checks that count them.
std::vector<std::string> LinesOf(TestApp& app, LogLevel level) {
    // The texts are copied into the result, so it stays usable after the log is cleared.
    std::vector<std::string> out;
    for (auto& l : app.GetLog().Lines())
        if (l.level == level) out.push_back(l.text);
    return out;
}

// A template on a base: the base's objects, with the derived keys, fields, components and children
// laid over them; a base of a base counts too.
TEST_F(ContentFixture, TemplatesOnABaseMergeChildrenByNameAndComponentsByType) {
    std::string dir = TempDir();
    namespace fs = std::filesystem;
    fs::create_directories(dir + "/Resources/Vehicles");
    // Three files form a chain, Kite under RedKite under ArmedKite, and each sets something
    // different on Tail's Holder, so every value checked below can be traced to one level.
    std::ofstream(dir + "/Resources/Vehicles/Kite.json") << R"({"name": "Kite", "children": [
        {"name": "Tail", "position": [0, 0, -1], "components": [
            {"type": "Holder", "fields": {"count": 1, "speed": 4, "target": "Wing"}},
            {"type": "Rigidbody", "fields": {"mass": 2}}]},
        {"name": "Wing", "tag": "Wing"}]})";
    std::ofstream(dir + "/Resources/Vehicles/RedKite.json") << R"({"base": "Vehicles/Kite", "name": "RedKite",
        "children": [{"name": "Tail", "components": [{"type": "Holder", "fields": {"count": 5}}]}]})";
    // Gun exists at this level only, yet its target is Tail, an object that comes from the base.
    // That path resolves only if references wait until the levels are merged.
    std::ofstream(dir + "/Resources/Vehicles/ArmedKite.json") << R"({"base": "Vehicles/RedKite", "name": "ArmedKite",
        "children": [{"name": "Tail", "position": [0, 1, -1], "components": [{"type": "Holder", "fields": {"label": "gun"}}]},
                     {"name": "Gun", "components": [{"type": "Holder", "fields": {"target": "Tail"}}]}]})";
    AppOptions o = TestAppOptions();
    o.contentDir = dir;
    TestApp a(o);
    PW_TYPE(a.Types(), Holder);
    // This is the template itself and not a copy, so the merge is checked without a scene. The
    // cast gives null if the path yielded some other kind of resource.
    auto* t = dynamic_cast<GameObject*>(a.GetResources().Load("Vehicles/ArmedKite"));
    ASSERT_TRUE(t);
    EXPECT_EQ(a.ErrorCount(), 0);
    EXPECT_EQ(t->name, "ArmedKite");
    // Tail, Wing and Gun. Tail appears in all three files, so adding it instead of merging it by
    // name would give more than three.
    ASSERT_EQ(t->GetTransform().ChildCount(), 3);
    Transform* tail = t->GetTransform().Find("Tail");
    ASSERT_TRUE(tail);
    auto* h = tail->GetGameObject().GetComponent<Holder>();
    ASSERT_TRUE(h);
    EXPECT_EQ(h->count, 5);                  // from the middle template
    EXPECT_FLOAT_EQ(h->speed, 4.0f);         // from the base
    EXPECT_EQ(h->label, "gun");              // from the last
    ASSERT_TRUE(h->target);
    EXPECT_EQ(h->target->name, "Wing");      // the base's reference, resolved in the merged tree
    // Three files list a Holder on Tail, and they must end as one component with merged fields.
    EXPECT_EQ(tail->GetGameObject().GetComponents<Holder>().size(), 1u);
    EXPECT_TRUE(tail->GetGameObject().GetComponent<Rigidbody>());
    // The derived position replaces the base's: [0, 0, -1] becomes [0, 1, -1].
    EXPECT_NEAR(tail->LocalPosition().y, 1.0f, 1e-6f);
    Transform* gun = t->GetTransform().Find("Gun");
    ASSERT_TRUE(gun);
    ASSERT_TRUE(gun->GetGameObject().GetComponent<Holder>()->target);
    EXPECT_EQ(gun->GetGameObject().GetComponent<Holder>()->target->name, "Tail");
    // The base itself is unchanged by the templates built on it.
    auto* kite = dynamic_cast<GameObject*>(a.GetResources().Load("Vehicles/Kite"));
    ASSERT_TRUE(kite);
    // Kite is asked for after ArmedKite was built from it, and must show its own 1 and not the 5
    // that RedKite laid over it.
    EXPECT_EQ(kite->GetTransform().Find("Tail")->GetGameObject().GetComponent<Holder>()->count, 1);
}

// A base that cannot be used is one error line naming the file and the base; the template is built
// without it.
TEST_F(ContentFixture, ABadBaseIsOneErrorAndTheTemplateStillLoads) {
    // base is raw JSON, with its quotes included where it is a string, so that a case can also put
    // a number there.
    struct Case {
        const char* base;
        const char* says;
    } cases[] = {
        {R"("Vehicles/Nowhere")", "no template at \"Vehicles/Nowhere\""},
        {R"(7)", "expected a template path"},
        {R"("../Scenes/Field")", "leaves the resources"},
        {R"("Vehicles/LoopA")", "a loop?"},
        {R"("Vehicles/NotJson")", "is not a template"},
    };
    std::string dir = TempDir();
    namespace fs = std::filesystem;
    fs::create_directories(dir + "/Resources/Vehicles");
    // The two files name each other as base, so following the chain from a kid goes LoopA, LoopB,
    // LoopA and would not end by itself.
    std::ofstream(dir + "/Resources/Vehicles/LoopA.json") << R"({"base": "Vehicles/LoopB", "name": "A"})";
    std::ofstream(dir + "/Resources/Vehicles/LoopB.json") << R"({"base": "Vehicles/LoopA", "name": "B"})";
    std::ofstream(dir + "/Resources/Vehicles/NotJson.json") << R"({"name": )";
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        // Each case has a file of its own, Kid0 to Kid4, whose child Part is independent of the
        // base.
        std::string name = "Kid" + std::to_string(n++);
        std::ofstream(dir + "/Resources/Vehicles/" + name + ".json")
            << R"({"base": )" + std::string(c.base) + R"(, "name": ")" + name + R"(", "children": [{"name": "Part"}]})";
        AppOptions o = TestAppOptions();
        o.contentDir = dir;
        // A fresh app per case keeps the errors of one base from being counted for the next.
        TestApp a(o);
        auto* t = dynamic_cast<GameObject*>(a.GetResources().Load("Vehicles/" + name));
        ASSERT_TRUE(t);
        // Part comes from the kid's own text, so finding it shows that the failed base did not
        // take the template down with it.
        EXPECT_TRUE(t->GetTransform().Find("Part"));
        std::vector<std::string> errors = LinesOf(a, LogLevel::Error);
        bool named = false;
        // Matches when one line holds both the field's name and the phrase for this case, wherever
        // it stands among the errors.
        for (auto& e : errors) named |= e.find("field 'base'") != std::string::npos && e.find(c.says) != std::string::npos;
        EXPECT_TRUE(named) << (errors.empty() ? "no error" : errors.front());
    }
}

// Whatever is wrong with the JSON text, the load gives exactly one short error line naming the
// file, and nothing escapes it.
TEST_F(ContentFixture, EveryKindOfBadJsonIsOneShortErrorLineNamingTheFile) {
    // Over 100000 characters long and far beyond the range of a double, so it tests the overflow
    // and also that the message doesn't repeat the number in full.
    std::string longNumber = "1" + std::string(100000, '0') + "e999";
    struct Case {
        const char* what;
        std::string json;
    } cases[] = {
        {"a number too large for a double", R"({"objects": [{"name": "A", "position": [6e999, 0, 0]}]})"},
        {"a negative one", R"({"objects": [{"name": "A", "position": [-1e400, 0, 0]}]})"},
        {"a very long number too large", R"({"objects": [{"name": "A", "position": [)" + longNumber + "]}]}"},
        {"an empty file", ""},
        {"garbage", "\x01\x02 not json"},
        {"text after the value", R"({"objects": []} trailing)"},
        {"bad UTF-8 in a string", "{\"objects\": [{\"name\": \"\xff\xfe\"}]}"},
        {"children nested 20000 deep", DeepChildren(20000)},
        {"a layer value nested 20000 deep", R"({"objects": [{"name": "A", "layer": )" + Repeat("[", 20000) +
                                                Repeat("]", 20000) + "}]}"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        app.GetLog().ClearLines();
        EXPECT_FALSE(loader.LoadSceneText(app, c.json, "case.json"));
        auto errors = LinesOf(app, LogLevel::Error);
        // Has to be an ASSERT, because the lines after it read errors[0].
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("case.json"), std::string::npos) << errors[0];
        EXPECT_LT(errors[0].size(), 300u) << errors[0];
    }
    // A tree within the limit still builds.
    app.GetLog().ClearLines();
    // Each level adds an object and a list, so 40 levels nest 82 deep with the outer object and
    // its list.
    EXPECT_TRUE(loader.LoadSceneText(app, DeepChildren(40), "deep.json"));
    EXPECT_EQ(Errors(), 0);
}

// An error line quotes a bad value briefly, never whole.
TEST_F(ContentFixture, ErrorLinesQuoteBadValuesBriefly) {
    // layer is raw JSON put in as the value of the "layer" key. The texts are well formed, so they
    // pass the parser and fail only when the layer is looked up.
    struct Case {
        const char* what;
        std::string layer;
    } cases[] = {
        {"a long name", "\"" + std::string(100000, 'x') + "\""},
        {"a big list", "[" + Repeat("1,", 50000) + "1]"},
        {"a nested list", Repeat("[1, ", 90) + "1" + Repeat("]", 90)},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        app.GetLog().ClearLines();
        loader.LoadSceneText(app, R"({"objects": [{"name": "A", "layer": )" + c.layer + "}]}", "case.json");
        auto errors = LinesOf(app, LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        // The nested list is 90 lists inside three outer levels, 93 in all. It must stay within
        // the parser's depth limit, or the error would be about depth and not about the layer.
        EXPECT_NE(errors[0].find("unknown layer"), std::string::npos) << errors[0];
        EXPECT_LT(errors[0].size(), 300u) << errors[0];
    }
}

// A key given twice in one object, and a second component of a kind an object holds one of, are
// one warning line each; the last value and the first component are taken.
TEST_F(ContentFixture, DuplicateKeysAndASecondRigidbodyWarnOnce) {
    struct Case {
        const char* what;
        const char* json;
        const char* mentions;
    } cases[] = {
        {"an object's name", R"({"objects": [{"name": "X", "name": "A"}]})", "\"name\""},
        {"a field", R"({"objects": [{"name": "A", "components": [{"type": "Holder", "fields": {"count": 1, "count": 3}}]}]})",
         "\"count\""},
        {"the scene's own key", R"({"objects": [], "objects": [{"name": "A"}]})", "\"objects\""},
        {"a second Rigidbody", R"({"objects": [{"name": "A", "components": [{"type": "Rigidbody", "fields": {"mass": 3}},
                                   {"type": "Rigidbody", "fields": {"mass": 5}}]}]})", "Rigidbody"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes what earlier cases built, so that the look-up of "A" below can find only this
        // case's object.
        for (GameObject* r : app.RootObjects()) app.DestroyImmediate(r);
        app.GetLog().ClearLines();
        // A duplicate is a warning and not a failure: the load still succeeds and logs no error.
        EXPECT_TRUE(loader.LoadSceneText(app, c.json, "case.json"));
        EXPECT_EQ(Errors(), 0);
        auto warnings = LinesOf(app, LogLevel::Warning);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("case.json"), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(c.mentions), std::string::npos) << warnings[0];
        // Finding "A" is itself a check for two of the cases: the name was first "X", and the
        // first "objects" list was empty, so the last value must have won.
        GameObject* a = app.Find("A");
        ASSERT_TRUE(a);
        // The cases share these checks, and an object without the component skips them. For the
        // repeated field, 1 and then 3 must leave 3.
        if (auto* h = a->GetComponent<Holder>()) { EXPECT_EQ(h->count, 3); }
        EXPECT_LE(a->GetComponents<Rigidbody>().size(), 1u);
        // Components go the other way from keys: of the masses 3 and 5, the first is kept.
        if (auto* body = a->GetComponent<Rigidbody>()) { EXPECT_FLOAT_EQ(body->mass, 3.0f); }
    }
    // Equal keys in different objects are not duplicates.
    app.GetLog().ClearLines();
    // "name" occurs three times, once per object, with C nested inside B. The record of keys seen
    // must therefore be kept per object and survive a nested one.
    loader.LoadSceneText(app, R"({"objects": [{"name": "B", "children": [{"name": "C"}]}, {"name": "D"}]})", "ok.json");
    EXPECT_TRUE(LinesOf(app, LogLevel::Warning).empty());
}

// The layer table takes plain digits in range as keys; any other key is one error line and is
// skipped, leaving the layer's name as it was.
TEST_F(ContentFixture, LayerTableKeysArePlainDigitsInRange) {
    // Several of these would pass a lenient conversion: "0t" would read as 0, and " 8" or "+8" as
    // 8. "32" is the first number past the top layer, and "99999999999" doesn't fit in a 32-bit
    // int.
    const char* bad[] = {"0t", "9x", " 8", "8 ", "08", "+8", "-1", "32", "99999999999", "", "1e1", "0x1"};
    for (const char* key : bad) {
        SCOPED_TRACE(key);
        // A copy taken by value, so it keeps the names as they were before the load.
        LayerTable before = app.Layers();
        app.GetLog().ClearLines();
        std::string text = std::string(R"({"layers": {")") + key + R"(": "Renamed"}})";
        EXPECT_FALSE(loader.LoadLayerTableText(app, text, "tables/layers.json"));
        auto errors = LinesOf(app, LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("tables/layers.json"), std::string::npos) << errors[0];
        EXPECT_EQ(app.Layers().NameToLayer("Renamed"), -1);
        // Compares the whole table, so a name written to the wrong layer is noticed as well.
        for (int i = 0; i < kLayerCount; ++i) EXPECT_EQ(app.Layers().LayerToName(i), before.LayerToName(i)) << i;
    }
    // Both ends of the range and one number between them.
    struct Good { const char* key; int layer; } good[] = {{"0", 0}, {"8", 8}, {"31", 31}};
    for (auto [key, layer] : good) {
        SCOPED_TRACE(key);
        app.GetLog().ClearLines();
        std::string text = std::string(R"({"layers": {")") + key + R"(": "Renamed"}})";
        EXPECT_TRUE(loader.LoadLayerTableText(app, text, "tables/layers.json"));
        EXPECT_EQ(Errors(), 0);
        EXPECT_EQ(app.Layers().LayerToName(layer), "Renamed");
        app.Layers().Clear();
    }
}

// A bad number in the layer table is read at every start: it is one error line, not an abort.
TEST(ContentStart, ALayerTableWithANumberTooLargeStartsWithOneError) {
    std::string dir = TempDir();
    std::filesystem::create_directories(dir + "/tables");
    // 1e391 is beyond the largest double, about 1.8e308, so the text fails as a number although
    // its form is valid JSON.
    std::ofstream(dir + "/tables/layers.json") << R"({"layers": {"8": 1e391, "9": "Wing"}})";
    AppOptions o = TestAppOptions();
    o.contentDir = dir;
    // The table is read while the app is constructed; the test makes no load call of its own.
    TestApp a(o);
    EXPECT_EQ(a.ErrorCount(), 1);
    EXPECT_EQ(a.LogCount("tables/layers.json"), 1);
    // The built-in name is still in place, so the app remains usable after the table was refused.
    EXPECT_EQ(a.Layers().NameToLayer("Default"), 0);
}

}  // namespace
}  // namespace pw
