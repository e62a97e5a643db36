/*
 * Checks how a Camera turns its pose, lens fields, rect and screen size into projections, rays and
 * frustum planes, and how cameras are listed, chosen as main and cloned. Each test builds its own
 * RenderApp and adds cameras with MakeCamera, and expected values come from hand-worked geometry,
 * from a round trip or from a second camera without cached state. Screen values assume the 1920 by
 * 1080 screen a new RenderApp has, unless a test sets another resolution first. World points are
 * given in a left-handed frame with +z forward, and the z of a viewport or screen point is the
 * depth along the camera's forward axis.
 */
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/engine/render/render_test_util.h"

namespace pw {
namespace {

using namespace render_testing;

// Distance from a point to the line of a ray.
float DistanceToRay(const Ray& r, Vector3 p) {
    Vector3 d = p - r.origin;
    // Taking away the part of d that runs along the ray leaves the perpendicular part, whose
    // length is the distance. This needs a direction of length 1. With direction (0, 0, 1) and d =
    // (3, 0, 7) the dot product is 7, (3, 0, 0) remains and the distance is 3.
    return (d - r.direction * Vector3::Dot(d, r.direction)).Magnitude();
}

TEST(Camera, FrustumPlanesAndViewportPointsFollowEveryChangeOfPoseFieldsAndScreen) {
    RenderApp app;
    GameObject& rig = app.CreateObject("rig");
    Camera& cam = MakeCamera(app, "cam", {0, 1, 0});
    // With the rig as parent, moving or turning the rig changes the camera's world pose without a
    // call on the camera's own transform. A cache that watched just the local pose would miss it.
    cam.GetTransform().SetParent(&rig.GetTransform());
    // The planes of a camera made fresh with the same pose and fields (nothing cached).
    const Vector3 viewport{0.2f, 0.7f, 10.0f};
    // The reference camera has no parent, so it is given the world position and rotation. A field
    // that affects the projection must be copied here too, or the two cameras would differ for a
    // reason unrelated to caching. It is destroyed at once, so that one case leaves no extra
    // camera for the next.
    auto fresh = [&](Plane out[6], Vector3& point) {
        Camera& c = MakeCamera(app, "fresh", cam.GetTransform().Position(), cam.GetTransform().Rotation());
        c.fieldOfView = cam.fieldOfView;
        c.nearClipPlane = cam.nearClipPlane;
        c.farClipPlane = cam.farClipPlane;
        c.orthographic = cam.orthographic;
        c.orthographicSize = cam.orthographicSize;
        c.rect = cam.rect;
        c.CalculateFrustumPlanes(out);
        point = c.ViewportToWorldPoint(viewport);
        app.DestroyImmediate(&c.GetGameObject());
    };
    // The cases run in order on one camera and their changes add up. The order matters at the end:
    // orthographicSize has a visible effect because the case before it has switched the camera to
    // orthographic.
    struct Case {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"nothing changes", [] {}},
        {"the rig moves", [&] { rig.GetTransform().SetPosition({5, 0, -3}); }},
        {"the rig turns", [&] { rig.GetTransform().SetRotation(Quaternion::Euler(0, 40, 0)); }},
        {"the camera tilts", [&] { cam.GetTransform().SetLocalRotation(Quaternion::Euler(20, 0, 0)); }},
        {"the field of view widens", [&] { cam.fieldOfView = 90; }},
        {"the far plane comes in", [&] { cam.farClipPlane = 50; }},
        {"the view takes half the screen", [&] { cam.rect = Rect{0, 0, 0.5f, 1}; }},
        {"the screen changes shape", [&] { app.Render().GetScreen().SetResolution(300, 900, false); }},
        {"it goes orthographic", [&] { cam.orthographic = true; }},
        {"its size grows", [&] { cam.orthographicSize = 12; }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Plane before[6];
        cam.CalculateFrustumPlanes(before);  // fills the caches before the change
        cam.ViewportToWorldPoint(viewport);
        k.change();
        Plane got[6], expected[6];
        // The planes are read again before the viewport point, the same order as before the
        // change, so both results are tested for staleness after a single change.
        cam.CalculateFrustumPlanes(got);
        Vector3 point;
        fresh(expected, point);
        ExpectNear3(cam.ViewportToWorldPoint(viewport), point, 1e-3f, "viewport point");
        for (int i = 0; i < 6; ++i) {
            ExpectNear3(got[i].normal, expected[i].normal, 1e-5f, "normal");
            EXPECT_NEAR(got[i].distance, expected[i].distance, 1e-3f);
        }
    }
}

TEST(Camera, PointsStraightAheadAndOnTheViewEdgesLandWhereTheProjectionSays) {
    RenderApp app;
    Camera& cam = MakeCamera(app, "cam");
    // This is half the view height at depth 1, about 0.577. At depth 10 the top edge is therefore
    // at y = 5.77, and with the aspect of 1.778 the right edge is at x = 10.26.
    const float half = Mathf::Tan(30.0f * Mathf::Deg2Rad);  // fov 60
    const float aspect = 1920.0f / 1080.0f;
    struct Case { Vector3 world; Vector3 viewport; } cases[] = {
        {{0, 0, 10}, {0.5f, 0.5f, 10}},
        {{0, 10 * half, 10}, {0.5f, 1.0f, 10}},
        {{0, -10 * half, 10}, {0.5f, 0.0f, 10}},
        {{10 * half * aspect, 0, 10}, {1.0f, 0.5f, 10}},   // +x is right on screen
        {{-5 * half * aspect, 0, 10}, {0.25f, 0.5f, 10}},
        {{0, 0, 0.3f}, {0.5f, 0.5f, 0.3f}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(ToString(c.world));
        ExpectNear3(cam.WorldToViewportPoint(c.world), c.viewport, 1e-4f);
        Vector3 s = cam.WorldToScreenPoint(c.world);
        // Screen points are viewport points scaled by the screen size, with y growing upward and
        // the depth left alone: viewport (0.25, 0.5, 10) becomes pixel (480, 540, 10).
        ExpectNear3(s, {c.viewport.x * 1920, c.viewport.y * 1080, c.viewport.z}, 0.05f);
    }
    EXPECT_NEAR(cam.Aspect(), aspect, 1e-5f);
}

TEST(Camera, ATurnedCameraSeesItsOwnRightAndForward) {
    RenderApp app;
    // Turned 90 degrees about y: forward is +x, right is -z.
    Camera& cam = MakeCamera(app, "cam", {0, 0, 0}, Quaternion::Euler(0, 90, 0));
    Vector3 ahead = cam.WorldToViewportPoint({10, 0, 0});
    ExpectNear3(ahead, {0.5f, 0.5f, 10}, 1e-4f);
    // Since right is -z after the turn, a point at z = -1 falls in the right half of the view and
    // one at z = 1 in the left half.
    EXPECT_GT(cam.WorldToViewportPoint({10, 0, -1}).x, 0.5f);
    EXPECT_LT(cam.WorldToViewportPoint({10, 0, 1}).x, 0.5f);
    EXPECT_LT(cam.WorldToViewportPoint({-10, 0, 0}).z, 0.0f);  // behind
}

struct CameraSetup {
    const char* name;
    bool orthographic;
    Vector3 position;
    Vector3 euler;
    Rect rect;
};

TEST(Camera, ScreenAndWorldPointsRoundTripAndRaysPassThroughThem) {
    const CameraSetup setups[] = {
        {"perspective", false, {0, 0, 0}, {0, 0, 0}, {0, 0, 1, 1}},
        {"perspective turned", false, {3, 20, -7}, {35, 120, 10}, {0, 0, 1, 1}},
        {"perspective half rect", false, {1, 2, 3}, {-10, 45, 0}, {0.5f, 0.25f, 0.5f, 0.5f}},
        {"orthographic", true, {0, 0, 0}, {0, 0, 0}, {0, 0, 1, 1}},
        {"orthographic turned", true, {-4, 9, 2}, {60, 200, 0}, {0, 0, 1, 1}},
    };
    // The points are laid out for the full 1920 by 1080 screen, with the depth as z; the loop maps
    // them into the rect of each camera.
    const Vector3 screenPoints[] = {
        {960, 540, 10}, {0, 0, 1}, {1919, 1079, 250}, {100, 900, 0.5f}, {1500, 30, 999}, {700, 200, 50},
    };
    for (const CameraSetup& s : setups) {
        SCOPED_TRACE(s.name);
        RenderApp app;
        Camera& cam = MakeCamera(app, "cam", s.position, Quaternion::Euler(s.euler));
        cam.orthographic = s.orthographic;
        cam.orthographicSize = 7;
        cam.rect = s.rect;
        // For the half rect this is x 960, y 270, width 960, height 540, so the sample (960, 540)
        // maps to 960 + 0.5 * 960 = 1440 and 270 + 0.5 * 540 = 540, the middle of that camera's
        // view.
        Rect px = cam.PixelRect();
        for (Vector3 sp : screenPoints) {
            // Keep the point inside this camera's pixel rect.
            Vector3 in{px.x + sp.x / 1920.0f * px.width, px.y + sp.y / 1080.0f * px.height, sp.z};
            SCOPED_TRACE(ToString(in));
            Vector3 world = cam.ScreenToWorldPoint(in);
            Vector3 back = cam.WorldToScreenPoint(world);
            // Float error grows with distance, so the tolerance does as well: 0.02 up to depth
            // 100, and about 0.2 at depth 999.
            ExpectNear3(back, in, 0.02f * Mathf::Max(1.0f, sp.z / 100.0f));
            // The depth is the distance along forward.
            EXPECT_NEAR(Vector3::Dot(world - s.position, cam.GetTransform().Forward()), in.z, 1e-3f * Mathf::Max(1.0f, in.z));

            // The unit length is checked before DistanceToRay is used, as that helper relies on
            // it. The distance is to a whole line, so the positive dot product with forward is
            // what rules out a ray pointing backwards.
            Ray ray = cam.ScreenPointToRay(in);
            EXPECT_NEAR(ray.direction.Magnitude(), 1.0f, 1e-5f);
            EXPECT_GT(Vector3::Dot(ray.direction, cam.GetTransform().Forward()), 0.0f);
            EXPECT_LT(DistanceToRay(ray, world), 1e-3f * Mathf::Max(1.0f, in.z));
            // The ray starts on the near plane.
            EXPECT_NEAR(Vector3::Dot(ray.origin - s.position, cam.GetTransform().Forward()), cam.nearClipPlane, 1e-4f);
            if (s.orthographic)
                ExpectNear3(ray.direction, cam.GetTransform().Forward(), 1e-5f, "orthographic rays are parallel");

            // Going through viewport space must give the same world point as the direct conversion
            // from the screen, for a camera with a partial rect as well.
            Vector3 vp = cam.ScreenToViewportPoint(in);
            ExpectNear3(cam.ViewportToScreenPoint(vp), in, 1e-3f);
            ExpectNear3(cam.ViewportToWorldPoint(vp), world, 1e-3f * Mathf::Max(1.0f, in.z));
        }
    }
}

TEST(Camera, OrthographicSizeIsHalfTheViewHeightWhateverTheDistance) {
    RenderApp app;
    Camera& cam = MakeCamera(app, "cam");
    cam.orthographic = true;
    cam.orthographicSize = 5;
    // In a perspective view the same point would move towards the centre as z grows. Here y = 5
    // stays on the top edge at each depth, and x = -5 times the aspect stays on the left edge.
    for (float z : {1.0f, 10.0f, 500.0f}) {
        SCOPED_TRACE(z);
        ExpectNear3(cam.WorldToViewportPoint({0, 5, z}), {0.5f, 1.0f, z}, 1e-4f);
        ExpectNear3(cam.WorldToViewportPoint({-5 * cam.Aspect(), 0, z}), {0.0f, 0.5f, z}, 1e-4f);
    }
}

TEST(Camera, AspectFollowsTheScreenAndTheRect) {
    RenderApp app;
    Camera& cam = MakeCamera(app, "cam");
    app.Render().GetScreen().SetResolution(800, 600, false);
    EXPECT_NEAR(cam.Aspect(), 800.0f / 600.0f, 1e-6f);
    // Half the width of 800 is 400 while the height stays 600, so the aspect follows the camera's
    // own pixels and not the whole screen.
    cam.rect = {0, 0, 0.5f, 1};
    EXPECT_NEAR(cam.Aspect(), 400.0f / 600.0f, 1e-6f);
    Rect px = cam.PixelRect();
    EXPECT_FLOAT_EQ(px.width, 400);
    EXPECT_FLOAT_EQ(px.height, 600);
    // Unclamped, the view would run from x = 400 to 1200 on a screen 800 wide. Cutting it at 800
    // leaves a width of 400, and the same cut at 600 leaves a height of 300.
    cam.rect = {0.5f, 0.5f, 1, 1};  // reaches past the screen: clamped
    px = cam.PixelRect();
    EXPECT_FLOAT_EQ(px.x, 400);
    EXPECT_FLOAT_EQ(px.width, 400);
    EXPECT_FLOAT_EQ(px.height, 300);
}

TEST(Camera, MainIsTheFirstEnabledCameraOnAnActiveObjectTaggedMainCamera) {
    RenderApp app;
    EXPECT_EQ(Camera::Main(app), nullptr);
    Camera& untagged = MakeCamera(app, "untagged");
    Camera& hidden = MakeCamera(app, "hidden");
    hidden.GetGameObject().tag = "MainCamera";
    hidden.GetGameObject().SetActive(false);
    Camera& off = MakeCamera(app, "off");
    off.GetGameObject().tag = "MainCamera";
    off.SetEnabled(false);
    Camera& main = MakeCamera(app, "main");
    main.GetGameObject().tag = "MainCamera";
    EXPECT_EQ(Camera::Main(app), &main);
    // This camera was made before the current main one, so enabling it takes the role over. The
    // hidden camera is older still but stays out because its object is inactive.
    off.SetEnabled(true);
    EXPECT_EQ(Camera::Main(app), &off);
    (void)untagged;
}

TEST(Camera, AllCamerasComeInDepthOrderAndSkipDisabledOnes) {
    RenderApp app;
    Camera& a = MakeCamera(app, "a");
    a.depth = 5;
    Camera& b = MakeCamera(app, "b");
    b.depth = -1;
    Camera& c = MakeCamera(app, "c");
    c.depth = 5;
    Camera& d = MakeCamera(app, "d");
    d.depth = 0;
    d.SetEnabled(false);
    // The two cameras of depth 5 keep the order in which they were made, so the sort has to be
    // stable. Camera d would stand between b and a if it were enabled.
    EXPECT_EQ(Camera::AllCameras(app), (std::vector<Camera*>{&b, &a, &c}));
}

TEST(Camera, FieldsAreCopiedIntoClones) {
    RenderApp app;
    Camera& cam = MakeCamera(app, "cam");
    cam.fieldOfView = 35;
    cam.orthographic = true;
    cam.cullingMask = LayerMask::Of(9);
    // One element of the array is set away from its default to show that a clone receives array
    // fields as well as single values.
    cam.layerCullDistances[9] = 123;
    cam.rect = {0.1f, 0.2f, 0.3f, 0.4f};
    GameObject* copy = app.Instantiate(cam.GetGameObject());
    ASSERT_NE(copy, nullptr);
    Camera* c = copy->GetComponent<Camera>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->fieldOfView, 35);
    EXPECT_TRUE(c->orthographic);
    EXPECT_EQ(c->cullingMask, LayerMask::Of(9));
    EXPECT_EQ(c->layerCullDistances[9], 123);
    EXPECT_EQ(c->rect, (Rect{0.1f, 0.2f, 0.3f, 0.4f}));
}

}  // namespace
}  // namespace pw
