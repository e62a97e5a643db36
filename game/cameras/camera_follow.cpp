/*
 * Steers the camera object around a target in two modes. TargetSetup arms the rig; after that
 * Update picks a height and distance for the mode, shortens them by two rays outside VR, moves the
 * camera and then turns it. Inside and RegularFollow switch modes by swapping `target` and the
 * damping values, so both share Update's path. The inside view in VR goes another way: Update
 * steps aside and LateUpdate copies the target's pose.
 */
#include "game/cameras/camera_follow.h"

#include "engine/core/app.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_api.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "game/cameras/camera_scene.h"
#include "game/common/vr_helper.h"

namespace pw {

// MainCameraController::Crashed sends "Crash" by its name, so renaming that method means changing
// the string there too.
void CameraFollow::Reflect(TypeBuilder<CameraFollow>& t) {
    PW_FIELD(t, target);
    PW_FIELD(t, heliFar);
    PW_FIELD(t, distance);
    PW_FIELD(t, height);
    PW_FIELD(t, damping);
    PW_FIELD(t, smoothRotation);
    PW_FIELD(t, rotationDamping);
    PW_FIELD(t, reg_distance);
    PW_FIELD(t, reg_height);
    PW_FIELD(t, inside_distance);
    PW_FIELD(t, inside_height);
    PW_FIELD(t, lm);
    PW_MESSAGE(t, InvertView);
    PW_MESSAGE(t, Crash);
    PW_MESSAGE(t, DestroyHeli);
}

void CameraFollow::Awake() { thisTfm = &GetTransform(); }

void CameraFollow::Start() { inverter = 1; }

void CameraFollow::Update() {
    if (!started || !target) return;
    const bool vr = VRHelper::IsVR(GetApp());
    if (vr && inside) return;
    Transform& me = GetTransform();
    up_sens = back_sens = false;
    heading = target->Position() - me.Position();
    if (inside) {
        distance = inside_distance;
        height = inside_height;
    } else {
        height = reg_height;
        // Set afresh each frame, so a distance shortened by last frame's ray does not stick. With
        // reg_distance 5 this gives 5 behind, or 10 when inverted.
        distance = inverter > 0 ? reg_distance : 2 * reg_distance;
    }
    wantedPosition = target->Position();
    groundHeading = Vector3::Scale(heading, xz);
    // The target's backward direction serves the ray and the wanted position: worked out once.
    const Vector3 back = -target->Forward();
    fwd = back * 10.0f;
    if (!vr && !inside) {
        const QueryFilter filter{lm, QueryTriggerInteraction::UseGlobal};
        // The ray reaches ten times the height: 15 for a height of 1.5. A hit at 1.8 gives 1.8 -
        // 0.6 = 1.2, below 1.5, so the height drops to 1.2.
        if (Physics::Raycast(wantedPosition, Vector3::Up(), hit, height * 10, filter)) {
            norm_dist1 = hit.distance - 0.6f;
            if (norm_dist1 < reg_height) height = norm_dist1;
            up_sens = true;
            if (GetApp().Options().debugBuild) {
                Log::Debug("hit.distance = " + std::to_string(hit.distance));
                Log::Debug("norm_dist1 = " + std::to_string(norm_dist1));
            }
        }
        // The height used here no longer matters; the reach is five times the distance. Only a hit
        // nearer than a third of reg_distance changes the distance.
        if (Physics::Raycast(wantedPosition, fwd.Normalized(), hit2, distance * 5, filter)) {
            norm_dist2 = hit2.distance * 3;
            if (norm_dist2 < reg_distance) distance = norm_dist2;
            back_sens = true;
            if (GetApp().Options().debugBuild) Log::Debug("hit.distance2 = " + std::to_string(hit2.distance));
        }
    }
    const float dt = GetApp().GetTime().deltaTime;
    // The rotation turned from, read before the move (a move leaves it as it is).
    const Quaternion turnedFrom = me.Rotation();
    if (!crashed) {
        Vector3 wanted = target->Position() + (back * distance) * inverter + Vector3::Up() * height;
        // Moves a share of the remaining way: at 0.02 s a frame and damping 5, a tenth of it.
        me.SetPosition(Vector3::Lerp(me.Position(), wanted, dt * damping));
    }
    if (!smoothRotation) {
        // Reads the position after the move, so the camera faces the target exactly, and takes the
        // target's up, so it rolls with it.
        me.SetRotation(Quaternion::LookRotation(target->Position() - me.Position(), target->Up()));
        return;
    }
    // Outside, the heading is the one measured before this frame's move, and world up keeps the
    // target's roll out of the view.
    wantedRotation = inside ? Quaternion::LookRotation(target->Forward() * inverter, target->Up())
                            : Quaternion::LookRotation(groundHeading, Vector3::Up());
    me.SetRotation(Quaternion::Lerp(turnedFrom, wantedRotation, dt * rotationDamping));
}

// Takes over the case that Update leaves at once, copying the pose without smoothing.
void CameraFollow::LateUpdate() {
    // The VR switch is asked last: it answers off, and the main camera controller asks it every frame.
    if (!inside || !target || !VRHelper::IsVR(GetApp())) return;
    GetTransform().SetPositionAndRotation(target->Position(), target->Rotation());
}

// A null target clears the targets, which stops Update at its first check, but leaves `started`
// and a running near-clip routine as they are.
void CameraFollow::TargetSetup(Transform* tmp_target, Transform* inside_t) {
    distance = reg_distance;
    height = reg_height;
    insideTarget = inside_t;
    followTarget = tmp_target;
    target = tmp_target;
    if (tmp_target) target_local_scale = tmp_target->LocalScale();
    if (!tmp_target) return;
    started = true;
    // One near-clip routine per rig: each target set-up would otherwise add another.
    if (nearClip_) StopCoroutine(nearClip_);
    nearClip_ = StartCoroutine(UpdateNearClipDistance());
}

// Returns false with nothing changed while no inside point is set;
// MainCameraController::InsideCamera relies on that answer to try again later.
bool CameraFollow::Inside() {
    if (!insideTarget) return false;
    inside = true;
    rotationDamping = 25;
    target = insideTarget;
    damping = 25;
    if (ICameraScene* scene = FindCameraScene(GetApp()))
        if (GameObject* body = scene->BodyMesh())
            if (auto* r = body->GetComponent<Renderer>()) r->SetEnabled(false);
    UpdatePlaneVisibility();
    return true;
}

// Undoes Inside. The damping values are fixed numbers here, so the ones from scene data do not
// come back.
void CameraFollow::RegularFollow() {
    if (ICameraScene* scene = FindCameraScene(GetApp()))
        if (GameObject* body = scene->BodyMesh())
            if (auto* r = body->GetComponent<Renderer>()) r->SetEnabled(true);
    if (auto* cam = GetComponent<Camera>()) cam->nearClipPlane = 0.4f;
    inside = false;
    rotationDamping = 12;
    target = followTarget;
    damping = 10;
    UpdatePlaneVisibility();
}

// Reads `inside`, so callers set it first. The children are switched rather than the body, which
// stays active itself.
void CameraFollow::UpdatePlaneVisibility() {
    if (VRHelper::IsVR(GetApp())) return;
    ICameraScene* scene = FindCameraScene(GetApp());
    Transform* body = scene ? scene->PlaneVisualBody() : nullptr;
    if (!body) return;
    for (Transform* child : body->Children()) child->GetGameObject().SetActive(!inside);
}

// The low damping makes the camera drift slowly; it lasts until Inside or RegularFollow sets
// another value.
void CameraFollow::DestroyHeli() {
    destroyed = true;
    if (auto* c = GetComponent<Collider>()) c->isTrigger = false;
    damping = 0.1f;
}

// Raises the near clip plane from its starting value to 1 over a climb of 150. From 0.4, a climb
// of 75 gives k = 0.5 and a plane at 0.7. Height and clip are sampled after the one-second wait,
// and the loop runs until no camera is left or TargetSetup stops it.
Routine CameraFollow::UpdateNearClipDistance() {
    co_await Wait(1.0);
    Ref<Camera> cam = GetComponent<Camera>();
    if (!cam) co_return;
    const float startClip = cam->nearClipPlane;
    const float startHeight = GetTransform().Position().y;
    const float top = startHeight + 150;
    while (true) {
        if (!cam) cam = GetComponent<Camera>();   // the camera went: another one on the object
        if (!cam) co_return;
        float k = Mathf::Clamp01((GetTransform().Position().y - startHeight) / (top - startHeight));
        cam->nearClipPlane = Mathf::Lerp(startClip, 1.0f, k);
        co_await NextFrame();
    }
}

}  // namespace pw
