// HeliController2: the physics step and its three force models (rotor force, torque, UFO).
#include <cmath>
#include <limits>

#include <xmmintrin.h>

#include "engine/core/app.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "game/flight/heli_controller2.h"

namespace pw {

Vector3 RigidbodyHeliBody::Velocity() const { return rb_.Velocity(); }
Vector3 RigidbodyHeliBody::AngularVelocity() const { return rb_.AngularVelocity(); }
Vector3 RigidbodyHeliBody::Position() const { return rb_.Position(); }
Quaternion RigidbodyHeliBody::Rotation() const { return rb_.Rotation(); }
void RigidbodyHeliBody::SetRotation(const Quaternion& q) { rb_.SetRotation(q); }
void RigidbodyHeliBody::AddForce(const Vector3& f) { rb_.AddForce(f); }
void RigidbodyHeliBody::AddRelativeForce(const Vector3& f) { rb_.AddRelativeForce(f); }
void RigidbodyHeliBody::AddForceAtPosition(const Vector3& f, const Vector3& p) { rb_.AddForceAtPosition(f, p); }
void RigidbodyHeliBody::AddTorque(const Vector3& t) { rb_.AddTorque(t); }
void RigidbodyHeliBody::AddRelativeTorque(const Vector3& t) { rb_.AddRelativeTorque(t); }

namespace {

float Asin(float v) { return std::asin(Mathf::Clamp(v, -1.0f, 1.0f)); }

// One rotation turning the many vectors of a step: q * v as Quaternion's operator* works it out
// (v + 2w (u x v) + u x 2(u x v)), its three components side by side in SSE registers. The same
// products and sums in the same order and no fused multiply-add: the same bits.
class StepTurn {
public:
    explicit StepTurn(const Quaternion& q) : u_(_mm_setr_ps(q.x, q.y, q.z, 0)), w_(_mm_set1_ps(q.w)) {}

    Vector3 operator*(const Vector3& v) const {
        const __m128 a = _mm_setr_ps(v.x, v.y, v.z, 0);
        const __m128 t = _mm_mul_ps(Cross(u_, a), _mm_set1_ps(2.0f));
        alignas(16) float r[4];
        _mm_store_ps(r, _mm_add_ps(_mm_add_ps(a, _mm_mul_ps(t, w_)), Cross(u_, t)));
        return {r[0], r[1], r[2]};
    }

private:
    // (a.y b.z - a.z b.y, a.z b.x - a.x b.z, a.x b.y - a.y b.x), as Vector3::Cross.
    static __m128 Cross(__m128 a, __m128 b) {
        const __m128 aYzx = _mm_shuffle_ps(a, a, _MM_SHUFFLE(3, 0, 2, 1)), aZxy = _mm_shuffle_ps(a, a, _MM_SHUFFLE(3, 1, 0, 2));
        const __m128 bYzx = _mm_shuffle_ps(b, b, _MM_SHUFFLE(3, 0, 2, 1)), bZxy = _mm_shuffle_ps(b, b, _MM_SHUFFLE(3, 1, 0, 2));
        return _mm_sub_ps(_mm_mul_ps(aYzx, bZxy), _mm_mul_ps(aZxy, bYzx));
    }

