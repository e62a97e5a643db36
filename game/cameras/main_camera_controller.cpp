/*
 * Switches the main camera between follow (0), fixed (1) and inside (2) and keeps the choice in
 * the preferences. WaitForStart holds back the stored mode until the scene hub reports its start;
 * after that ChangeCamera steps through the modes. Each mode enables one of the two rig scripts
 * and disables the other, as both turn the camera. LateUpdate glides to the fixed holder while
 * `movCam` is set, then writes the camera's clip planes and culling mask.
 */
#include "game/cameras/main_camera_controller.h"

#include <cmath>

#include "engine/core/app.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "game/cameras/camera_follow.h"
#include "game/cameras/camera_scene.h"
#include "game/cameras/fixed_camera.h"
#include "game/common/vr_helper.h"

namespace pw {

namespace {
constexpr float kGlideRate = 2.0f;            // per second of frame time
constexpr double kInsideRetrySeconds = 0.1;   // scaled
constexpr float kFieldOfView = 60.0f;
}  // namespace

void CameraFollowInfo::Reflect(TypeBuilder<CameraFollowInfo>& t) {
    PW_FIELD(t, distance);
    PW_FIELD(t, height);
}

void MainCameraController::CameraViewInfo::Reflect(TypeBuilder<CameraViewInfo>& t) {
    PW_FIELD(t, max_dist_main);
    PW_FIELD(t, max_dist_lod1);
    PW_FIELD(t, max_dist_lod2);
}

MainCameraController* MainCameraController::Instance() { return InstanceOf<MainCameraController>(); }

void MainCameraController::Reflect(TypeBuilder<MainCameraController>& t) {
    PW_FIELD(t, main_camera_mask_follow);
    PW_FIELD(t, main_camera_mask_inside);
    PW_FIELD(t, actual_fixed_pos);
    PW_FIELD(t, camera_view_infos);
    PW_FIELD(t, device_view_infos);
    PW_FIELD(t, followScript);
    PW_FIELD(t, fixedScript);
    PW_FIELD(t, sky_camera);
    PW_FIELD(t, otherCameras);
    PW_FIELD(t, active_camera);
    PW_FIELD(t, lod1_camera);
    PW_FIELD(t, lod2_camera);
    PW_FIELD(t, skyFollowerScript);
    PW_FIELD(t, cockpitPrefab);
    PW_FIELD(t, vrNonGameCamLayers);
    PW_MESSAGE(t, ChangeCamera);
    PW_MESSAGE(t, ChangeCameraViewDist);
}

// The cockpit is made hidden; LateUpdate shows it in inside mode under VR.
void MainCameraController::Awake() {
    GetApp().Instances().Set(this);
    if (cockpitPrefab) {
        cockpitObj = GetApp().Instantiate(*cockpitPrefab);
        if (cockpitObj) cockpitObj->SetActive(false);
    }
}

void MainCameraController::Start() { StartCoroutine(WaitForStart()); }

// Looks the hub up again each frame, so one that appears late is still found.
Routine MainCameraController::WaitForStart() {
    while (true) {
        ICameraScene* scene = FindCameraScene(GetApp());
        if (scene && scene->Start1()) break;
        co_await NextFrame();
    }
    Setup();
}

Camera* MainCameraController::GetMainCamera() { return GetMainCamera(VRHelper::IsVR(GetApp())); }

// Outside VR this object's own camera comes first, cached and looked up again if it goes. VR skips
// it for the App's main camera, then for an object found by name. The result can be null, so
// callers check it.
Camera* MainCameraController::GetMainCamera(bool vr) {
    if (!vr) {
        if (!cachedCamera) cachedCamera = GetComponent<Camera>();
        if (cachedCamera) return cachedCamera.Get();
    }
    if (Camera* main = Camera::Main(GetApp())) return main;
    GameObject* go = GetApp().Find("Main Camera");
    return go ? go->GetComponent<Camera>() : nullptr;
}

void MainCameraController::Setup() {
    Log::Info(" MainCameraController     <<<<<<<< Setup() >>>>>>>>> ");
    cameraMode = GetApp().Prefs().GetInt("CameraMode", 0);
    ApplyMode();
}

void MainCameraController::ChangeCamera() {
    // Runs 0, 1, 2, 0. The remainder also brings a large stored mode back into range: 7 becomes 2.
    cameraMode = (cameraMode + 1) % 3;
    ApplyMode();
}

void MainCameraController::ApplyMode() {
    switch (cameraMode) {
        case 0: FollowCamera(); break;
        case 1: FixedCamera(); break;
        case 2: InsideCamera(); break;
        default: break;  // a stored mode from elsewhere applies none
    }
}

// A list with entries takes precedence over the sky camera, even if its references are empty.
void MainCameraController::CopyFieldOfView(float fov) {
    if (!otherCameras.empty()) {
        for (auto& c : otherCameras)
            if (c) c->fieldOfView = fov;
    } else if (sky_camera) {
        sky_camera->fieldOfView = fov;
    }
}

// Shared by the follow and inside modes. Clearing `movCam` ends a glide towards the fixed holder,
// which would otherwise pull against the follow script.
void MainCameraController::ChaseRigOn(int mode, LayerMask mask) {
    cameraMode = mode;
    movCam = false;
    if (followScript) followScript->SetEnabled(true);
    if (fixedScript) fixedScript->SetEnabled(false);
    if (Camera* cam = GetMainCamera()) {
        cam->cullingMask = mask;
        cam->fieldOfView = kFieldOfView;
        CopyFieldOfView(cam->fieldOfView);
    }
}

void MainCameraController::FollowCamera() {
    Log::Info(" MainCameraController     <<<<<<<< FollowCamera() >>>>>>>>> ");
    ChaseRigOn(0, main_camera_mask_follow);
    if (followScript) followScript->RegularFollow();
    GetApp().Prefs().SetInt("CameraMode", 0);
}

void MainCameraController::FixedCamera() {
    Log::Info(" MainCameraController     <<<<<<<< FixedCamera() >>>>>>>>> ");
    cameraMode = 1;
    if (Camera* cam = GetMainCamera()) cam->cullingMask = main_camera_mask_follow;
    if (followScript) followScript->SetEnabled(false);
    if (fixedScript) fixedScript->SetEnabled(true);
    // Starts the glide in LateUpdate; the fixed script itself only turns and zooms.
    movCam = true;
    GetApp().Prefs().SetInt("CameraMode", 1);
}

void MainCameraController::InsideCamera() {
    Log::Info(" MainCameraController     <<<<<<<< InsideCamera() >>>>>>>>> ");
    ChaseRigOn(2, main_camera_mask_inside);
    // Inside() fails until the follow script has an inside point. The flag keeps one retry
    // pending, even when the player leaves this mode and returns within the wait.
    if ((!followScript || !followScript->Inside()) && !retryRunning_) StartCoroutine(RetryInside());
    GetApp().Prefs().SetInt("CameraMode", 2);
}

Routine MainCameraController::RetryInside() {
    retryRunning_ = true;
    co_await Wait(kInsideRetrySeconds);
    // Cleared before InsideCamera is called, because that call starts the next retry only while
    // the flag is off.
    retryRunning_ = false;
    // A later switch to another mode ends the retries: the inside view is no longer wanted.
    if (cameraMode == 2) InsideCamera();
}

// Each LOD camera starts where the tier before it ends: with distances 1000, 3000 and 8000, lod1
// covers 1000 to 3000 and lod2 covers 3000 to 8000.
void MainCameraController::ApplyTier(const CameraViewInfo& tier) {
    if (Camera* cam = GetMainCamera()) cam->farClipPlane = tier.max_dist_main;
    if (lod1_camera) {
        lod1_camera->nearClipPlane = tier.max_dist_main;
        lod1_camera->farClipPlane = tier.max_dist_lod1;
    }
    if (lod2_camera) {
        lod2_camera->nearClipPlane = tier.max_dist_lod1;
        lod2_camera->farClipPlane = tier.max_dist_lod2;
    }
}

void MainCameraController::SetupCameraViewDist(int dv) {
    if (device_view_infos.empty()) return;
    // Clamps to the list: with three tiers, -1 gives 0 and 7 gives 2. The empty list is turned
    // away first, as its last index would be -1.
    n_d = dv < 0 ? 0 : std::min(dv, int(device_view_infos.size()) - 1);
    const CameraViewInfo& tier = device_view_infos[size_t(n_d)];
    ApplyTier(tier);
    // The lod2 distance wins when both cameras exist; with neither, the size stays as it was.
    if (lod1_camera) skyBoxSize = tier.max_dist_lod1;
    if (lod2_camera) skyBoxSize = tier.max_dist_lod2;
    if (skyFollowerScript) {
        // Whole metres; a size past int's range (or not a number) is no size.
        const bool fits = std::fabs(skyBoxSize) < 2.0e9f;
        skyFollowerScript->SendMessage("ResizeMe", fits ? int(skyBoxSize) : 0);
    }
}

// Steps through camera_view_infos, a separate list from the one SetupCameraViewDist uses, and
// wraps to 0 after the last entry.
void MainCameraController::ChangeCameraViewDist() {
    if (camera_view_infos.empty()) return;
    actual_view_dist += 1;
    if (actual_view_dist >= int(camera_view_infos.size())) actual_view_dist = 0;
    ApplyTier(camera_view_infos[size_t(actual_view_dist)]);
    if (ICameraScene* scene = FindCameraScene(GetApp()))
        scene->OnScreenMessage("camera dist setting :  " + std::to_string(actual_view_dist));
}

void MainCameraController::SetTarget(Transform* target, Transform* insideTarget) {
    if (followScript) {
        // Lifts the position freeze left by a crash, so the camera can move to the new target.
        followScript->MyReset();
        followScript->TargetSetup(target, insideTarget);
    }
    if (fixedScript) fixedScript->target = target;
}

// Goes to this object by message name rather than through followScript.
void MainCameraController::Crashed() { GetGameObject().SendMessage("Crash"); }

void MainCameraController::SetFollowCam(const CameraFollowInfo& info) {
    if (followScript) {
        // The follow script copies these into its working distance and height each frame outside
        // the inside view, so a change shows at its next Update.
        followScript->reg_distance = info.distance;
        followScript->reg_height = info.height;
    }
    if (Camera* cam = GetMainCamera()) cam->cullingMask = main_camera_mask_follow;
}

void MainCameraController::ChangeFixedHolder(Transform* holder) {
    actual_fixed_pos = holder;
    // In the other modes the holder is just stored, and the glide begins when FixedCamera is
    // chosen.
    if (cameraMode == 1) movCam = true;
}

void MainCameraController::MyReset() {
    if (followScript) followScript->MyReset();
}

void MainCameraController::LateUpdate() {
    Transform& me = GetTransform();
    if (movCam) {
        if (actual_fixed_pos) {
            // At 0.02 s a frame k is 0.04 of the remaining way. The clamp keeps a frame longer
            // than half a second from overshooting the holder.
            const float k = Mathf::Clamp01(kGlideRate * GetApp().GetTime().deltaTime);
            me.SetPosition(Vector3::Lerp(me.Position(), actual_fixed_pos->Position(), k));
            // Once the camera has arrived the glide ends, so a holder that moves later is not
            // followed until a new holder or switch sets `movCam` again.
            if ((me.Position() - actual_fixed_pos->Position()).Magnitude() < 0.00001f) movCam = false;
        } else {
            Log::Error(" MainCameraController     <<<<<<<< MoveFixedCamera() >>>>>>>>> ERROR ! no actual_fix_pos  obj !! ");
            movCam = false;
        }
    }
    // The VR switch is asked once a frame: its answer stands for the frame.
    const bool vr = VRHelper::IsVR(GetApp());
    Camera* cam = GetMainCamera(vr);
    if (!cam) return;
    const LayerTable& layers = GetApp().Layers();
    // Looks the name up again only when the layer table's version changes, not every frame.
    if (layerNamesSeen_ != layers.Version()) {
        layerNamesSeen_ = layers.Version();
        everythingLayer_ = layers.NameToLayer("Everything");  // no layer bears it: -1, every bit
    }
    uint32_t mask = uint32_t(everythingLayer_);
    cam->nearClipPlane = 0.1f;
    cam->farClipPlane = 10000.0f;
    if (cameraMode == 2) {
        if (cockpitObj) cockpitObj->SetActive(vr);
        for (const std::string& name : vrNonGameCamLayers) {
            const int layer = layers.NameToLayer(name);
            // The mask starts with every bit set, so the flip removes the layer: layer 5 clears
            // bit 5. A name listed twice would flip its bit back on. The remainder keeps the shift
            // below 32.
            mask ^= 1u << (unsigned(layer) % 32u);
        }
        // The cockpit graphics follow the inside point in VR only (VR_Cockpit comes with the VR layer).
        if (cockpitObj && followScript && followScript->insideTarget)
            cockpitObj->GetTransform().SetPositionAndRotation({0, -1000, 0}, followScript->insideTarget->Rotation());
    } else if (cockpitObj) {
        cockpitObj->SetActive(false);
    }
    cam->cullingMask = LayerMask{mask};
}

}  // namespace pw
