// Rigidbody: makes its object (and the colliders on it and its children up to the next body) move
// under physics. Bullet's body sits at the centre of mass; the object's transform stays at its
// origin and is written after every step.
//
// Pattern: the public fields are configuration read at use time: each physics step (and each
// velocity write) applies what changed, so `rb.isKinematic = true` or `rb.mass = 3` take effect at
// the next step. The calls below act on the run-time state at once.
// Units: metres, seconds, kilograms; angular velocity in rad/s; rotation locks and position locks are
// about and along the world axes. Drag: v <- v * max(0, 1 - drag * dt) each step (our rule; Bullet's
// own damping stays 0). Forces accumulate until the next step and are applied by our layer just
// before it, with gravity.
// Sharp edges: products of inertia are dropped (the principal axes are the object's axes); a body
// with no collider has the inertia of a 1 m cube of its mass; the interpolation flag is stored only.
#pragma once

#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/physics/physics_proxy.h"
#include "engine/physics/physics_types.h"
#include "engine/reflect/type_registry.h"

class btRigidBody;
class btCompoundShape;

namespace pw {

class Collider;
class PhysicsWorld;
class WheelCollider;

class Rigidbody : public Component {
public:
    float mass = 1.0f;                 // kg
    float drag = 0.0f;                 // 1/s
    float angularDrag = 0.05f;         // 1/s
    bool useGravity = true;
    bool isKinematic = false;          // moved by its transform (a teleport: no velocity) or by
                                       // MovePosition (a sweep with the move's velocity), not by forces
    RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;
    CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;   // 0 discrete, 1 continuous
    bool freezePositionX = false, freezePositionY = false, freezePositionZ = false;
    bool freezeRotationX = false, freezeRotationY = false, freezeRotationZ = false;
    bool freezeRotation = false;       // all three rotation locks at once
    float maxAngularVelocity = 7.0f;   // rad/s
    float sleepThreshold = 0.005f;     // mass-normalised kinetic energy (m^2/s^2) below which it may sleep; 0 never

    Rigidbody();
    ~Rigidbody() override;

    static void Reflect(TypeBuilder<Rigidbody>& t);

    void OnEnable() override;
    void OnDisable() override;

    // ---- velocities (world space) ----
    Vector3 Velocity() const;
    void SetVelocity(const Vector3& v);
    Vector3 AngularVelocity() const;   // rad/s
    void SetAngularVelocity(const Vector3& w);
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;
    Vector3 GetRelativePointVelocity(const Vector3& localPoint) const;

    // ---- pose of the object's origin ----
    Vector3 Position() const;
    Quaternion Rotation() const;
    // Teleports at once (body and transform); velocities are kept.
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    // Moves during the next step: a kinematic body sweeps there (pushing what it meets); a dynamic
    // one is put there keeping its velocities.
    void MovePosition(const Vector3& p);
    void MoveRotation(const Quaternion& q);

    // ---- mass distribution ----
    Vector3 CenterOfMass() const;                 // local space, from the object's origin
    void SetCenterOfMass(const Vector3& local);  // the object's origin does not move
    void ResetCenterOfMass();                     // back to the one the colliders give
    Vector3 WorldCenterOfMass() const;
    Vector3 InertiaTensor() const;                // diagonal, kg m^2, in the object's axes
    void SetInertiaTensor(const Vector3& diagonal);
    void ResetInertiaTensor();

    // ---- forces (applied at the next step) ----
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    // Pushes away from `position`, falling off linearly to nothing at `radius` (0: no fall-off),
    // applied at the centre of mass. upwardsModifier lowers the apparent centre of the blast.
    void AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    // ---- sleeping ----
    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    // The colliders that form this body's compound (valid after the body's first step or query).
    const std::vector<Collider*>& AttachedColliders() const { return colliders_; }

private:
    friend class PhysicsWorld;
    friend class Collider;

    btRigidBody& EnsureBody();
    // The error line of a call given a vector that is not finite ("Rigidbody.<what> on '<object>':
    // ..."), kept out of line so that the calls' common path stays small.
    [[gnu::cold, gnu::noinline]] void NotFinite(const char* what) const;
    void AddLinear(const Vector3& v, ForceMode mode);
    void AddAngular(const Vector3& v, ForceMode mode);
    void ApplyNow();   // pending configuration, before a run-time write
    void ClearPending();

    PhysicsWorld* world_ = nullptr;
    Transform* transform_ = nullptr;   // its object's, set on registration (read every step)
    std::unique_ptr<btRigidBody> body_;
    std::unique_ptr<btCompoundShape> compound_;
    std::vector<Collider*> colliders_;      // attached, in attach order
    std::vector<Collider*> children_;       // in compound child order (those with a usable shape)
    std::vector<WheelCollider*> wheels_;
    PhysicsProxy proxy_;
    bool inBullet_ = false;
    bool shapeDirty_ = true;
    bool readd_ = false;
    bool bodyBelow_ = false;   // another body's transform is below this one's

    // The public fields as Bullet was last given them, byte for byte (mass through sleepThreshold):
    // a sleeping body that nobody touched costs the step one comparison.
    static constexpr size_t kFieldBytes = 64;
    size_t FieldBytes() const {
        return size_t(reinterpret_cast<const unsigned char*>(&sleepThreshold + 1) -
                      reinterpret_cast<const unsigned char*>(&mass));
    }
    bool FieldsChanged() const {
        size_t n = FieldBytes();
        return !configValid_ || n > kFieldBytes || std::memcmp(appliedFields_, &mass, n) != 0;
    }
    void NoteFieldsApplied();
    unsigned char appliedFields_[kFieldBytes] = {};
    bool configValid_ = false;               // appliedFields_ is what the Bullet body has
    bool appliedKinematic_ = false;
    float appliedMass_ = -1;
    bool massErrorShown_ = false;
    Vector3 comLocal_;                       // centre of mass in use, local
    bool comUser_ = false;
    Vector3 inertia_{1, 1, 1};               // diagonal in use
    Vector3 inertiaPerKg_{1.0f / 6, 1.0f / 6, 1.0f / 6};   // from the shapes, per kilogram
    bool inertiaUser_ = false;
    Vector3 inertiaUserValue_;

    // Pending until the next step.
    Vector3 force_, accel_, impulse_, velocityChange_;
    Vector3 torque_, angularAccel_, angularImpulse_, angularVelocityChange_;
    bool pendingInput_ = false;
    bool hasMovePosition_ = false, hasMoveRotation_ = false;
    Vector3 movePosition_;
    Quaternion moveRotation_;

    // What the transform looked like after the last sync.
    uint64_t signature_ = 0;
    Vector3 syncedPosition_;
    Quaternion syncedRotation_;
    Vector3 preStepVelocity_;
    bool activeBeforeStep_ = false;
    bool kinematicMoved_ = false;   // a kinematic body placed since the last step: awake for the next
    uint32_t writtenInStep_ = 0;    // the step whose write-back set its transform
    bool writeBack_ = false;
    uint32_t syncedInPass_ = 0;   // the world's sync that compared it with its moved transform
};

}  // namespace pw
