#include "game/flight/my_shadow.h"

#include "engine/core/transform.h"
#include "engine/physics/physics_api.h"

namespace pw {

void MyShadow::Reflect(TypeBuilder<MyShadow>& t) {
    PW_FIELD(t, shadow);
    PW_FIELD(t, target);
    PW_FIELD(t, groundHeight);
}

void MyShadow::LateUpdate() {
    if (!target || !shadow) return;
    Vector3 from = target->Position();
    groundHeight = from.y;
    RaycastHit hit;
    if (!Physics::Raycast(from, Vector3::Down(), hit)) return;
    groundHeight = from.y - hit.point.y - 0.015f;
    shadow->SetPosition({from.x, from.y - groundHeight, from.z});
    Vector3 e = turn_.Angles(shadow->Rotation());
    e.y = target->Rotation().EulerAngleY() - 180;
    shadow->SetEulerAngles(e);
    turn_.Set(e, shadow->Rotation());
}

}  // namespace pw
