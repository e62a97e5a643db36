/*
 * Runs small world components on objects that the tests build themselves and checks what they do
 * to transforms, materials, clip speeds, rigid bodies and projector masks. A typical test creates
 * its objects, fills in the component's public fields and then advances frames, so that start-up
 * code finds the fields set. Where the effect comes at the moment of enabling, the object is kept
 * inactive until it is complete. Rejected input is checked through the log, by counting lines or
 * errors, so each independent case needs an app with a fresh log.
 */
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "engine/anim/animation.h"
#include "engine/core/game_object.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/projector.h"
#include "game/cameras/main_camera_controller.h"
#include "game/world/animation_controller.h"
#include "game/world/rigidbody_destroyer.h"
#include "game/world/sky_follower.h"
#include "game/world/update_projectors.h"
#include "game/world/water_filter_controller.h"
#include "game/world/windmill_group.h"
#include "support/test_app.h"

namespace pw {
namespace {

TEST(WindmillGroup, EachWindmillTurnsAtItsOwnSpeed) {
    TestApp app;
    auto& group = app.Spawn<WindmillGroup>("Windmills");
    GameObject& a = app.CreateObject("BladesA");
    GameObject& b = app.CreateObject("BladesB");
    // The last entry has no transform: the group has to pass over it and still turn the other two.
    group.windmills = {{&a.GetTransform(), 40}, {&b.GetTransform(), -20}, {{}, 90}};
    app.RunFor(1.0);
    // One frame at 40 degrees a second is about 0.67 degrees, so a tolerance of 1 allows for one
    // frame more or less.
    EXPECT_NEAR(a.GetTransform().LocalEulerAngles().z, 40, 1.0f);
    // Angles are read back from 0 to 360, so a turn of -20 shows as 340.
    EXPECT_NEAR(b.GetTransform().LocalEulerAngles().z, 340, 1.0f);
    EXPECT_NEAR(a.GetTransform().LocalEulerAngles().y, 0, 1e-3);
}

TEST(SkyFollower, TheDomeTakesTheCamerasXAndZAndKeepsItsHeight) {
    TestApp app;
    GameObject& cam = app.CreateObject("Camera");
    auto& sky = app.Spawn<SkyFollower>("Sky");
    sky.GetTransform().SetPosition({0, -30, 0});
    sky.camera_t = &cam.GetTransform();
    // Two positions, because a dome that copied the camera only once would pass with the first
    // alone. Their heights of 50 and 2 must not reach the dome, which stays at -30.
    for (Vector3 p : {Vector3{10, 50, -20}, Vector3{-300, 2, 700}}) {
        cam.GetTransform().SetPosition(p);
        app.RunFrames(1);
        Vector3 at = sky.GetTransform().Position();
        EXPECT_FLOAT_EQ(at.x, p.x);
        EXPECT_FLOAT_EQ(at.z, p.z);
        EXPECT_FLOAT_EQ(at.y, -30);
    }
}

TEST(SkyFollower, ResizeMeScalesAllThreeAxesAndRefusesNoSize) {
    TestApp app;
    auto& sky = app.Spawn<SkyFollower>("Sky");
    // The cases share one dome and one log, so their order matters. 0 and -5 leave the 800 of the
    // first case and add one error line each; 3 is accepted and the count stays at 2.
    struct Case { int scale; float expected; int errors; } cases[] = {{800, 800, 0}, {0, 800, 1}, {-5, 800, 2}, {3, 3, 2}};
    for (auto c : cases) {
        SCOPED_TRACE(c.scale);
        sky.GetGameObject().SendMessage("ResizeMe", c.scale, MessageRequire::Required);
        Vector3 s = sky.GetTransform().LocalScale();
        EXPECT_EQ(s.x, c.expected);
        EXPECT_EQ(s.y, c.expected);
        EXPECT_EQ(s.z, c.expected);
        EXPECT_EQ(app.LogCount("is no size"), c.errors);
    }
}

// The camera controller hands the dome the far clip of its farthest scenery camera.
TEST(SkyFollower, TheCameraControllerResizesTheDomeWithItsViewDistance) {
    TestApp app;
    auto& sky = app.Spawn<SkyFollower>("Sky");
    auto& cam = app.Spawn<MainCameraController>("Main Camera");
    auto& far1 = app.Spawn<Camera>("Lod1");
    auto& far2 = app.Spawn<Camera>("Lod2");
    cam.lod1_camera = &far1;
    cam.lod2_camera = &far2;
    cam.skyFollowerScript = &sky.GetGameObject();
    // SetupCameraViewDist(1) uses entry 1, so the list needs two entries though the first keeps
    // its defaults.
    cam.device_view_infos.resize(2);
    cam.device_view_infos[1].max_dist_main = 300;
    cam.device_view_infos[1].max_dist_lod1 = 900;
    cam.device_view_infos[1].max_dist_lod2 = 1800.7f;
    app.RunFrames(1);
    cam.SetupCameraViewDist(1);
    EXPECT_EQ(sky.GetTransform().LocalScale().x, 1800.0f) << "truncated to whole metres";
    // The 1800.7 is still in the table, but with its camera gone the farthest one left is lod1, so
    // the dome shrinks to 900.
    cam.lod2_camera = Ref<Camera>();
    cam.SetupCameraViewDist(1);
    EXPECT_EQ(sky.GetTransform().LocalScale().y, 900.0f);
}

TEST(WaterFilterController, WrapsIntoZeroToOneWithFloor) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Less its floor of -1, -0.25 gives 0.75. For -1e-9 the same sum rounds to exactly 1 in a
    // float, which lies outside the range, so 0 is expected. NaN also has to come out as 0, or it
    // would stay in the offset for good.
    struct Case { float in, out; } cases[] = {
        {0, 0}, {0.25f, 0.25f}, {1, 0}, {2.5f, 0.5f}, {-0.25f, 0.75f}, {-1, 0}, {-3.75f, 0.25f}, {-1e-9f, 0}, {nan, 0},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.in);
        float w = WaterFilterController::Wrap01(c.in);
        EXPECT_NEAR(w, c.out, 1e-6);
        EXPECT_GE(w, 0.0f);
        EXPECT_LT(w, 1.0f);
    }
}

