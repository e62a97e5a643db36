#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "tests/engine/render/render_test_util.h"

namespace pw {
namespace {

using namespace render_testing;

TEST(Visibility, CallbacksFireWhenAnObjectEntersAndLeavesTheFrustum) {
    RenderApp app;
    MakeCamera(app, "cam");  // at the origin, looking along +z
    MeshRenderer& cube = MakeCube(app, "cube", {0, 0, 10});
    auto& probe = *cube.GetComponent<VisibilityProbe>();
    EXPECT_FALSE(cube.IsVisible());  // invisible until the first pass
    app.RunFrames(1);
    EXPECT_TRUE(cube.IsVisible());
    EXPECT_EQ(probe.becameVisible, 1);

    struct Step { Vector3 position; bool visible; } path[] = {
        {{0, 0, 20}, true},       // further ahead
        {{0, 0, -10}, false},     // behind the camera
        {{0, 0, 500}, true},
        {{0, 0, 1001}, false},    // beyond the far plane
        {{0, 0, 999.2f}, true},   // its near face is inside
        {{200, 0, 10}, false},    // off to the right
        {{0, 0, 0.5f}, true},
        {{0, -50, 10}, false},    // below
        {{6.5f, 0, 6}, true},     // at the right edge, partly inside
    };
    int visible = 1, invisible = 0;
    for (const Step& s : path) {
        SCOPED_TRACE(ToString(s.position));
        bool was = cube.IsVisible();
        cube.GetTransform().SetPosition(s.position);
        app.RunFrames(2);  // a second frame must not repeat the callback
        EXPECT_EQ(cube.IsVisible(), s.visible);
        if (s.visible && !was) ++visible;
        if (!s.visible && was) ++invisible;
        EXPECT_EQ(probe.becameVisible, visible);
        EXPECT_EQ(probe.becameInvisible, invisible);
    }
}

TEST(Visibility, CullingMasksHideTheLayersACameraDoesNotDraw) {
    RenderApp app;
    Camera& cam = MakeCamera(app, "cam");
    cam.cullingMask = LayerMask{LayerMask::Of(0).value | LayerMask::Of(8).value};
    struct Case { int layer; bool visible; } cases[] = {{0, true}, {8, true}, {5, false}, {31, false}};
    std::vector<MeshRenderer*> cubes;
    for (auto& c : cases) cubes.push_back(&MakeCube(app, "cube" + std::to_string(c.layer), {0, 0, 10}, c.layer));
    app.RunFrames(1);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].layer);
        EXPECT_EQ(cubes[i]->IsVisible(), cases[i].visible);
        EXPECT_EQ(cubes[i]->GetComponent<VisibilityProbe>()->becameVisible, cases[i].visible ? 1 : 0);
    }
    // A second camera that draws layer 5 makes that one visible too.
    Camera& second = MakeCamera(app, "second");
    second.cullingMask = LayerMask::Of(5);
    app.RunFrames(1);
    EXPECT_TRUE(cubes[2]->IsVisible());
    EXPECT_FALSE(cubes[3]->IsVisible());
    // Changing the layer at run time takes effect on the next pass.
    cubes[0]->GetGameObject().SetLayer(31);
    app.RunFrames(1);
    EXPECT_FALSE(cubes[0]->IsVisible());
    EXPECT_EQ(cubes[0]->GetComponent<VisibilityProbe>()->becameInvisible, 1);
}

TEST(Visibility, LayerCullDistancesCutALayerShortOfTheFarPlane) {
    RenderApp app;
    Camera& cam = MakeCamera(app, "cam");
    cam.layerCullDistances[9] = 50;
    MeshRenderer& nearCube = MakeCube(app, "near", {0, 0, 40}, 9);
    MeshRenderer& farCube = MakeCube(app, "far", {0, 0, 60}, 9);
    MeshRenderer& otherLayer = MakeCube(app, "other", {0, 0, 60}, 0);
    app.RunFrames(1);
    EXPECT_TRUE(nearCube.IsVisible());
    EXPECT_FALSE(farCube.IsVisible());
    EXPECT_TRUE(otherLayer.IsVisible());
}

