// The main camera on the shipped Airfield (follow, fixed and inside views, view distances, the late
// step) and the follow and fixed rigs on small rigs of their own.
#include "game/cameras/cameras.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/input/input_system.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "game/controls/controls.h"
#include "game/flight/flight.h"
#include "game/game_scene/scene_controller_game.h"
#include "game/game_test_app.h"

namespace pw {
namespace {

// Ten seconds at 60 frames a second. The limits given to RunUntilOrFail are in frames.
constexpr int64_t kFrames10s = 600;

// Loads the Airfield and gathers the hub, the camera controller and its Camera. A constructor
// can't use the fatal ASSERT macros, so missing parts stay null and each test must check Ok()
// before it uses the pointers.
struct AirfieldRig {
    std::unique_ptr<TestApp> app = MakeGameApp();
    SceneController_game* sc = nullptr;
    MainCameraController* mc = nullptr;
    Camera* cam = nullptr;

    // Loads the Airfield and, with `release`, runs to start1.
    explicit AirfieldRig(bool release = true, const std::function<void(App&)>& before = nullptr) {
        // Runs ahead of the scene load, so preferences written here are in place when the scene
        // reads them during its setup.
        if (before) before(*app);
        EXPECT_TRUE(app->LoadSceneNow("Airfield"));
        app->RunFrames(1);
        sc = app->FindObjectOfType<SceneController_game>();
        mc = MainCameraController::Instance();
        if (mc) cam = mc->GetComponent<Camera>();
        if (release && sc) {
            // The order matters: the hub has to reach start0 before the hold is released, and
            // start1 follows from the release. Without `release` the rig stays before the start.
            app->RunUntilOrFail([&] { return sc->start0; }, 60, "start0");
            sc->ReleaseStartHold();
            app->RunUntilOrFail([&] { return sc->start1; }, 60, "start1");
            app->RunFrames(2);
        }
    }
    bool Ok() const { return sc && mc && cam && mc->followScript && mc->fixedScript; }
    // The default of -1 is no valid mode, so a missing entry can't be mistaken for the stored
    // follow mode, 0.
    int StoredMode() const { return app->Prefs().GetInt("CameraMode", -1); }
};

TEST(MainCameraController, TheFirstSceneOpensInFollowAndAnInsideChoiceHoldsInTheNextScene) {
    AirfieldRig r;
    ASSERT_TRUE(r.Ok());
    EXPECT_EQ(r.mc, r.sc->cameraController.Get());
    EXPECT_EQ(r.app->LogCount(" MainCameraController     <<<<<<<< Setup() >>>>>>>>> "), 1);
    EXPECT_EQ(r.mc->cameraMode, 0);
    EXPECT_TRUE(r.mc->followScript->Enabled());
    EXPECT_FALSE(r.mc->fixedScript->Enabled());
    // The plane's visual body handed itself to the camera at start1.
    ASSERT_TRUE(r.sc->v_instantiated);
    // The lookup is tested before it is dereferenced, so a missing plane fails the assertion below
    // and does not crash the test.
    Transform* visual = r.app->Find("Trainer(Clone)/Visual") ? &r.app->Find("Trainer(Clone)/Visual")->GetTransform() : nullptr;
    ASSERT_NE(visual, nullptr);
    EXPECT_EQ(r.mc->followScript->target.Get(), visual);
    EXPECT_TRUE(r.mc->followScript->insideTarget);
    EXPECT_EQ(r.mc->fixedScript->target.Get(), visual);

    // Two changes step from mode 0 through the fixed view, 1, to the inside view, 2. The last
    // value stored is what the next scene must pick up.
    r.mc->ChangeCamera();
    EXPECT_EQ(r.StoredMode(), 1);
    r.mc->ChangeCamera();
    EXPECT_EQ(r.StoredMode(), 2);
    EXPECT_TRUE(r.mc->followScript->inside);

    ASSERT_TRUE(r.app->LoadSceneNow("Airfield"));
    r.app->RunFrames(1);
    // The pointers in r belong to the scene that was just replaced, so the hub and the camera
    // controller are looked up afresh.
    auto* sc = r.app->FindObjectOfType<SceneController_game>();
    ASSERT_NE(sc, nullptr);
    ASSERT_TRUE(r.app->RunUntilOrFail([&] { return sc->start0; }, 60, "start0"));
    sc->ReleaseStartHold();
    ASSERT_TRUE(r.app->RunUntilOrFail([&] { return sc->start1; }, 60, "start1"));
    r.app->RunFrames(2);
    auto* mc = MainCameraController::Instance();
    ASSERT_NE(mc, nullptr);
    EXPECT_EQ(mc->cameraMode, 2);
    // The mode number is restored at once, but the inside view can take effect later because it is
    // retried until an inside point exists. Hence the wait.
    ASSERT_TRUE(r.app->RunUntilOrFail([&] { return mc->followScript->inside; }, 30, "inside view"));
}

TEST(MainCameraController, ChangeCameraCyclesAndStoresEachModeAndAStrayStoredModeAppliesNone) {
    AirfieldRig r;
    ASSERT_TRUE(r.Ok());
    // The rows must stay in this order, since each pass continues from the mode the last one left:
    // 0 to 1, to 2, and back to 0. Follow and inside share the follow script, and mode 1 alone
    // uses the fixed one.
    struct Case { int mode; bool follow, fixed; } cases[] = {{1, false, true}, {2, true, false}, {0, true, false}};
    for (auto [mode, follow, fixed] : cases) {
        SCOPED_TRACE(mode);
        r.mc->ChangeCamera();
        EXPECT_EQ(r.mc->cameraMode, mode);
        EXPECT_EQ(r.StoredMode(), mode);
        EXPECT_EQ(r.mc->followScript->Enabled(), follow);
        EXPECT_EQ(r.mc->fixedScript->Enabled(), fixed);
    }
    r.app->Prefs().SetInt("CameraMode", 5);
    int follows = r.app->LogCount("FollowCamera()");
    r.mc->Setup();
    // Setup takes over the stored 5 as it stands, but applies no view for it. The unchanged log
    // count shows that it does not fall back to follow.
    EXPECT_EQ(r.mc->cameraMode, 5);
    EXPECT_EQ(r.app->LogCount("FollowCamera()"), follows);
    r.mc->ChangeCamera();  // (5 + 1) mod 3
    EXPECT_EQ(r.mc->cameraMode, 0);
    EXPECT_EQ(r.app->LogCount("FollowCamera()"), follows + 1);
    // The camera key and the gamepad send the change by name.
    r.app->Find("Main Camera")->SendMessage("ChangeCamera");
    EXPECT_EQ(r.mc->cameraMode, 1);
}

TEST(MainCameraController, TheViewDistanceTiersGoByWhatTheCallerPassesAndTheHubPassesTheDeviceId) {
    AirfieldRig r(true, [](App& app) {
        // The two keys get different values so that the check on n_d below can tell which one
        // reached the camera.
        app.Prefs().SetInt("device_settings", 0);
        app.Prefs().SetInt("device_settings_real_", 1);
    });
    ASSERT_TRUE(r.Ok());
    EXPECT_EQ(r.mc->n_d, 1);
    auto& lod1 = r.app->CreateObject("Lod1").AddComponent<Camera>();
    auto& lod2 = r.app->CreateObject("Lod2").AddComponent<Camera>();
    r.mc->lod1_camera = &lod1;
    r.mc->lod2_camera = &lod2;
    r.mc->device_view_infos = {{100, 200, 300}, {110, 220, 330}, {120, 240, 360}};
    // Only rows 0 to 2 exist, so 7 lands on the last one, {120, 240, 360}. The three cameras then
    // share the depth without a gap: the main one up to 120, the first extra one from 120 to 240
    // and the second from 240 to 360.
    r.mc->SetupCameraViewDist(7);
    EXPECT_EQ(r.mc->n_d, 2);
    // No frame runs between the call and these checks, because the late step sets the main
    // camera's clip planes again each frame.
    EXPECT_FLOAT_EQ(r.cam->farClipPlane, 120);
    EXPECT_FLOAT_EQ(lod1.nearClipPlane, 120);
    EXPECT_FLOAT_EQ(lod1.farClipPlane, 240);
    EXPECT_FLOAT_EQ(lod2.nearClipPlane, 240);
    EXPECT_FLOAT_EQ(lod2.farClipPlane, 360);
    EXPECT_FLOAT_EQ(r.mc->skyBoxSize, 360);
    // With no rows the call changes nothing: n_d stays at 2 although 0 was passed, and the old
    // clip distances remain.
    r.mc->device_view_infos.clear();
    r.mc->SetupCameraViewDist(0);
    EXPECT_EQ(r.mc->n_d, 2);
    EXPECT_FLOAT_EQ(lod1.farClipPlane, 240);

    r.mc->camera_view_infos = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}};
    // Index 3 is the last of four rows, so the next step wraps to 0. The far plane of the first
    // extra camera is then the middle value of row 0, which is 2.
    r.mc->actual_view_dist = 3;
    r.mc->ChangeCameraViewDist();
    EXPECT_EQ(r.mc->actual_view_dist, 0);
    EXPECT_FLOAT_EQ(lod1.farClipPlane, 2);
    ASSERT_FALSE(r.sc->Messages().empty());
    EXPECT_EQ(r.sc->Messages().back(), "camera dist setting :  0");
}

