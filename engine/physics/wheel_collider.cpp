/*
 * Registers the wheel's fields for reflection, clears its step state on enable and disable, and
 * answers queries about contact, spin and drawn pose. The queries work from the state kept between
 * steps (grounded_, hit_, compression_, the spin values) and cast no ray.
 */
#include "engine/physics/wheel_collider.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/app.h"
#include "engine/physics/physics_world.h"

namespace pw {

void WheelCollider::Reflect(TypeBuilder<WheelCollider>& t) {
    t.Base<Collider>();
    PW_FIELD(t, center);
    PW_FIELD(t, radius);
    PW_FIELD(t, mass);
    PW_FIELD(t, wheelDampingRate);
    PW_FIELD(t, suspensionDistance);
    PW_FIELD(t, suspensionSpring);
    PW_FIELD(t, forwardFriction);
    PW_FIELD(t, sidewaysFriction);
    PW_FIELD(t, motorTorque);
    PW_FIELD(t, brakeTorque);
    PW_FIELD(t, steerAngle);
}

std::unique_ptr<btCollisionShape> WheelCollider::BuildShape(const Vector3&, bool) { return nullptr; }

void WheelCollider::OnEnable() {
    liveEpoch_ = 0;
    Collider::OnEnable();
}

void WheelCollider::OnDisable() {
    liveEpoch_ = 0;
    Collider::OnDisable();
    grounded_ = false;
    groundBody_ = nullptr;
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    if (!grounded_) return false;
    hit = hit_;
    hit.collider = groundCollider_.Get();
    return true;
}

float WheelCollider::Rpm() const { return angularVelocity_ * 60.0f / (2.0f * Mathf::PI); }

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
    Transform& t = GetTransform();
    Vector3 up = t.Up();
    float travel = suspensionDistance > 0 ? suspensionDistance : 0.0f;
    // With 0.3 m of travel and 0.1 m of compression the centre hangs 0.2 m below the top point; in
    // the air it hangs the full 0.3 m.
    float extension = grounded_ ? travel - compression_ : travel;
    position = t.TransformPoint(center) - up * extension;
    // The spin applies first, about the wheel's own right axis, and the steer then turns the
    // spinning wheel.
    rotation = t.Rotation() * Quaternion::AngleAxis(steerAngle, Vector3::Up()) *
               Quaternion::AngleAxis(spinAngle_, Vector3::Right());
}

}  // namespace pw