// A still renderer keeps its answer from pass to pass while its views stand; any change of what
// a view sees (or of the renderer's layer) is answered again. The label is on a layer both cameras
// draw (the main one draws every layer, as in the game), so a change of the main camera alone must
// leave it seen by the still HUD camera, and a change of the HUD camera must hide it.
TEST(Visibility, AStillRendererIsTestedAgainWhenAViewOrItsLayerChanges) {
    struct Case {
        const char* what;
        std::function<void(Camera& main, Camera& gui, MeshRenderer& cube)> change;
        bool cubeSeen, labelSeen;
    } cases[] = {
        {"the camera turns away", [](Camera& c, Camera&, MeshRenderer&) { c.GetTransform().SetRotation(Quaternion::Euler(0, 180, 0)); }, false, true},
        {"the camera moves past it", [](Camera& c, Camera&, MeshRenderer&) { c.GetTransform().SetPosition({0, 0, 20}); }, false, true},
        {"the far plane comes in", [](Camera& c, Camera&, MeshRenderer&) { c.farClipPlane = 5; }, false, true},
        {"the field of view narrows off it", [](Camera& c, Camera&, MeshRenderer&) { c.fieldOfView = 5; }, false, true},
        {"its layer leaves the mask", [](Camera& c, Camera&, MeshRenderer&) { c.cullingMask = LayerMask::Of(3); }, false, true},
        {"a cull distance cuts it", [](Camera& c, Camera&, MeshRenderer&) { c.layerCullDistances[0] = 5; }, false, true},
        {"it moves to a layer nobody draws", [](Camera& c, Camera&, MeshRenderer& r) { c.cullingMask = LayerMask::Of(0); r.GetGameObject().SetLayer(7); }, false, true},
        {"the HUD camera turns away", [](Camera&, Camera& g, MeshRenderer&) { g.GetTransform().SetRotation(Quaternion::Euler(0, 180, 0)); }, true, false},
        {"the HUD camera stops drawing its layer", [](Camera&, Camera& g, MeshRenderer&) { g.cullingMask = LayerMask::Of(6); }, true, false},
        {"the HUD camera is switched off", [](Camera&, Camera& g, MeshRenderer&) { g.SetEnabled(false); }, true, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        RenderApp app;
        Camera& cam = MakeCamera(app, "cam");
        cam.GetTransform().SetPosition({4, 0, 0});  // the cube off the middle of the view
        // The HUD far off: only its own camera sees the label.
        Camera& gui = MakeCamera(app, "gui", {0, 500, 0});
        gui.cullingMask = LayerMask::Of(5);
        MeshRenderer& cube = MakeCube(app, "cube", {4, 2, 10});
        MeshRenderer& label = MakeCube(app, "label", {0, 500, 10}, 5);
        app.RunFrames(3);
        ASSERT_TRUE(cube.IsVisible());
        ASSERT_TRUE(label.IsVisible());
        k.change(cam, gui, cube);
        app.RunFrames(2);
        EXPECT_EQ(cube.IsVisible(), k.cubeSeen);
        EXPECT_EQ(label.IsVisible(), k.labelSeen);
    }
}

TEST(Visibility, NoCameraOrAnInactiveCameraSeesNothing) {
    RenderApp app;
    MeshRenderer& cube = MakeCube(app, "cube", {0, 0, 10});
    app.RunFrames(1);
    EXPECT_FALSE(cube.IsVisible());
    Camera& cam = MakeCamera(app, "cam");
    app.RunFrames(1);
    EXPECT_TRUE(cube.IsVisible());
    cam.SetEnabled(false);
    app.RunFrames(1);
    EXPECT_FALSE(cube.IsVisible());
    cam.SetEnabled(true);
    app.RunFrames(1);
    EXPECT_TRUE(cube.IsVisible());
    cam.GetGameObject().SetActive(false);
    app.RunFrames(1);
    EXPECT_FALSE(cube.IsVisible());
    app.DestroyImmediate(&cam.GetGameObject());
    app.RunFrames(1);
    EXPECT_FALSE(cube.IsVisible());
    EXPECT_EQ(cube.GetComponent<VisibilityProbe>()->becameVisible, 2);
    EXPECT_EQ(cube.GetComponent<VisibilityProbe>()->becameInvisible, 2);
}

// Renderers with no listening component are worked out when first read, as the last pass would
// have answered, and by every pass after that.
TEST(Visibility, ARendererNobodyListensToIsAnsweredWhenFirstReadAndKeptUpToDateAfter) {
    RenderApp app;
    MakeCamera(app, "cam");  // at the origin, looking along +z
    auto quiet = [&](const std::string& name, Vector3 at) -> MeshRenderer& {
        GameObject& g = app.CreateObject(name);
        g.GetTransform().SetPosition(at);
        g.AddComponent<MeshFilter>().primitive = "box";
        return g.AddComponent<MeshRenderer>();
    };
    MeshRenderer& ahead = quiet("ahead", {0, 0, 10});
    MeshRenderer& behind = quiet("behind", {0, 0, -10});
    app.RunFrames(3);
    EXPECT_TRUE(ahead.IsVisible());
    EXPECT_FALSE(behind.IsVisible());

    // Read once, it follows every pass.
    ahead.GetTransform().SetPosition({0, 0, -20});
    behind.GetTransform().SetPosition({0, 0, 20});
    app.RunFrames(1);
    EXPECT_FALSE(ahead.IsVisible());
    EXPECT_TRUE(behind.IsVisible());

    // One enabled since the last pass was not in it: unseen until the next.
    MeshRenderer& late = quiet("late", {0, 0, 10});
    EXPECT_FALSE(late.IsVisible());
    app.RunFrames(1);
    EXPECT_TRUE(late.IsVisible());

    // A listener that comes to one never read hears of it being seen at the next pass.
    MeshRenderer& unread = quiet("unread", {0, 0, 15});
    app.RunFrames(2);
    auto& probe = unread.GetGameObject().AddComponent<VisibilityProbe>();
    app.RunFrames(1);
    EXPECT_EQ(probe.becameVisible, 1);
    EXPECT_TRUE(unread.IsVisible());
    unread.GetTransform().SetPosition({0, 0, -15});
    app.RunFrames(1);
    EXPECT_EQ(probe.becameInvisible, 1);
}

// Passes with nothing to work out (no listener, nothing read) make no views: a first read after
// them is answered against the cameras as they stand, and the pass keeps that renderer from then on.
TEST(Visibility, AfterPassesWithNothingToWorkOutAFirstReadGoesByTheCamerasAsTheyStand) {
    RenderApp app;
    Camera& cam = MakeCamera(app, "cam");  // at the origin, looking along +z
    GameObject& g = app.CreateObject("quiet");
    g.GetTransform().SetPosition({0, 0, 10});
    g.AddComponent<MeshFilter>().primitive = "box";
    MeshRenderer& quiet = g.AddComponent<MeshRenderer>();
    app.RunFrames(3);
    cam.GetTransform().SetEulerAngles({0, 180, 0});   // turned away after the last pass
    EXPECT_FALSE(quiet.IsVisible());
    app.RunFrames(1);
    EXPECT_FALSE(quiet.IsVisible());
    cam.GetTransform().SetEulerAngles({0, 0, 0});
    app.RunFrames(1);
    EXPECT_TRUE(quiet.IsVisible()) << "read once, the pass keeps it";
    // A listener added to another object brings that one in too; the first stays kept.
    MeshRenderer& heard = MakeCube(app, "heard", {0, 0, 20});
    app.RunFrames(1);
    EXPECT_EQ(heard.GetComponent<VisibilityProbe>()->becameVisible, 1);
    g.GetTransform().SetPosition({0, 0, -10});
    app.RunFrames(1);
    EXPECT_FALSE(quiet.IsVisible());
}

TEST(Visibility, DisablingHidingOrDestroyingAVisibleRendererMakesItInvisibleAtOnce) {
    RenderApp app;
    MakeCamera(app, "cam");
    MeshRenderer& cube = MakeCube(app, "cube", {0, 0, 10});
    auto& probe = *cube.GetComponent<VisibilityProbe>();
    app.RunFrames(1);
    ASSERT_TRUE(cube.IsVisible());

    cube.SetEnabled(false);
    EXPECT_FALSE(cube.IsVisible());
    EXPECT_EQ(probe.becameInvisible, 1);
    app.RunFrames(3);
    EXPECT_EQ(probe.becameVisible, 1);  // a disabled renderer stays invisible

    cube.SetEnabled(true);
    app.RunFrames(1);
    EXPECT_EQ(probe.becameVisible, 2);
    cube.GetGameObject().SetActive(false);
    EXPECT_EQ(probe.becameInvisible, 2);
    cube.GetGameObject().SetActive(true);
    app.RunFrames(1);
    EXPECT_EQ(probe.becameVisible, 3);

    // Destroying the renderer alone: the probe on the same object hears it.
    app.DestroyImmediate(&cube);
    EXPECT_EQ(probe.becameInvisible, 3);
    app.RunFrames(2);
    EXPECT_EQ(probe.becameVisible, 3);
    EXPECT_EQ(app.Render().RendererCount(), 0u);
}

// The pass walks only the enabled renderers; switching some off, on again and destroying others
// in any order leaves each one's visibility its own.
TEST(Visibility, RenderersSwitchedOffOnAndDestroyedInAnyOrderKeepTheirOwnVisibility) {
    RenderApp app;
    MakeCamera(app, "cam");
    std::vector<MeshRenderer*> cubes;
    for (int i = 0; i < 6; ++i) cubes.push_back(&MakeCube(app, "cube" + std::to_string(i), {float(i) - 2.5f, 0, 10}));
    app.RunFrames(1);
    for (MeshRenderer* c : cubes) ASSERT_TRUE(c->IsVisible());

    cubes[1]->SetEnabled(false);
    cubes[4]->GetGameObject().SetActive(false);
    app.DestroyImmediate(&cubes[0]->GetGameObject());
    cubes[5]->SetEnabled(false);
    cubes[5]->SetEnabled(true);
    cubes[3]->GetGameObject().GetTransform().SetPosition({0, 0, -10});  // behind the camera
    // Cube 0 is gone; the others, 1 to 5, as they should be seen.
    auto expectSeen = [&](std::array<bool, 5> seen) {
        for (size_t i = 1; i < 6; ++i) EXPECT_EQ(cubes[i]->IsVisible(), seen[i - 1]) << "cube" << i;
    };
    app.RunFrames(1);
    expectSeen({false, true, false, false, true});

    cubes[4]->GetGameObject().SetActive(true);
    cubes[1]->SetEnabled(true);
    cubes[3]->GetGameObject().GetTransform().SetPosition({0, 0, 10});
    app.RunFrames(1);
    expectSeen({true, true, true, true, true});
    EXPECT_EQ(app.Render().RendererCount(), 5u);

    // The first switched off, then the one that took its place: the others are still walked
    // (cube 2 leaves the view) and the two switched off stay hidden.
    cubes[1]->SetEnabled(false);
    cubes[5]->SetEnabled(false);
    cubes[2]->GetGameObject().GetTransform().SetPosition({0, 0, -10});
    app.RunFrames(1);
    expectSeen({false, false, true, true, false});
}

TEST(Visibility, ARendererWithNothingToDrawIsNeverVisible) {
    RenderApp app;
    MakeCamera(app, "cam");
    GameObject& g = app.CreateObject("empty");
    g.GetTransform().SetPosition({0, 0, 10});
    auto& r = g.AddComponent<MeshRenderer>();  // no MeshFilter, no text
    auto& badName = MakeCube(app, "bad", {0, 0, 10});
    badName.GetComponent<MeshFilter>()->primitive = "dodecahedron";
    badName.GetComponent<MeshFilter>()->mesh = nullptr;
    app.RunFrames(2);
    EXPECT_FALSE(r.IsVisible());
    EXPECT_FALSE(badName.IsVisible());
    EXPECT_EQ(app.LogCount("unknown primitive \"dodecahedron\""), 1);
}

TEST(Visibility, CallbacksReachEveryComponentOnTheObjectEvenWhenOneDestroysTheRenderer) {
    struct Destroyer final : Component {
        int calls = 0;
        void OnBecameVisible() override {
            ++calls;
            if (auto* r = GetComponent<MeshRenderer>()) GetApp().Destroy(r);
        }
    };
    RenderApp app;
    MakeCamera(app, "cam");
    GameObject& cube = MakeCube(app, "cube", {0, 0, 10}).GetGameObject();
    auto& destroyer = cube.AddComponent<Destroyer>();
    auto& lastProbe = cube.AddComponent<VisibilityProbe>();
    app.RunFrames(1);
    EXPECT_EQ(destroyer.calls, 1);
    EXPECT_EQ(lastProbe.becameVisible, 1);
    app.RunFrames(2);  // the renderer is gone at the end of the first frame
    EXPECT_EQ(cube.GetComponent<MeshRenderer>(), nullptr);
    EXPECT_EQ(lastProbe.becameInvisible, 1);
    EXPECT_EQ(destroyer.calls, 1);
}

TEST(Visibility, BoundsFollowTheObjectsScaleAndRotation) {
    RenderApp app;
    MeshRenderer& cube = MakeCube(app, "cube", {1, 2, 3});
    cube.GetTransform().SetLocalScale({2, 4, 6});
    Bounds b = cube.GetBounds();
    ExpectNear3(b.center, {1, 2, 3}, 1e-5f);
    ExpectNear3(b.extents, {1, 2, 3}, 1e-5f);
    cube.GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));
    b = cube.GetBounds();
    ExpectNear3(b.extents, {3, 2, 1}, 1e-4f);
}