TEST(MainCameraController, AFastRestartAppliesTheStoredModeAgain) {
    AirfieldRig r;
    ASSERT_TRUE(r.Ok());
    // Written straight to the preferences, so the running camera still stands in mode 0 until
    // Setup reads the value again.
    r.app->Prefs().SetInt("CameraMode", 1);
    // Loading the scene has already logged a Setup, so the test compares against this count and
    // expects exactly one more.
    int setups = r.app->LogCount("<<<<<<<< Setup() >>>>>>>>>");
    r.sc->FastRestart();
    ASSERT_TRUE(r.app->RunUntilOrFail([&] { return r.sc->FastRestartsDone() == 1; }, 600, "fast restart"));
    EXPECT_EQ(r.app->LogCount("<<<<<<<< Setup() >>>>>>>>>"), setups + 1);
    EXPECT_EQ(r.mc->cameraMode, 1);
    EXPECT_TRUE(r.mc->fixedScript->Enabled());
}

TEST(MainCameraController, TheLateStepResetsMaskAndClipsEachFrameAndInsideDropsItsLayers) {
    AirfieldRig r;
    ASSERT_TRUE(r.Ok());
    // Clip values written from outside last no longer than a frame: the late step puts back 0.1
    // and 10000, and opens the mask to all layers.
    r.cam->nearClipPlane = 3;
    r.cam->farClipPlane = 50;
    r.app->RunFrames(1);
    EXPECT_FLOAT_EQ(r.cam->nearClipPlane, 0.1f);
    EXPECT_FLOAT_EQ(r.cam->farClipPlane, 10000);
    EXPECT_EQ(r.cam->cullingMask.value, 0xFFFFFFFFu);
    r.mc->InsideCamera();
    r.app->RunFrames(1);
    // "Player" 8, "UI" 5, "GUI" 9 dropped; the two names no layer bears flip bit 31 twice.
    EXPECT_EQ(r.cam->cullingMask.value, 0xFFFFFFFFu & ~(1u << 8) & ~(1u << 5) & ~(1u << 9));
}

