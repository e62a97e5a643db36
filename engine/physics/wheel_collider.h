// WheelCollider: a ray-cast wheel of our own (no Bullet vehicle). It acts on the Rigidbody it
// belongs to (found on its object or a parent). Each step, before the Bullet step, it casts a ray
// down its object's -up axis from the wheel's top (object position + center) over
// suspensionDistance + radius, and applies at the contact point:
//  - the suspension force along the wheel's up axis: sprung weight + spring * (compression -
//    targetPosition * suspensionDistance) + damper * compression rate, solved implicitly (stable
//    for any stiffness) and never pulling; the sprung weight shares the body's weight among its
//    wheels by where they stand around the centre of mass;
//  - friction along the rolling direction (the object's forward turned by steerAngle about its up)
//    and sideways, as velocity constraints limited by curve(slip) * stiffness * load. Below a
//    curve's extremum slip the tyre grips up to extremumValue; past it the limit falls toward
//    asymptoteValue at asymptoteSlip. Slip values are slip speeds in m/s.
//  - motorTorque / radius as a drive force (limited by forward grip), brakeTorque / radius as a
//    braking limit, and a low-speed hold: below 0.5 m/s the wheel resists rolling with up to 0.15
//    of its load (or the brake, whichever is larger), so a parked body does not creep on a gentle
//    slope.
// Friction is solved with the body's velocity predicted to the end of the step (gravity and forces
// of this step included), so static friction holds exactly. The reaction on a dynamic ground body
// is applied at the next step. No combined friction ellipse; no tyre relaxation; no wheel scale.
//
// Pattern: every field is read at each physics step.
#pragma once

#include "engine/core/object.h"
#include "engine/physics/collider.h"

namespace pw {

struct JointSpring {
    float spring = 35000.0f;        // N/m
    float damper = 4500.0f;         // N s/m
    float targetPosition = 0.5f;    // rest point along the travel: 0 fully extended, 1 fully compressed

    static void Reflect(TypeBuilder<JointSpring>& t) {
        PW_FIELD(t, spring);
        PW_FIELD(t, damper);
        PW_FIELD(t, targetPosition);
    }
};

struct WheelFrictionCurve {
    float extremumSlip = 0.4f;      // m/s
    float extremumValue = 1.0f;     // friction coefficient at (and below) the extremum
    float asymptoteSlip = 0.8f;     // m/s
    float asymptoteValue = 0.5f;
    float stiffness = 1.0f;         // multiplies the value

    static void Reflect(TypeBuilder<WheelFrictionCurve>& t) {
        PW_FIELD(t, extremumSlip);
        PW_FIELD(t, extremumValue);
        PW_FIELD(t, asymptoteSlip);
        PW_FIELD(t, asymptoteValue);
        PW_FIELD(t, stiffness);
    }

    // The friction coefficient for a slip speed (m/s), stiffness included.
    float Evaluate(float slip) const;
};

struct WheelHit {
    Collider* collider = nullptr;
    Vector3 point;
    Vector3 normal;
    float force = 0;             // suspension force, N
    float forwardSlip = 0;       // m/s; negative when the wheel spins faster than it rolls
    float sidewaysSlip = 0;      // m/s; positive when the contact slides to the wheel's right
    Vector3 forwardDir;
    Vector3 sidewaysDir;
};

class WheelCollider : public Collider {
public:
    Vector3 center;                   // local space: the wheel's top (fully compressed) point
    float radius = 0.5f;              // m
    float mass = 20.0f;               // kg, for the wheel's own spin
    float wheelDampingRate = 0.25f;   // N m s: slows the spin in the air
    float suspensionDistance = 0.3f;  // m of travel
    JointSpring suspensionSpring;
    WheelFrictionCurve forwardFriction{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
    WheelFrictionCurve sidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};
    float motorTorque = 0;            // N m, positive drives forward
    float brakeTorque = 0;            // N m, >= 0
    float steerAngle = 0;             // degrees about the wheel's up axis

    static void Reflect(TypeBuilder<WheelCollider>& t);

    bool HasShape() const override { return false; }
    void OnEnable() override;
    void OnDisable() override;

    bool IsGrounded() const { return grounded_; }
    // False (hit left as it was) when the wheel is in the air.
    bool GetGroundHit(WheelHit& hit) const;
    float Rpm() const;
    float SprungMass() const { return sprungMass_; }
    // Where the wheel is drawn: its centre along the suspension, turned by steer and spin.
    void GetWorldPose(Vector3& position, Quaternion& rotation) const;

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale, bool onBody) override;

private:
    friend class PhysicsWorld;

    // Whether the wheel takes part in a step: active and enabled, as read at the App's hierarchy
    // epoch `liveEpoch_` (0: not read). Showing, hiding or destroying an object moves the epoch;
    // enabling or disabling the wheel runs OnEnable or OnDisable, which clear the reading. So the
    // step reads the wheel's object only after one of those, not every step.
    bool Live(uint64_t hierarchyEpoch) {
        if (liveEpoch_ != hierarchyEpoch) {
            live_ = IsActiveAndEnabled();
            liveEpoch_ = hierarchyEpoch;
        }
        return live_;
    }

    bool grounded_ = false;
    bool live_ = false;             // as Live() last read it
    uint64_t liveEpoch_ = 0;
    WheelHit hit_;
    float compression_ = 0;        // m, 0 = fully extended
    float angularVelocity_ = 0;    // rad/s of spin
    float spinExcess_ = 0;         // rad/s above rolling when the drive overcomes grip
    float spinAngle_ = 0;          // degrees, for the drawn pose
    float sprungMass_ = 0;
    // Per-step solver state.
    Vector3 r_, fwd_, side_, up_;
    Vector3 top_, axisUp_;   // this step: the wheel's centre and up axis in world space
    // The centre and up axis in the body's frame, kept while the chain of transforms from the
    // wheel up to the body and the centre stay as they were when read.
    bool chainRead_ = false;
    uint64_t chainSignature_ = 0;
    Vector3 chainCenter_, bodyTop_, bodyUp_;
    float load_ = 0, limitForward_ = 0, massSide_ = 0, massForward_ = 0, massUp_ = 0;
    float springBase_ = 0, springSoft_ = 0, accUp_ = 0;
    float muForward_ = 0, muSide_ = 0, brakeForceLimit_ = 0;
    float accSide_ = 0, accForward_ = 0, preForward_ = 0;
    bool holding_ = false, braking_ = false;
    float driveApplied_ = 0;
    Rigidbody* groundBody_ = nullptr;
    Vector3 groundVelocity_;
    Ref<Collider> groundCollider_;
};

}  // namespace pw
