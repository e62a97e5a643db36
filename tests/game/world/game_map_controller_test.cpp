/*
 * Drives the map screen through its public calls and simulated touches, and reads the result off
 * the cameras and markers. Showing the map swaps the main camera for the map camera, centres that
 * over the player and places the markers; hiding it undoes the swap. While it is open, two fingers
 * change the zoom height, which in turn picks the culling mask and the marker size, and one finger
 * pans. MapRig uses round speeds, 1 m of zoom and 2 m of pan per pixel, so the expected heights
 * and positions can be worked out by hand.
 */
#include "game/world/game_map_controller.h"

#include <gtest/gtest.h>

#include "engine/input/input_system.h"
#include "engine/render/camera.h"
#include "game/world/game_map_references.h"
#include "support/test_app.h"

namespace pw {
namespace {

// A map as the window manager uses it: its object (inactive while playing) with the interface
// (the references: map camera, markers) below it, and the main camera.
struct MapRig {
    TestApp app;
    GameMapController* map = nullptr;
    GameMapReferences* refs = nullptr;
    Camera* mainCam = nullptr;
    Camera* mapCam = nullptr;
    Transform* player = nullptr;
    Transform* marker = nullptr;
    Transform* target = nullptr;
    InputSystem* input = nullptr;

    MapRig() {
        input = app.GetSystem<InputSystem>();
        // Keeps the touches from arriving as mouse input too, which could move the map twice.
        input->simulateMouseWithTouches = false;
        GameObject& mc = app.CreateObject("Main Camera");
        mainCam = &mc.AddComponent<Camera>();
        GameObject& p = app.CreateObject("Plane");
        p.GetTransform().SetPosition(Vector3(100, 20, -50));
        p.GetTransform().SetEulerAngles(Vector3(10, 90, 0));
        player = &p.GetTransform();
        GameObject& root = app.CreateObject("Map");
        // Inactive before the controller is added, so that its start waits until a test activates
        // the map.
        root.SetActive(false);
        GameObject& gui = app.CreateObject("MapGui", &root.GetTransform());
        GameObject& cam = app.CreateObject("MapCamera");
        mapCam = &cam.AddComponent<Camera>();
        cam.SetActive(false);
        marker = &app.CreateObject("PlayerSign", &gui.GetTransform()).GetTransform();
        target = &app.CreateObject("TargetSign", &gui.GetTransform()).GetTransform();
        refs = &gui.AddComponent<GameMapReferences>();
        refs->map_cam = mapCam;
        refs->player_disp = marker;
        refs->target_disp = target;
        // Scale 1 at minDist and 5 at maxDist, with a linear rise between them.
        refs->scalableObjects = {{marker, 1, 5}};
        map = &root.AddComponent<GameMapController>();
        map->mapReferences = refs;
        map->player_pos = player;
        map->player_pos_y_offset = 3;
        map->minDist = 100;
        map->maxDist = 1100;
        map->maxLod_dist = 500;
        // Index 0 is the set for heights above maxLod_dist, index 1 the one for heights below it.
        map->camera_culling_masks = {LayerMask(1u << 10), LayerMask(1u << 0)};
        map->x_limits = Vector2(-1000, 1000);
        map->z_limits = Vector2(-1000, 1000);
        map->zoom_speed = 1;
        map->mov_speed = 2;
    }
    void Show() {
        // Activation comes first because the map's start hides the interface; run after ShowMap,
        // it would close what was just opened.
        map->GetGameObject().SetActive(true);
        map->ShowMap();
    }
    // Two fingers that spread (positive) or close by `pixels` in one move.
    void Pinch(float pixels) {
        // The largest pinch, -1000, moves each finger 500 inward from 850, leaving 350 on each
        // side, so the fingers never cross and the distance changes by exactly `pixels`.
        float half = pixels > 0 ? 100 : 850;  // the fingers start close for a spread, apart for a pinch
        input->BeginTouch(0, Vector2(960 - half, 500));
        input->BeginTouch(1, Vector2(960 + half, 500));
        // The touches need a frame of their own before they move, so that the move is seen as a
        // change from a known distance.
        app.RunFrames(1);
        input->MoveTouch(0, Vector2(960 - half - pixels / 2, 500));
        input->MoveTouch(1, Vector2(960 + half + pixels / 2, 500));
        app.RunFrames(1);
        input->EndTouch(0);
        input->EndTouch(1);
        // Lets the lifted fingers register before the next pinch uses the same ids again.
        app.RunFrames(1);
    }
};

TEST(GameMapController, ShowingCentresTheMapOverThePlayerAndPlacesTheMarkers) {
    MapRig r;
    r.map->GetGameObject().SetActive(true);
    EXPECT_FALSE(r.refs->GetGameObject().ActiveSelf()) << "the map's start hides its interface";
    r.map->ShowMap();
    EXPECT_TRUE(r.refs->GetGameObject().ActiveSelf());
    EXPECT_TRUE(r.mapCam->GetGameObject().ActiveSelf());
    EXPECT_FALSE(r.mainCam->Enabled());
    // The player's x and z, with 4000 m added to its height of 20.
    EXPECT_EQ(r.mapCam->GetTransform().Position(), Vector3(100, 4020, -50));
    // The offset follows the player's own up axis, which the 10 degree pitch tilts away from the
    // world's. The goal further down is not rotated, so its marker is simply 3 m higher.
    Vector3 expected = r.player->Position() + r.player->Up() * 3.0f;
    EXPECT_LT((r.marker->Position() - expected).Magnitude(), 1e-3f);
    EXPECT_NEAR(r.marker->EulerAngles().y, 90, 1e-2);
    EXPECT_FALSE(r.target->GetGameObject().ActiveSelf()) << "no objective, no objective marker";
    r.map->HideMap();
    EXPECT_TRUE(r.mainCam->Enabled());
    EXPECT_FALSE(r.refs->GetGameObject().ActiveSelf());
    EXPECT_FALSE(r.mapCam->GetGameObject().ActiveSelf());
    GameObject& goal = r.app.CreateObject("Goal");
    goal.GetTransform().SetPosition(Vector3(0, 0, 300));
    r.map->trgt = &goal.GetTransform();
    r.Show();
    EXPECT_TRUE(r.target->GetGameObject().ActiveSelf());
    EXPECT_EQ(r.target->Position(), Vector3(0, 3, 300));
    EXPECT_EQ(GameMapController::Instance(), r.map);
}

TEST(GameMapController, WithoutAPlayerOrReferencesShowMapDrawsNothing) {
    MapRig r;
    r.map->player_pos = nullptr;
    r.Show();
    // The map counts as shown even though nothing is drawn, and the main camera keeps running.
    EXPECT_TRUE(r.map->shown);
    EXPECT_FALSE(r.mapCam->GetGameObject().ActiveSelf());
    EXPECT_TRUE(r.mainCam->Enabled());
    EXPECT_TRUE(r.app.HasLog("GameMapController: ShowMap() without a player position or map references"));
}

TEST(GameMapController, PinchingZoomsWithinItsLimitsAndSwitchesTheMasks) {
    MapRig r;
    r.Show();
    r.app.RunFrames(1);
    EXPECT_EQ(r.map->actual_mask, 1) << "the first frame uses the near set (the zoom height starts at 0)";
    EXPECT_EQ(r.mapCam->cullingMask.value, 1u);
    // Each row starts from the height the last one left: 0 + 600 = 600, then 1600 cut to 1100,
    // then 1100 - 900 = 200, then -700 raised to 100. The masks change at 500.
    struct Case { float spread; float height; int mask; } cases[] = {
        {-600, 600, 0},   // closing the fingers raises the camera (from 0)
        {-1000, 1100, 0}, // stops at maxDist
        {900, 200, 1},
        {900, 100, 1},    // stops at minDist
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.spread);
        r.Pinch(c.spread);
        EXPECT_NEAR(r.map->ZoomHeight(), c.height, 1e-3);
        EXPECT_NEAR(r.mapCam->GetTransform().Position().y, c.height, 1e-3);
        EXPECT_EQ(r.map->actual_mask, c.mask);
    }
}

TEST(GameMapController, MarkersRescaleOnlyPastThirtyMetresOfZoom) {
    MapRig r;
    r.Show();
    r.Pinch(-100);  // 0 -> 100 (clamped), rescaled at 100
    ASSERT_NEAR(r.map->LastScaleDist(), 100, 1e-3);
    EXPECT_NEAR(r.marker->LocalScale().x, 1, 1e-4);
    r.Pinch(-25);  // 125: 25 m from the last rescale
    EXPECT_NEAR(r.map->LastScaleDist(), 100, 1e-3);
    EXPECT_NEAR(r.marker->LocalScale().x, 1, 1e-4);
    // Only 6 m from the last height, but 31 m from the last rescale at 100, and that is the
    // distance that counts. The range is 1000 m, so the scale becomes 1 + 4 * 0.031 = 1.124.
    r.Pinch(-6);   // 131
    EXPECT_NEAR(r.map->LastScaleDist(), 131, 1e-3);
    EXPECT_NEAR(r.marker->LocalScale().x, 1 + 4 * 31.0f / 1000, 1e-4);
}

TEST(GameMapController, APanFollowsTheFingerAndStopsAtTheLimits) {
    MapRig r;
    r.Show();
    Vector3 before = r.mapCam->GetTransform().Position();
    r.input->BeginTouch(0, Vector2(300, 300));
    r.app.RunFrames(1);
    r.input->MoveTouch(0, Vector2(310, 300));
    r.app.RunFrames(1);
    EXPECT_NEAR(r.mapCam->GetTransform().Position().x, before.x - 20, 1e-3) << "2 m per pixel, against the finger";
    // A move of -1310 pixels would carry the camera 2620 m, from 80 to 2700, far past the limit of
    // 1000.
    r.input->MoveTouch(0, Vector2(-1000, 300));
    r.app.RunFrames(1);
    EXPECT_NEAR(r.mapCam->GetTransform().LocalPosition().x, 1000, 1e-3) << "undone to the x limit in the same frame";
    r.input->EndTouch(0);
    r.app.RunFrames(1);
}

TEST(GameMapController, AZoomRangeOfNoWidthScalesAtTheNearestSize) {
    MapRig r;
    r.map->minDist = r.map->maxDist = 300;
    r.Show();
    // The height is raised from 50 to 300, more than 30 m from the start, so a rescale does take
    // place. Its share of the range would be 0 / 0, and the marker must get its nearest size
    // rather than a NaN.
    r.Pinch(-50);
    EXPECT_NEAR(r.marker->LocalScale().x, 1, 1e-4);
}

}  // namespace
}  // namespace pw