TEST(MainCameraController, InsideHidesThePlanesOwnPartsAndFollowShowsThem) {
    AirfieldRig r;
    ASSERT_TRUE(r.Ok());
    GameObject* visual = r.app->Find("Trainer(Clone)/Visual");
    ASSERT_NE(visual, nullptr);
    r.mc->InsideCamera();
    for (Transform* c : visual->GetTransform().Children()) EXPECT_FALSE(c->GetGameObject().ActiveSelf()) << c->Name();
    // The inside view swaps the follow script's target for the inside point. FollowCamera has to
    // undo both this and the hiding.
    EXPECT_EQ(r.mc->followScript->target.Get(), r.mc->followScript->insideTarget.Get());
    r.mc->FollowCamera();
    for (Transform* c : visual->GetTransform().Children()) EXPECT_TRUE(c->GetGameObject().ActiveSelf()) << c->Name();
    EXPECT_EQ(r.mc->followScript->target.Get(), &visual->GetTransform());
}

TEST(MainCameraController, TheInsideRetryStopsOnceAnotherModeIsChosen) {
    AirfieldRig r;
    ASSERT_TRUE(r.Ok());
    // Taken from followTarget, which keeps the plane's body whichever of the two points is the
    // current target.
    Transform* visual = r.mc->followScript->followTarget.Get();
    r.mc->SetTarget(visual, nullptr);  // no inside point yet
    r.mc->InsideCamera();
    r.app->RunFor(0.35);
    // The call itself logs once, and retries at about 0.1, 0.2 and 0.3 s add more. Asking for
    // three leaves room for frame rounding.
    EXPECT_GE(r.app->LogCount("InsideCamera()"), 3) << "retries every 0.1 s";
    r.mc->FollowCamera();
    // Counted after the switch to follow. A retry still alive would add about ten lines in the
    // next second.
    int inside = r.app->LogCount("InsideCamera()");
    r.app->RunFor(1.0);
    EXPECT_EQ(r.app->LogCount("InsideCamera()"), inside);
    EXPECT_EQ(r.mc->cameraMode, 0);
    EXPECT_EQ(r.StoredMode(), 0);
}

