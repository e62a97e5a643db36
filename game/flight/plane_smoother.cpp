#include "game/flight/plane_smoother.h"

#include "engine/core/app.h"
#include "engine/core/transform.h"
#include "game/flight/flight_scene.h"

namespace pw {

void PlaneSmoother::Reflect(TypeBuilder<PlaneSmoother>& t) {
    PW_FIELD(t, target);
    PW_FIELD(t, damping);
    PW_FIELD(t, plane);
    PW_FIELD(t, inside_target);
    PW_MESSAGE(t, LandedReload);
}

void PlaneSmoother::Update() {
    // Once start1 is up, the camera follows this visual body.
    if (started) return;
    IFlightScene* scene = FindFlightScene(GetApp());
    if (!scene || !scene->Start1()) return;
    started = true;
    scene->SetCameraTarget(&GetTransform(), inside_target.Get());
}

void PlaneSmoother::LateUpdate() {
    if (!target) return;
    float k = Mathf::Clamp01(GetApp().GetTime().deltaTime * damping);
    Transform& self = GetTransform();
    self.SetPosition(Vector3::Lerp(self.Position(), target->Position(), k));
    self.SetRotation(Quaternion::Slerp(self.Rotation(), target->Rotation(), k));
}

void PlaneSmoother::ForceSet() {
    if (!target) return;
    GetTransform().SetPositionAndRotation(target->Position(), target->Rotation());
}

void PlaneSmoother::StartTrail() {
    trailOn = true;
    ++trailStarts;
}
void PlaneSmoother::SlowTrail() {}
void PlaneSmoother::StopTrail() { trailOn = false; }
void PlaneSmoother::LandedReload() { ++landedReloads; }

}  // namespace pw