TEST(Visibility, BoundsFollowAMoveOfAParentTheMeshAndThePrimitiveName) {
    RenderApp app;
    MakeCamera(app, "cam");
    GameObject& holder = app.CreateObject("holder");
    MeshRenderer& cube = MakeCube(app, "cube", {0, 0, 10});
    cube.GetTransform().SetParent(&holder.GetTransform());
    auto* filter = cube.GetComponent<MeshFilter>();
    app.RunFrames(1);
    ASSERT_TRUE(cube.IsVisible());

    struct Case {
        const char* what;
        std::function<void()> change;
        Vector3 center, extents;
        bool visible;
    } cases[] = {
        {"the parent moves it behind the camera", [&] { holder.GetTransform().SetPosition({0, 0, -30}); },
         {0, 0, -20}, {0.5f, 0.5f, 0.5f}, false},
        {"the parent brings it back", [&] { holder.GetTransform().SetPosition({0, 0, 0}); },
         {0, 0, 10}, {0.5f, 0.5f, 0.5f}, true},
        {"the parent grows", [&] { holder.GetTransform().SetLocalScale({2, 2, 2}); },
         {0, 0, 20}, {1, 1, 1}, true},
        {"the mesh's bounds are set", [&] { filter->SharedMesh()->SetBounds(Bounds{{0, 0, -20}, {1, 1, 1}}); },
         {0, 0, -20}, {2, 2, 2}, false},
        {"another primitive is named", [&] { filter->primitive = "sphere"; },
         {0, 0, 20}, {1, 1, 1}, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        k.change();
        app.RunFrames(1);
        Bounds b = cube.GetBounds();
        ExpectNear3(b.center, k.center, 1e-4f);
        ExpectNear3(b.extents, k.extents, 1e-4f);
        EXPECT_EQ(cube.IsVisible(), k.visible);
    }
    EXPECT_EQ(filter->SharedMesh(), app.Render().Primitive(PrimitiveType::Sphere));
}

TEST(Visibility, ATemplatesRendererTakesNoPartUntilCopied) {
    RenderApp app;
    MakeCamera(app, "cam");
    GameObject& tpl = app.CreateTemplate("Crate");
    tpl.AddComponent<MeshFilter>().primitive = "box";
    tpl.AddComponent<MeshRenderer>();
    tpl.AddComponent<VisibilityProbe>();
    app.RunFrames(1);
    EXPECT_EQ(app.Render().RendererCount(), 0u);
    GameObject* copy = app.Instantiate(tpl, {0, 0, 10}, Quaternion::Identity());
    ASSERT_NE(copy, nullptr);
    app.RunFrames(1);
    EXPECT_TRUE(copy->GetComponent<MeshRenderer>()->IsVisible());
    EXPECT_EQ(copy->GetComponent<VisibilityProbe>()->becameVisible, 1);
    EXPECT_FALSE(tpl.GetComponent<MeshRenderer>()->IsVisible());
}

}  // namespace
}  // namespace pw