TEST(MainCameraController, TheFixedViewGlidesToItsHolderAndAHolderChangeInFollowOnlyRecordsIt) {
    AirfieldRig r;
    ASSERT_TRUE(r.Ok());
    GameObject& holder = r.app->CreateObject("Holder2");
    holder.GetTransform().SetPosition({30, 12, -100});
    r.sc->Area(3, 1.0f, &holder.GetTransform());  // the player entered an area: the hub hands its holder on
    EXPECT_EQ(r.mc->actual_fixed_pos.Get(), &holder.GetTransform());
    // In follow mode the new holder is stored but no glide starts. FixedCamera begins the glide
    // towards whichever holder was recorded last.
    EXPECT_FALSE(r.mc->movCam);
    r.mc->FixedCamera();
    EXPECT_TRUE(r.mc->movCam);
    r.app->RunFor(8);
    EXPECT_LT((r.mc->GetTransform().Position() - Vector3{30, 12, -100}).Magnitude(), 1e-3f);
    // Without a holder the glide stops with its error line.
    r.mc->actual_fixed_pos = nullptr;
    // The glide flag is raised by hand because the finished glide needs restarting. The holder was
    // cleared first, so the next frame meets a glide with nowhere to go.
    r.mc->movCam = true;
    r.app->RunFrames(1);
    EXPECT_FALSE(r.mc->movCam);
    EXPECT_TRUE(r.app->HasLog("ERROR ! no actual_fix_pos  obj !! "));
}

TEST(MainCameraController, CrashFreezesTheFollowCameraTillANewTarget) {
    AirfieldRig r;
    ASSERT_TRUE(r.Ok());
    r.sc->Crash();
    EXPECT_TRUE(r.mc->followScript->crashed);
    Vector3 p = r.mc->GetTransform().Position();
    // The plane is moved away so that a camera still following would have to move. The position is
    // then compared exactly, as a frozen camera must not drift at all.
    r.sc->v_instantiated->GetTransform().SetPosition({20, 5, 0});
    r.app->RunFrames(30);
    EXPECT_EQ(r.mc->GetTransform().Position(), p);
    // These are the same two transforms as before, so it is the call that lifts the freeze, not a
    // change of target.
    r.sc->SetTarget(r.mc->followScript->followTarget.Get(), r.mc->followScript->insideTarget.Get());
    EXPECT_FALSE(r.mc->followScript->crashed);
    r.app->RunFrames(5);
    EXPECT_NE(r.mc->GetTransform().Position(), p);
}

// ---- the follow rig alone ----

struct FollowRig {
    TestApp app;
    CameraFollow* f = nullptr;
    Transform* target = nullptr;
    FollowRig() {
        GameObject& cam = app.CreateObject("Cam");
        cam.AddComponent<Camera>();
        f = &cam.AddComponent<CameraFollow>();
        target = &app.CreateObject("Target").GetTransform();
        target->SetPosition({0, 10, 0});
        f->reg_distance = 5;
        f->reg_height = 3;
        // Following starts with this call. Assigning target alone is not enough, as
        // NothingMovesBeforeATargetIsSet shows.
        f->TargetSetup(target, nullptr);
    }
    // A thin slab, 0.2 high, so its underside lies 0.1 below the given centre.
    void Obstacle(Vector3 centre) {
        GameObject& g = app.CreateObject("Obstacle");
        g.SetLayer(1);
        g.GetTransform().SetPosition(centre);
        g.AddComponent<BoxCollider>().size = {4, 0.2f, 4};
    }
};