    __m128 u_, w_;
};

}  // namespace

Quaternion HeliLevelled(const Quaternion& q, float fx, float fz, int times) {
    Vector3 e = q.EulerAngles();
    for (int i = 0; i < times; ++i) {
        e.x = Mathf::LerpAngle(e.x, 0, fx);
        e.z = Mathf::LerpAngle(e.z, 0, fz);
    }
    return Quaternion::Euler(e.x, e.y, e.z);
}

// Neither eased angle exceeds the tilt, two easings by f take at most min(1, 2f) of an angle,
// and the turns about the two axes add up. Reading the angles, easing them (at up to 360
// degrees) and comparing the rotations rounds by less than 3.5e-4 degrees; the bound keeps 4e-4
// of the least turn for the easing and 1e-4 of tilt for the rounding of the tilt itself. A NaN
// factor fails the test.
bool HeliLevellingTooSmall(float tilt, float fx, float fz) {
    float reach = Mathf::Clamp01(2 * fx) + Mathf::Clamp01(2 * fz);
    return reach * (tilt + 1e-4f) < 0.4f * kHeliLevelTurn;
}

// The angle is at most its tangent, |(x, z)| / y. Vector3::Angle normalises `up` and takes an
// atan2, which round by a few parts in 1e7, and squares too small to keep leave it less than 1e-6
// degrees off; the bound allows a part in 1e3 and 1e-6 degrees over them. A body leaning 60
// degrees or more, or an up not finite, has no bound (infinity or NaN).
float HeliTiltAtMost(const Vector3& up) {
    if (!(up.y >= 0.5f)) return std::numeric_limits<float>::infinity();
    return std::sqrt(up.x * up.x + up.z * up.z) / up.y * Mathf::Rad2Deg * 1.001f + 1e-6f;
}

void HeliController2::FixedUpdate() {
    if (destroyed || !rb_) return;
    RigidbodyHeliBody body(*rb_);
    float dt = GetApp().GetTime().fixedDeltaTime;
    switch (v_physics) {
        case 0: HeliPhysics1(body, dt); break;
        case 1: HeliPhysics2(body); break;
        case 2: UfoPhysics(body, dt); break;
        default: break;  // no model: no forces
    }
}

void HeliController2::HeliPhysics1(IHeliBody& body, float dt) {
    const float rv = rotor_Velocity, F = max_Rotor_Force;
    // The rotation, its inverse, the body's up and its speed, each worked out once for the step.
    const Quaternion rotation = body.Rotation();
    const StepTurn q(rotation), toBody(Quaternion::Inverse(rotation));
    const Vector3 vel = body.Velocity(), up = q * Vector3::Up();
    const float speed = vel.Magnitude();
    dragDirection = toBody * vel;
    if (myRegDrag) {
        dragForces = -Vector3::Scale(dragDirection, regDrag) * speed;
        body.AddForce(q * dragForces);
    }
    // The body-axis torques are turned by the rotation already read (the body's own relative
    // torque would read it again for each).
    body.AddTorque(q * Vector3{rv * F * forward_Rotor_Torque_Multiplier * pitchInput, 0, 0});
    if (main_Rotor_Active) {
        torqueValue += controlTorque * F * rv;
        body.AddForce(up * F * rv * batteryEffector);
    }
    tail_Rotor_Velocity = hover_Tail_Rotor_Velocity - turnInput;
    if (proMode || pro3Ch.on) {
        controlTorque = {pitchInput * forward_Rotor_Torque_Multiplier, 1, -(rollInput * sideways_Rotor_Torque_Multiplier)};
        body.AddTorque(q * Vector3{0, 0, -(rv * F * sideways_Rotor_Torque_Multiplier * rollInput)});
    } else {
        controlTorque = {pitchInput * forward_Rotor_Torque_Multiplier, 1, 0};
    }
    tail_Rotor_Rotation += max_Tail_Rotor_Velocity * rv * dt;
    if (tail_Rotor_Active) body.AddTorque(q * Vector3{0, rv * F - tail_Rotor_Velocity * max_tail_Rotor_Force, 0});
    if (myDragAng) {
        Vector3 w = body.AngularVelocity();
        angDragDirection = toBody * w;
        angDragForces = -Vector3::Scale(angDragDirection, angDrag) * w.Magnitude();
        body.AddTorque(q * angDragForces);
    }
    const float e = dt * (rv + 0.05f);
    const float fx = e * pitchTurnStabylizer * 0.5f, fz = e * pitchTurnStabylizer;
    // Level already (no teleport) when the easing cannot reach the least turn, as when hovering:
    // a bound of the tilt tells that mostly, and the tilt itself is worked out only when it does not.
    if (!HeliLevellingTooSmall(HeliTiltAtMost(up), fx, fz)) {
        const float tilt = Vector3::Angle(Vector3::Up(), up);
        if (tilt < max_rot_angle && !HeliLevellingTooSmall(tilt, fx, fz)) {
            Quaternion level = HeliLevelled(rotation, fx, fz, 2);  // two easings in one step
            if (Quaternion::Angle(rotation, level) > kHeliLevelTurn) body.SetRotation(level);
        }
    }
    if (myStabForce) {
        stabilizationForces = -Vector3::Scale(dragDirection, stabilizingDrag) * speed;
        Vector3 w = q * stabilizationForces, pos = body.Position(), fwd = q * Vector3::Forward();
        body.AddForceAtPosition(w, pos - fwd);
        body.AddForceAtPosition(-w, pos + fwd);
    }
}

void HeliController2::TorqueModel(IHeliBody& body, HeliPhysicsModel2& m, const HeliTorqueInputs& in, Vector3& dragDirection,
                                  Vector3& dragForces) {
    const Quaternion q = body.Rotation();
    if (!in.landed) {
        const Vector3 vel = body.Velocity();
        dragDirection = Quaternion::Inverse(q) * vel;
        dragForces = -Vector3::Scale(dragDirection, m.drag) * vel.Magnitude();
        body.AddForce(q * dragForces);
    }
    if (in.thrust > 0) body.AddForce(q * Vector3{0, in.signal * in.effector * in.thrust * m.enginePower, 0});
    if (in.landed) return;  // only the lift acts on the ground
    const Vector3 fwd = q * Vector3::Forward(), right = q * Vector3::Right(), up = q * Vector3::Up();
    m.pitch = Asin(fwd.y);
    // The pitch command fades as the nose nears the vertical in the commanded sense.
    m.pitchDampingFactor = 1 - Mathf::Clamp01(m.pitch * Mathf::Sign(in.pitch) / -1.5707964f);
    body.AddTorque(right * m.turningTorques.x * in.pitch * in.pitchScale * m.pitchDampingFactor);
    if (in.proMode) body.AddTorque(-fwd * m.turningTorques.z * in.roll * in.proRollScale * in.effector);
    else body.AddTorque(-fwd * m.turningTorques.z * in.turn / 20 * std::fabs(m.pitch) * in.effector);
    m.pitch = Asin(fwd.y);
    body.AddTorque(right * m.pitchRecenterTorque * m.turningTorques.x * m.pitch);
    m.roll = Asin(right.y);
    body.AddTorque(-fwd * m.rollRecenterTorque * m.turningTorques.z * m.roll);
    body.AddTorque(up * m.turningTorques.y * in.turn * in.yawScale * in.effector);
}

void HeliController2::HeliPhysics2(IHeliBody& body) {
    TorqueModel(body, v_physics_m_2, TorqueInputsOf(*this), dragDirection, dragForces);
}

void HeliController2::UfoPhysics(IHeliBody& body, float dt) {
    const float rv = rotor_Velocity, F = max_Rotor_Force;
    const Quaternion q = body.Rotation();
    torqueValue += controlTorque * F * rv;
    tail_Rotor_Velocity = hover_Tail_Rotor_Velocity - turnInput;
    body.AddForce(q * Vector3::Up() * F * rv * batteryEffector);
    body.AddForce(q * Vector3::Right() * rollInput * 2 * F);
    body.AddForce(q * Vector3::Forward() * pitchInput * 2 * F);
    body.AddTorque(q * Vector3{0, rv * F - tail_Rotor_Velocity * max_tail_Rotor_Force, 0});
    float f = pitchTurnStabylizer * dt * (rv + 0.05f);
    Quaternion level = HeliLevelled(q, f, f);  // levels at every tilt
    if (Quaternion::Angle(q, level) > kHeliLevelTurn) body.SetRotation(level);
}

}  // namespace pw