TEST(WaterFilterController, ScrollsItsOwnMaterialAndStaysInRangeBothWays) {
    TestApp app;
    GameObject& water = app.CreateObject("Water");
    water.AddComponent<MeshFilter>().primitive = "plane";
    auto& r = water.AddComponent<MeshRenderer>();
    Material* shared = app.GetResources().Load<Material>("Materials/Water");
    ASSERT_NE(shared, nullptr);
    r.SetSharedMaterial(shared);
    auto& w = water.AddComponent<WaterFilterController>();
    // Texture lengths per second: after one second x is at -0.25, which wraps to 0.75, and y is at
    // 0.7.
    w.offset = {-0.25f, 0.7f};
    app.RunFor(1.0);
    ASSERT_TRUE(w.this_renderer);
    ASSERT_TRUE(w.this_mat);
    EXPECT_NE(w.this_mat.Get(), shared) << "the renderer's own material, not the shared one";
    // Scrolling the shared material would move the texture on every object that uses it.
    EXPECT_EQ(shared->mainTextureOffset.x, 0.0f);
    Vector2 o = w.this_mat->mainTextureOffset;
    EXPECT_NEAR(o.x, 0.75f, 0.02f) << "a negative scroll wraps from the top";
    // A frame moves y by 0.7 / 60, about 0.012, so 0.02 covers one frame more or less.
    EXPECT_NEAR(o.y, 0.7f, 0.02f);
    // Thirty seconds take y through about 21 wraps upwards and x through seven or more downwards,
    // so both ends of the range are crossed many times.
    for (int frame = 0; frame < 60 * 30; ++frame) {
        app.RunFrames(1);
        Vector2 a = w.this_mat->mainTextureOffset;
        ASSERT_TRUE(a.x >= 0 && a.x < 1 && a.y >= 0 && a.y < 1) << "frame " << frame << ": " << a.x << ", " << a.y;
    }
}

TEST(WaterFilterController, WithoutARendererItScrollsNothing) {
    TestApp app;
    auto& w = app.Spawn<WaterFilterController>("Water");
    w.offset = {1, 1};
    app.RunFor(0.5);
    // With no renderer there is no material to take, and that is accepted silently: no error line
    // either.
    EXPECT_FALSE(w.this_mat);
    EXPECT_EQ(app.ErrorCount(), 0);
}

TEST(AnimationController, SetsTheSpeedOfEachNamedClipAtStart) {
    TestApp app;
    GameObject& g = app.CreateObject("Mill");
    auto& anim = g.AddComponent<Animation>();
    AnimationClip spin;
    spin.name = "spin";
    spin.length = 2;
    AnimationClip idle;
    idle.name = "idle";
    idle.length = 1;
    anim.AddClip(spin);
    anim.AddClip(idle);
    auto& ac = g.AddComponent<AnimationController>();
    // The fields are filled after AddComponent but before the first frame, which is when the
    // component looks up its clips by name.
    ac.anim_state_infos = {{"spin", 2.5f}, {"idle", 0.5f}};
    app.RunFrames(1);
    EXPECT_EQ(ac.this_animation.Get(), &anim);
    ASSERT_NE(anim.GetState("spin"), nullptr);
    EXPECT_FLOAT_EQ(anim.GetState("spin")->speed, 2.5f);
    EXPECT_FLOAT_EQ(anim.GetState("idle")->speed, 0.5f);
}

TEST(AnimationController, AnUnknownClipOrNoPlayerIsOneErrorLine) {
    {
        TestApp app;
        GameObject& g = app.CreateObject("Mill");
        g.AddComponent<Animation>();
        g.AddComponent<AnimationController>().anim_state_infos = {{"nothing", 2}};
        // Two frames, so that a component complaining every frame would be caught with more than
        // one line.
        app.RunFrames(2);
        EXPECT_EQ(app.ErrorCount(), 1);
    }
    {
        TestApp app;
        app.Spawn<AnimationController>("Mill").anim_state_infos = {{"spin", 2}};
        app.RunFrames(2);
        EXPECT_EQ(app.LogCount("no animation player"), 1);
    }
}