TEST(CameraFollow, AnObstacleAboveBringsTheHeightDown) {
    // Against the normal height of 3, a ceiling 2 above the target brings the camera down to 1.4.
    // One at 3.8 is still sensed but leaves the full height.
    struct Case { float hitAt, height; } cases[] = {{2.0f, 1.4f}, {3.8f, 3.0f}};
    for (auto [hitAt, height] : cases) {
        SCOPED_TRACE(hitAt);
        FollowRig r;
        // The extra 0.1 puts the underside exactly hitAt above the target: for 2, the centre is at
        // 12.1 and the underside at 12.
        r.Obstacle({0, 10 + hitAt + 0.1f, 0});
        r.app.RunFrames(2);
        EXPECT_TRUE(r.f->up_sens);
        EXPECT_NEAR(r.f->height, height, 1e-3f);
    }
}

TEST(CameraFollow, AnObstacleBehindBringsTheDistanceIn) {
    // Against the normal distance of 5, a wall 1 behind the target pulls the camera in to 3. One
    // at 2 is sensed too but leaves the distance as it was.
    struct Case { float hitAt, distance; } cases[] = {{1.0f, 3.0f}, {2.0f, 5.0f}};
    for (auto [hitAt, distance] : cases) {
        SCOPED_TRACE(hitAt);
        FollowRig r;
        GameObject& g = r.app.CreateObject("Wall");
        g.SetLayer(4);
        // The wall is 0.2 thick, so the 0.1 puts its near face exactly hitAt behind the target.
        g.GetTransform().SetPosition({0, 10, -hitAt - 0.1f});
        g.AddComponent<BoxCollider>().size = {4, 4, 0.2f};
        r.app.RunFrames(2);
        EXPECT_TRUE(r.f->back_sens);
        EXPECT_NEAR(r.f->distance, distance, 1e-3f);
    }
}

TEST(CameraFollow, AnInvertedViewSitsInFrontAtTwiceTheDistanceLookingBack) {
    FollowRig r;
    r.app.RunFor(5);
    Transform& cam = r.f->GetTransform();
    EXPECT_LT((cam.Position() - Vector3{0, 13, -5}).Magnitude(), 0.05f);
    // Required makes delivery part of the test: some component on the camera object has to accept
    // the message.
    r.f->GetGameObject().SendMessage("InvertView", MessageRequire::Required);
    EXPECT_EQ(r.f->inverter, -1);
    r.app.RunFor(5);
    // Inverting flips the side and doubles the distance, so z goes from -5 to 2 * 5 = 10 while the
    // height stays at 10 + 3.
    EXPECT_LT((cam.Position() - Vector3{0, 13, 10}).Magnitude(), 0.05f);
    EXPECT_GT(Vector3::Dot(cam.Forward(), (r.target->Position() - cam.Position()).Normalized()), 0.99f);
    r.f->InvertView();
    EXPECT_EQ(r.f->inverter, 1);
}

TEST(CameraFollow, TheNearClipGrowsWithHeightAfterOneSecond) {
    FollowRig r;
    Camera* cam = r.f->GetComponent<Camera>();
    // The routine takes its start values after one second, so this must be set before then to
    // become the lower end of the range.
    cam->nearClipPlane = 0.4f;
    r.app.RunFor(1.2);  // the routine has taken its start values
    float startY = r.f->GetTransform().Position().y;
    EXPECT_NEAR(cam->nearClipPlane, 0.4f, 0.02f);
    // Subtracting the ride height of 3 puts the camera itself 75 above its start. That is half of
    // 150, so the near clip is 0.4 + 0.5 * (1 - 0.4) = 0.7.
    r.target->SetPosition({0, startY + 75 - 3, 0});  // the camera rides 3 m above its target
    r.app.RunFor(8);
    EXPECT_NEAR(cam->nearClipPlane, 0.7f, 0.02f) << "halfway to 150 m up: halfway to 1 m";
    // Far beyond 150 up, the near clip must stop at 1 and not keep growing.
    r.target->SetPosition({0, startY + 400, 0});
    r.app.RunFor(8);
    EXPECT_NEAR(cam->nearClipPlane, 1.0f, 1e-4f);
}

TEST(CameraFollow, DestroyHeliMakesItsColliderSolidAndLetsItTrail) {
    FollowRig r;
    auto& c = r.f->GetGameObject().AddComponent<SphereCollider>();
    // Starts as a trigger so that the switch to a solid collider can be seen.
    c.isTrigger = true;
    r.f->GetGameObject().SendMessage("DestroyHeli");
    EXPECT_TRUE(r.f->destroyed);
    EXPECT_FALSE(c.isTrigger);
    EXPECT_FLOAT_EQ(r.f->damping, 0.1f);
}

