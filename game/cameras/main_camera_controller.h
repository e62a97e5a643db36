// MainCameraController: the main camera of a game scene (single instance, on "Main Camera" with
// CameraFollow and FixedCamera). It switches the view between follow (0), fixed (1) and inside (2),
// stores the choice under "CameraMode" and applies the stored one at start1 (Setup); it sets the
// far clips of the main and scenery cameras from a table of view distances, glides the camera to
// the fixed holder in fixed mode, and passes targets and crashes to the rigs.
//
// Guarantees: each switch stores its mode at once; a stored mode outside 0..2 applies no mode; a
// device index past the end of the view-distance table uses its last entry. The inside switch
// retries every 0.1 s of scaled time while no inside target exists, and only while the mode is
// still inside. Sharp edge, on purpose: the late step resets the main camera's culling mask (all
// layers, less the inside view's own in inside mode) and its clip planes (0.1 m, 10000 m) every
// frame, so masks and clips set by the switches hold only until then.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/layers.h"
#include "engine/core/object.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class Camera;
class CameraFollow;
class FixedCamera;

// A follow-camera preset that the visual bodies hand to the camera controller.
struct CameraFollowInfo {
    float distance = 5;
    float height = 1.5f;
    static void Reflect(TypeBuilder<CameraFollowInfo>& t);
};

class MainCameraController : public Behaviour {
public:
    struct CameraViewInfo {
        float max_dist_main = 1000, max_dist_lod1 = 2000, max_dist_lod2 = 4000;
        static void Reflect(TypeBuilder<CameraViewInfo>& t);
    };

    static MainCameraController* Instance();

    LayerMask main_camera_mask_follow = LayerMask::All();
    LayerMask main_camera_mask_inside = LayerMask::All();
    Ref<Transform> actual_fixed_pos;
    int cameraMode = 0;
    std::vector<CameraViewInfo> camera_view_infos;
    std::vector<CameraViewInfo> device_view_infos;
    Ref<CameraFollow> followScript;
    Ref<pw::FixedCamera> fixedScript;
    Ref<Camera> sky_camera;
    std::vector<Ref<Camera>> otherCameras;
    Ref<GameObject> active_camera;
    Ref<Camera> lod1_camera, lod2_camera;
    int actual_view_dist = 0;
    Ref<GameObject> cockpitPrefab;
    Ref<GameObject> cockpitObj;
    Ref<Camera> cachedCamera;
    std::vector<std::string> vrNonGameCamLayers{"Player", "Cockpit", "UI", "GUI", "CONTROLS_GUI"};
    int n_d = 0;
    float skyBoxSize = 0;
    // The sky dome's object (its SkyFollower lives in a higher tier): told "ResizeMe" with the size.
    Ref<GameObject> skyFollowerScript;
    bool movCam = false;

    static void Reflect(TypeBuilder<MainCameraController>& t);
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    Camera* GetMainCamera();
    void Setup();
    void ChangeCamera();
    void FollowCamera();
    void FixedCamera();
    void InsideCamera();
    void SetupCameraViewDist(int dv);
    void ChangeCameraViewDist();
    void SetTarget(Transform* target, Transform* insideTarget);
    void Crashed();
    void SetFollowCam(const CameraFollowInfo& info);
    void ChangeFixedHolder(Transform* holder);
    void MyReset();

private:
    // The main camera for the VR switch's answer `vr`, asked already.
    Camera* GetMainCamera(bool vr);
    Routine WaitForStart();
    Routine RetryInside();
    void ApplyMode();
    void CopyFieldOfView(float fov);
    // The follow and inside switches: the chase rig on, the fixed one off, a 60-degree view.
    void ChaseRigOn(int mode, LayerMask mask);
    void ApplyTier(const CameraViewInfo& tier);
    bool retryRunning_ = false;
    // The layer named "Everything" (none is: -1, every bit), found again when the names change.
    int everythingLayer_ = -1;
    uint32_t layerNamesSeen_ = 0;
};

}  // namespace pw