namespace pw {
namespace {

using namespace render_testing;

// A renderer finds what it draws again whenever its object's components change: a MeshFilter or a
// TextMesh added after the renderer's first pass, or destroyed, counts from the next pass.
TEST(Visibility, ARendererFollowsTheFilterOrTextAddedToOrDestroyedOnItsObject) {
    RenderApp app;
    MakeCamera(app, "cam");
    GameObject& g = app.CreateObject("thing");
    g.GetTransform().SetPosition({0, 0, 10});
    auto& r = g.AddComponent<MeshRenderer>();
    app.RunFrames(1);
    ASSERT_FALSE(r.IsVisible()) << "nothing to draw yet";

    g.AddComponent<MeshFilter>().primitive = "box";
    app.RunFrames(1);
    EXPECT_TRUE(r.IsVisible()) << "a filter added later";
    EXPECT_EQ(r.Filter(), g.GetComponent<MeshFilter>());

    app.DestroyImmediate(g.GetComponent<MeshFilter>());
    app.RunFrames(1);
    EXPECT_FALSE(r.IsVisible()) << "the filter destroyed";
    EXPECT_EQ(r.Filter(), nullptr);

    g.AddComponent<TextMesh>().text = "label";
    app.RunFrames(1);
    EXPECT_TRUE(r.IsVisible()) << "a text added later";
    EXPECT_EQ(r.Text(), g.GetComponent<TextMesh>());

    g.AddComponent<MeshFilter>().primitive = "box";
    app.RunFrames(1);
    EXPECT_EQ(r.Text(), nullptr) << "a filter comes before the text";
    EXPECT_EQ(r.Filter(), g.GetComponent<MeshFilter>());
}

}  // namespace
}  // namespace pw