TEST(CameraFollow, NothingMovesBeforeATargetIsSet) {
    TestApp app;
    GameObject& cam = app.CreateObject("Cam");
    auto& f = cam.AddComponent<CameraFollow>();
    f.target = &app.CreateObject("T").GetTransform();
    cam.GetTransform().SetPosition({1, 2, 3});
    app.RunFrames(10);
    EXPECT_EQ(cam.GetTransform().Position(), (Vector3{1, 2, 3}));
}

// ---- the orbit camera and the floor triggers ----

TEST(TouchOrbit, OneFingerMovingMoreThanFivePixelsTurnsItAndTwoFingersDoNot) {
    TestApp app;
    auto* input = app.GetSystem<InputSystem>();
    ASSERT_NE(input, nullptr);
    auto& orbit = app.Spawn<TouchOrbit>("Orbit");
    orbit.target = &app.CreateObject("T").GetTransform();
    // Wide limits keep the turn of 30 measured below from being cut off.
    orbit.xMinLimit = -360;
    orbit.xMaxLimit = 360;
    app.RunFrames(1);
    input->BeginTouch(0, {100, 100});
    app.RunFrames(1);
    // Four pixels is under the threshold, so the orbit must stay still.
    input->MoveTouch(0, {104, 100});
    app.RunFrames(1);
    EXPECT_FALSE(orbit.canMove);
    EXPECT_EQ(orbit.x, 0);
    input->MoveTouch(0, {110, 100});
    app.RunFrames(1);
    EXPECT_TRUE(orbit.canMove);
    // The turn uses the step since the last frame, 110 - 104 = 6 pixels, and gives 6 * 250 * 0.02
    // = 30. Counting from the first touch would give 50.
    EXPECT_NEAR(orbit.x, 6 * 250 * 0.02f, 1e-3f);
    float x = orbit.x;
    input->BeginTouch(1, {500, 500});
    app.RunFrames(1);
    // A move of 40 pixels is well over the threshold, so it is the second finger that holds the
    // orbit still.
    input->MoveTouch(0, {150, 100});
    app.RunFrames(1);
    EXPECT_EQ(orbit.x, x);
}

TEST(Floor_Trigger, ABodyEnteringReportsTheFloorAndHeightToTheHub) {
    AirfieldRig r;
    ASSERT_TRUE(r.Ok());
    GameObject& g = r.app->CreateObject("Floor2");
    g.GetTransform().SetPosition({0, 50, 0});
    g.AddComponent<BoxCollider>().isTrigger = true;
    auto& ft = g.AddComponent<Floor_Trigger>();
    ft.thisFloor = 2;
    ft.max_height = 35;
    GameObject& ball = r.app->CreateObject("Ball");
    // The ball starts above the trigger and falls into it, which is why it needs a Rigidbody as
    // well as a collider.
    ball.GetTransform().SetPosition({0, 52, 0});
    ball.AddComponent<SphereCollider>();
    ball.AddComponent<Rigidbody>();
    ASSERT_TRUE(r.app->RunUntilOrFail([&] { return r.sc->actual_floor == 2; }, 120, "floor"));
    // The trigger's height limit passes through the hub to the follow camera, so both ends of the
    // chain are checked.
    EXPECT_FLOAT_EQ(r.mc->followScript->max_height, 35);
}

// ---- a headless flight of the shipped plane ----

