/*
 * Keeps a standing camera turned towards its target and narrows the field of view as the target
 * gets farther away. LateUpdate measures the distance, gets the view from FieldOfViewAt, copies it
 * to the extra cameras and then turns. The position is left alone.
 */
#include "game/cameras/fixed_camera.h"

#include "engine/core/app.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"

namespace pw {

FixedCamera* FixedCamera::Instance() { return InstanceOf<FixedCamera>(); }

void FixedCamera::Reflect(TypeBuilder<FixedCamera>& t) {
    PW_FIELD(t, target);
    PW_FIELD(t, damping);
    PW_FIELD(t, smooth);
    PW_FIELD(t, cameraMode);
    PW_FIELD(t, min_dist);
    PW_FIELD(t, max_dist);
    PW_FIELD(t, max_field_of_view);
    PW_FIELD(t, min_field_of_view);
    PW_FIELD(t, skyCamera);
    PW_FIELD(t, otherCameras);
}

void FixedCamera::Awake() { GetApp().Instances().Set(this); }

void FixedCamera::Start() {
    // Cached for FieldOfViewAt: SetDist and RestoreDist refresh dist_diff, but a later change to
    // the field limits needs fow_diff worked out again.
    fow_diff = max_field_of_view - min_field_of_view;
    dist_diff = max_dist - min_dist;
}

// With views 60 to 20 over distances 10 to 60, a distance of 35 gives 0.5 and a view of 40.
float FixedCamera::FieldOfViewAt(float d) {
    if (d < min_dist) return max_field_of_view;
    if (d > max_dist) return min_field_of_view;
    // A range of zero width: the distance sits at its start.
    dist_norm = dist_diff != 0 ? (d - min_dist) / dist_diff : 0.0f;
    return max_field_of_view - dist_norm * fow_diff;
}

void FixedCamera::LateUpdate() {
    if (cameraMode > 0 || !target) return;
    Transform& me = GetTransform();
    const float d = Vector3::Distance(target->Position(), me.Position());
    dist = target_distance = d;
    w_fow = FieldOfViewAt(d);
    if (auto* cam = GetComponent<Camera>()) cam->fieldOfView = w_fow;
    if (!otherCameras.empty()) {
        for (auto& c : otherCameras)
            if (c) c->fieldOfView = w_fow;
    } else if (skyCamera) {
        skyCamera->fieldOfView = w_fow;
    }
    const Vector3 toTarget = target->Position() - me.Position();
    if (smooth) {
        rotation = Quaternion::LookRotation(toTarget);
        me.SetRotation(Quaternion::Slerp(me.Rotation(), rotation, GetApp().GetTime().deltaTime * damping));
    } else {
        me.SetRotation(Quaternion::LookRotation(toTarget));
    }
}

// Saves one range only: a second call before RestoreDist overwrites the saved limits with the
// first call's.
void FixedCamera::SetDist(float min, float max) {
    rec_minDist = min_dist;
    rec_maxDist = max_dist;
    min_dist = min;
    max_dist = max;
    dist_diff = max - min;
}

void FixedCamera::RestoreDist() {
    min_dist = rec_minDist;
    max_dist = rec_maxDist;
    dist_diff = max_dist - min_dist;
}

}  // namespace pw