TEST(RigidbodyDestroyer, RemovesTheBodyAfterItsDelayOfGameTime) {
    TestApp app;
    GameObject& g = app.CreateObject("Bale");
    g.SetActive(false);  // as a scene loads it: the fields are set before it is enabled
    g.AddComponent<Rigidbody>();
    g.AddComponent<BoxCollider>();
    auto& d = g.AddComponent<RigidbodyDestroyer>();
    d.wait_time = 1.0f;
    // Set before the object is switched on, since the line counted below is written during
    // SetActive, with no frame run.
    app.GetLog().SetDebugBuild(true);
    g.SetActive(true);
    EXPECT_EQ(app.LogCount("RigidbodyDestroyer   rigidbody : Bale"), 1);
    app.RunFor(0.8);
    EXPECT_NE(g.GetComponent<Rigidbody>(), nullptr);
    // At time scale 0 the waited time stays at 0.8 of 1.0 however long this runs. The 0.4 after
    // the pause brings it to 1.2, past the delay.
    app.SetTimeScale(0);
    app.RunFor(2.0);
    EXPECT_NE(g.GetComponent<Rigidbody>(), nullptr) << "waits on scaled time";
    app.SetTimeScale(1);
    app.RunFor(0.4);
    EXPECT_EQ(g.GetComponent<Rigidbody>(), nullptr);
    EXPECT_NE(g.GetComponent<BoxCollider>(), nullptr) << "only the body goes";
}

TEST(RigidbodyDestroyer, EnabledAgainWithoutABodyItDoesNothing) {
    TestApp app;
    GameObject& g = app.CreateObject("Bale");
    g.AddComponent<Rigidbody>();
    auto& d = g.AddComponent<RigidbodyDestroyer>();
    d.wait_time = 0.1f;
    app.RunFor(0.5);
    ASSERT_EQ(g.GetComponent<Rigidbody>(), nullptr);
    // Switching the component and then the whole object off and on covers both ways of enabling it
    // again. Each run of 0.5 outlasts the 0.1 delay, so the removal step comes round with no body
    // to remove.
    for (int i = 0; i < 2; ++i) {
        d.SetEnabled(false);
        d.SetEnabled(true);
        app.RunFor(0.5);
    }
    g.SetActive(false);
    g.SetActive(true);
    app.RunFor(0.5);
    EXPECT_EQ(app.ErrorCount(), 0);
}

TEST(UpdateProjectors, TogglesTheCockpitBitOfEveryProjectorUnderIt) {
    // The bit is flipped, not set: 0 gains bit 12, while a mask that already has it loses it and
    // keeps bit 0. Without a layer of that name, bit 31 is flipped in the same way.
    struct Case { const char* what; int cockpit; uint32_t before, after; } cases[] = {
        {"a Cockpit layer", 12, 0, 1u << 12},
        {"a Cockpit layer already ignored", 12, (1u << 12) | 1u, 1u},
        {"no Cockpit layer: layer 31", -1, 0, 1u << 31},
        {"no Cockpit layer, 31 set", -1, (1u << 31) | 4u, 4u},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.what);
        TestApp app;
        // Clears the name wherever the app has it by default, so that the -1 cases really have no
        // such layer and the others have just the one.
        for (int l = 0; l < kLayerCount; ++l)
            if (app.Layers().LayerToName(l) == "Cockpit") app.Layers().SetName(l, "");
        if (c.cockpit >= 0) app.Layers().SetName(c.cockpit, "Cockpit");
        App::Scope scope(app);
        GameObject& root = app.CreateObject("Projectors");
        root.SetActive(false);
        auto& own = root.AddComponent<Projector>();
        GameObject& child = app.CreateObject("Blob", &root.GetTransform());
        auto& sub = child.AddComponent<Projector>();
        GameObject& off = app.CreateObject("Off", &child.GetTransform());
        off.SetActive(false);
        auto& hidden = off.AddComponent<Projector>();
        GameObject& outside = app.CreateObject("Elsewhere");
        auto& other = outside.AddComponent<Projector>();
        // The masks are written while the root is inactive; the flip happens inside
        // SetActive(true), so the results can be read without running a frame.
        for (Projector* p : {&own, &sub, &hidden, &other}) p->ignoreLayers.value = c.before;
        root.AddComponent<UpdateProjectors>();
        root.SetActive(true);
        EXPECT_EQ(own.ignoreLayers.value, c.after);
        EXPECT_EQ(sub.ignoreLayers.value, c.after);
        EXPECT_EQ(hidden.ignoreLayers.value, c.after) << "inactive children too";
        EXPECT_EQ(other.ignoreLayers.value, c.before);
    }
    EXPECT_EQ(UpdateProjectors::ToggledLayer(-1), 31);
    // A layer past the last bit falls back to 31 like a missing one, which keeps the shift within
    // a 32-bit mask.
    EXPECT_EQ(UpdateProjectors::ToggledLayer(40), 31);
}

}  // namespace
}  // namespace pw
