/*
 * Turns the object toward its target and switches its renderer on and off. MyUpdate checks time
 * scale and target first and returns early on either, so a paused or targetless arrow keeps its
 * last rotation. disable_render_ records the last switch made here, and the distance test reads it
 * to switch only on a change.
 */
#include "game/hud/arrow_controller.h"

#include "engine/core/app.h"
#include "engine/render/renderer.h"
#include "game/common/vr_helper.h"

namespace pw {

void ArrowController::Reflect(TypeBuilder<ArrowController>& t) {
    PW_FIELD(t, target);
    PW_FIELD(t, damping);
    PW_FIELD(t, arrow_mesh);
    PW_FIELD(t, enable_min_distance);
    PW_FIELD(t, min_distance);
}

ArrowController* ArrowController::Instance() {
    App* app = App::Current();
    if (!app) return nullptr;
    // A recorded arrow saves the search; one found by searching is recorded for later calls.
    if (auto a = app->Instances().Get<ArrowController>()) return a.Get();
    ArrowController* found = app->FindObjectOfType<ArrowController>(true);
    if (found) app->Instances().Set(found);
    return found;
}

void ArrowController::Awake() {
    GetApp().Instances().Set(this);
    // Replaces whatever scene data put in the field, and must come before DisableRenderer, which
    // acts on this reference.
    arrow_mesh = GetComponentInChildren<Renderer>(true);
    DisableRenderer();
}

void ArrowController::SetTarget(Transform* trgt) {
    thisTransform_ = &GetTransform();
    target = trgt;
}

void ArrowController::SetupMinimumDistance(float dst) {
    enable_min_distance = true;
    min_distance = dst;
}

void ArrowController::DisableRenderer() {
    disable_render_ = true;
    if (arrow_mesh) arrow_mesh->SetEnabled(false);
}

void ArrowController::EnableRender() {
    disable_render_ = false;
    if (arrow_mesh) arrow_mesh->SetEnabled(true);
}

void ArrowController::MyUpdate() {
    const TimeState& time = GetApp().GetTime();
    if (time.timeScale < 0.1f) {
        DisableRenderer();
        return;
    }
    if (!target) {
        if (arrow_mesh && arrow_mesh->Enabled()) DisableRenderer();
        return;
    }
    // With the minimum distance in use, showing the arrow is left to the distance test at the end.
    if (arrow_mesh && !arrow_mesh->Enabled() && !enable_min_distance) EnableRender();
    Transform& self = GetTransform();
    Vector3 toTarget = target->Position() - self.Position();
    if (toTarget.SqrMagnitude() > 1e-8f) {
        rotation_ = Quaternion::LookRotation(toTarget, Vector3::Up());
        // The fraction covers part of the remaining turn: a 0.02 s frame at damping 6 closes 12%
        // of it.
        if (VRHelper::IsVR()) self.SetRotation(rotation_);
        else self.SetRotation(Quaternion::Slerp(self.Rotation(), rotation_, time.deltaTime * damping));
    }
    if (!enable_min_distance) return;
    dist = Vector3::Distance(self.Position(), target->Position());
    if (dist < min_distance && !disable_render_) DisableRenderer();
    else if (dist > min_distance && disable_render_) EnableRender();
}

}  // namespace pw
