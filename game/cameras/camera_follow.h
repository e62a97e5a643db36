// CameraFollow: the chase and inside camera on the main camera object. Each frame it moves towards
// a point behind and above its target (smoothed by frame time times `damping`) and turns towards
// it; two rays against `lm` (up from the target, and backwards) bring the height and distance in
// where something is in the way. Inside, it sits at the aircraft's inside point, looking where the
// aircraft looks, and the plane's own visual parts are hidden. "Crash" freezes its position (it
// keeps turning to the wreck) until MyReset; "InvertView" puts it in front of the aircraft at twice
// the distance.
//
// Guarantees: nothing moves before a target is set; one near-clip routine runs per rig (a new
// target set-up stops the previous one).
#pragma once

#include "engine/core/component.h"
#include "engine/core/layers.h"
#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/physics/physics_types.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class CameraFollow : public Behaviour {
public:
    Ref<Transform> thisTfm;
    Ref<Transform> target;
    Ref<Transform> heliFar;
    float distance = 3;
    float height = 3;
    float damping = 5;
    bool smoothRotation = true;
    float rotationDamping = 10;
    Ref<Transform> insideTarget;
    Ref<Transform> followTarget;
    bool inside = false;
    Vector3 wantedPosition;
    Quaternion wantedRotation = Quaternion::Identity();
    bool destroyed = false;
    bool started = false;
    float reg_distance = 5, reg_height = 1.5f;
    float inside_distance = 0, inside_height = 0;
    float max_height = 0;               // written by the floor triggers; not read here
    Vector3 target_local_scale{1, 1, 1};
    Vector3 xz{1, 1, 1};
    Vector3 heading, groundHeading;
    RaycastHit hit2, hit;
    LayerMask lm{18};                   // layers 1 and 4
    Vector3 fwd;
    float norm_dist1 = 0, norm_dist2 = 0;
    bool up_sens = false, back_sens = false;
    float inverter = 1;
    bool crashed = false;

    static void Reflect(TypeBuilder<CameraFollow>& t);
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

    void TargetSetup(Transform* tmp_target, Transform* inside_t);
    bool Inside();
    void RegularFollow();
    void MyReset() { crashed = false; }
    void UpdatePlaneVisibility();
    void InvertView() { inverter = inverter > 0 ? -1.0f : 1.0f; }
    void Crash() { crashed = true; }
    void DestroyHeli();
    Routine UpdateNearClipDistance();

private:
    RoutineHandle nearClip_;
    bool nearClipRunning_ = false;
};

}  // namespace pw