TEST(MainCameraController, TheFollowCameraKeepsTheShippedPlaneInViewThroughAFlight) {
    AirfieldRig r;
    ASSERT_TRUE(r.Ok());
    ASSERT_TRUE(r.app->RunUntilOrFail([&] { return r.sc->start2; }, kFrames10s, "start2"));
    InputController* input = r.sc->inputController.Get();
    ASSERT_NE(input, nullptr);
    input->control_mode = 5;  // the test holds the sticks
    Transform& visual = r.app->Find("Trainer(Clone)/Visual")->GetTransform();
    Transform& body = r.app->Find("Trainer(Clone)/Body")->GetTransform();
    const float startZ = body.Position().z;
    float maxHeight = 0, maxAway = 0;
    int outOfView = 0;
    // 25 seconds of flight. The inputs are written anew before each frame, so every step runs with
    // the values chosen for it.
    for (int frame = 0; frame < 60 * 25; ++frame) {
        float t = frame / 60.0f;
        input->thrust_input = 1;
        input->elevator_input = body.Position().y < 20 ? -0.5f : -0.05f;  // pull to rotate and climb
        input->roll_input = t > 12 && t < 13 ? 0.4f : 0;                 // then a turn
        r.app->RunFrames(1);
        Vector3 v = r.cam->WorldToViewportPoint(visual.Position());
        // In view means inside the viewport on both axes and beyond the near plane. Without the
        // depth test, a point behind the camera could pass.
        bool seen = v.x > 0 && v.x < 1 && v.y > 0 && v.y < 1 && v.z > r.cam->nearClipPlane;
        // The first 31 frames don't count, which gives the camera about half a second to settle.
        if (!seen && frame > 30) ++outOfView;
        maxHeight = std::max(maxHeight, body.Position().y);
        // Distance away is the sum of the z and x offsets, not a straight line. It is a rough
        // measure that is enough for the limit of 50.
        maxAway = std::max(maxAway, std::fabs(body.Position().z - startZ) + std::fabs(body.Position().x));
    }
    EXPECT_GT(maxHeight, 5) << "the plane took off";
    EXPECT_GT(maxAway, 50) << "and flew away";
    EXPECT_EQ(outOfView, 0);
    EXPECT_EQ(r.app->ErrorCount(), 0);
}

TEST(CameraFollow, EachTargetSetUpKeepsOneNearClipRoutine) {
    FollowRig r;
    // The rig's constructor has already called TargetSetup once, so this count includes its
    // routine. Further calls must replace that routine or keep it, not add another.
    size_t one = r.app.Routines().Count();
    r.f->TargetSetup(r.target, nullptr);
    r.f->TargetSetup(r.target, nullptr);
    EXPECT_EQ(r.app.Routines().Count(), one);
    // Runs past the one-second wait in the near clip routine, so a duplicate that starts late
    // would show as well.
    r.app.RunFor(1.5);
    EXPECT_EQ(r.app.Routines().Count(), one);
}

// ---- the fixed rig ----

TEST(FixedCamera, ZoomsByDistanceAndTheRocketRangeComesAndGoes) {
    TestApp app;
    GameObject& cam = app.CreateObject("Cam");
    cam.AddComponent<Camera>();
    auto& fc = cam.AddComponent<FixedCamera>();
    fc.min_dist = 10;
    fc.max_dist = 60;
    fc.max_field_of_view = 60;
    fc.min_field_of_view = 20;
    app.RunFrames(1);
    // The view narrows in a straight line from 60 at distance 10 to 20 at 60: for 35, (35 - 10) /
    // 50 = 0.5 gives 60 - 0.5 * 40 = 40. Distances of 5 and 80 are held at the ends.
    struct Case { float d, fov; } first[] = {{5, 60}, {35, 40}, {80, 20}};
    for (auto [d, fov] : first) EXPECT_NEAR(fc.FieldOfViewAt(d), fov, 1e-4f) << d;
    fc.SetDist(5, 200);
    // The midpoint of the new range, (102.5 - 5) / 195 = 0.5, gives 40 again.
    EXPECT_NEAR(fc.FieldOfViewAt(102.5f), 40, 1e-4f);
    EXPECT_NEAR(fc.FieldOfViewAt(200), 20, 1e-4f);
    fc.RestoreDist();
    for (auto [d, fov] : first) EXPECT_NEAR(fc.FieldOfViewAt(d), fov, 1e-4f) << d;
    // A range of no width: the widest view, never a division by zero.
    fc.SetDist(30, 30);
    EXPECT_FLOAT_EQ(fc.FieldOfViewAt(30), 60);
    EXPECT_EQ(fc.dist_norm, 0);

    // On the loop: the rig turns to its target and sets the field of view.
    Transform& t = app.CreateObject("T").GetTransform();
    t.SetPosition({0, 0, 35});
    // The zero-width range is still set and would give 60 for any distance near 30, so the normal
    // range has to return before 35 can give 40.
    fc.RestoreDist();
    fc.target = &t;
    app.RunFrames(1);
    EXPECT_NEAR(cam.GetComponent<Camera>()->fieldOfView, 40, 1e-3f);
}

}  // namespace
}  // namespace pw
