/*
 * Wraps one Bullet rigid body, created on first need, and passes script calls on to it or to the
 * physics world the component is in. Velocities are written straight to the Bullet body, while
 * forces and torques only add up in per-mode sums and raise pendingInput_, and move targets are
 * stored. Pose reads come from Bullet while the body is in its world and its shape is not dirty,
 * and from the Transform otherwise. Bullet places a body by its centre of mass, so the pose code
 * converts with comLocal_. Changes to a body that is not kinematic also wake it, since a sleeping
 * body would not respond.
 */
#include "engine/physics/rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_impl.h"

namespace pw {

namespace {
// Bullet's activate(true), with no library call when the body is awake and its sleep timer at
// zero already (a flying plane adds its forces several times a step).
void Wake(btRigidBody& b) {
    if (b.getActivationState() != ACTIVE_TAG || b.getDeactivationTime() != 0) b.activate(true);
}
}  // namespace

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() = default;   // never in a Bullet world here: OnDisable took it out

void Rigidbody::Reflect(TypeBuilder<Rigidbody>& t) {
    t.OnePerObject();
    PW_FIELD(t, mass);
    PW_FIELD(t, drag);
    PW_FIELD(t, angularDrag);
    PW_FIELD(t, useGravity);
    PW_FIELD(t, isKinematic);
    PW_FIELD(t, interpolation);
    PW_FIELD(t, collisionDetectionMode);
    PW_FIELD(t, freezePositionX);
    PW_FIELD(t, freezePositionY);
    PW_FIELD(t, freezePositionZ);
    PW_FIELD(t, freezeRotationX);
    PW_FIELD(t, freezeRotationY);
    PW_FIELD(t, freezeRotationZ);
    PW_FIELD(t, freezeRotation);
    PW_FIELD(t, maxAngularVelocity);
    PW_FIELD(t, sleepThreshold);
}

void Rigidbody::OnEnable() {
    // Without a physics world the component still works on its own: the setters below fall back to
    // the Transform or to its own fields.
    if (auto* world = GetApp().GetSystem<PhysicsWorld>()) world->AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (world_) world_->RemoveBody(*this);
}

// Returns the Bullet body, building it on the first call. It needs no world, so a velocity set
// before the component joins one has a body to be kept on.
btRigidBody& Rigidbody::EnsureBody() {
    if (body_) return *body_;
    // The body holds only a raw pointer to this shape, so compound_ must exist first and stay
    // alive as long as the body does.
    compound_ = std::make_unique<btCompoundShape>(false, 0);
    // The mass of 1 is a starting value: Bullet treats a body of mass 0 as static. The null motion
    // state means the pose is set directly, as done below.
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, compound_.get(), btVector3(1, 1, 1));
    info.m_friction = kObjectFriction;
    info.m_restitution = 0;
    info.m_linearDamping = 0;
    info.m_angularDamping = 0;
    body_.reset(new btRigidBody(info));
    body_->setFlags(0);   // no gyroscopic term: rotation locks stay exact
    proxy_.body = this;
    // Leads from a Bullet body back to this component, so proxy_ must keep its address while the
    // body exists.
    body_->setUserPointer(&proxy_);
    Transform& t = GetTransform();
    body_->setCenterOfMassTransform(ToBt(t.Position(), t.Rotation()));
    appliedKinematic_ = false;
    // Marks the starting values above as not yet matching the component's fields.
    configValid_ = false;
    return *body_;
}

void Rigidbody::ApplyNow() {
    if (world_) world_->ApplyBodyConfig(*this);
}

// ---- velocities ----

Vector3 Rigidbody::Velocity() const { return body_ ? FromBt(body_->getLinearVelocity()) : Vector3(); }

// The configuration is applied before the velocity is written, and EnsureBody then covers the case
// of no world, where ApplyNow does nothing.
void Rigidbody::SetVelocity(const Vector3& v) {
    if (!v.IsFinite()) {
        NotFinite("velocity");
        return;
    }
    ApplyNow();
    btRigidBody& b = EnsureBody();
    b.setLinearVelocity(ToBt(v));
    if (!appliedKinematic_) Wake(b);
}

Vector3 Rigidbody::AngularVelocity() const { return body_ ? FromBt(body_->getAngularVelocity()) : Vector3(); }

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    if (!w.IsFinite()) {
        NotFinite("angularVelocity");
        return;
    }
    ApplyNow();
    btRigidBody& b = EnsureBody();
    Vector3 capped = w;
    float cap = std::max(0.0f, maxAngularVelocity);
    // Shortens the vector but keeps its axis: with a cap of 7, (0, 10, 0) becomes (0, 7, 0). A
    // negative maximum counts as 0 and stops the rotation.
    if (capped.Magnitude() > cap) capped = capped.Normalized() * cap;
    b.setAngularVelocity(ToBt(capped));
    if (!appliedKinematic_) Wake(b);
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
    // Adds the turning part, angular velocity cross lever arm from the centre of mass. Turning at
    // (0, 2, 0), a point 1 along x gains (0, 0, -2).
    return Velocity() + Vector3::Cross(AngularVelocity(), worldPoint - WorldCenterOfMass());
}

Vector3 Rigidbody::GetRelativePointVelocity(const Vector3& localPoint) const {
    return GetPointVelocity(GetTransform().TransformPoint(localPoint));
}

// ---- pose ----

Vector3 Rigidbody::Position() const {
    if (body_ && inBullet_ && !shapeDirty_) {
        const btTransform& t = body_->getCenterOfMassTransform();
        // Steps back from the centre of mass to the object's origin. With comLocal_ (0, 1, 0), no
        // rotation and a Bullet origin at height 5, the position is at height 4.
        return FromBt(t.getOrigin()) - FromBt(t.getRotation()) * comLocal_;
    }
    return GetTransform().Position();
}

Quaternion Rigidbody::Rotation() const {
    if (body_ && inBullet_ && !shapeDirty_) return FromBt(body_->getCenterOfMassTransform().getRotation()).Normalized();
    return GetTransform().Rotation();
}

void Rigidbody::SetPosition(const Vector3& p) {
    if (!p.IsFinite()) {
        NotFinite("position");
        return;
    }
    // The teleport takes a whole pose, so the current rotation is passed along to stay unchanged.
    if (world_) world_->TeleportBody(*this, p, Rotation());
    else GetTransform().SetPosition(p);
}

void Rigidbody::SetRotation(const Quaternion& q) {
    if (!q.IsFinite()) {
        Log::Error("Rigidbody.rotation on '" + GetGameObject().name + "': not a finite rotation, ignored");
        return;
    }
    if (world_) world_->TeleportBody(*this, Position(), q.Normalized());
    else GetTransform().SetRotation(q);
}

// Stores a target instead of moving anything now; a second call before it is used replaces the
// first. Unlike SetPosition, a non-finite value is dropped without a log entry.
void Rigidbody::MovePosition(const Vector3& p) {
    if (!p.IsFinite()) return;
    hasMovePosition_ = true;
    movePosition_ = p;
    if (world_) world_->NoteBodyWork();
}

void Rigidbody::MoveRotation(const Quaternion& q) {
    if (!q.IsFinite()) return;
    hasMoveRotation_ = true;
    moveRotation_ = q;
    if (world_) world_->NoteBodyWork();
}

// ---- mass distribution ----

Vector3 Rigidbody::CenterOfMass() const { return comLocal_; }

void Rigidbody::SetCenterOfMass(const Vector3& local) {
    if (!local.IsFinite()) {
        NotFinite("centerOfMass");
        return;
    }
    // Records that the centre was chosen by the caller; ResetCenterOfMass clears this flag again.
    comUser_ = true;
    comLocal_ = local;
    if (world_) world_->ResetMassDistribution(*this);
}

// Outside a world only the flag changes, and comLocal_ keeps its last value.
void Rigidbody::ResetCenterOfMass() {
    comUser_ = false;
    if (world_) world_->ResetMassDistribution(*this);
}

// In the world, Bullet's body is placed by its centre of mass: its origin is the answer.
Vector3 Rigidbody::WorldCenterOfMass() const {
    if (body_ && inBullet_ && !shapeDirty_) return FromBt(body_->getCenterOfMassTransform().getOrigin());
    // Position() and Rotation() test the same condition, so both answer from the Transform here.
    return Position() + Rotation() * comLocal_;
}

Vector3 Rigidbody::InertiaTensor() const { return inertia_; }

void Rigidbody::SetInertiaTensor(const Vector3& diagonal) {
    if (!diagonal.IsFinite() || diagonal.x < 0 || diagonal.y < 0 || diagonal.z < 0) {
        Log::Error("Rigidbody.inertiaTensor on '" + GetGameObject().name + "': needs three finite values >= 0, ignored");
        return;
    }
    // The value is kept apart from inertia_, with a flag to mark it as the caller's. Clearing
    // configValid_ must come before ApplyBodyConfig, so that the configuration counts as out of
    // date.
    inertiaUser_ = true;
    inertiaUserValue_ = diagonal;
    configValid_ = false;
    if (world_) world_->ApplyBodyConfig(*this);
    else inertia_ = diagonal;
}

void Rigidbody::ResetInertiaTensor() {
    inertiaUser_ = false;
    configValid_ = false;
    ApplyNow();
}

// ---- forces ----

void Rigidbody::NotFinite(const char* what) const {
    Log::Error(std::string("Rigidbody.") + what + " on '" + GetGameObject().name + "': not a finite vector, ignored");
}

// Each mode has its own sum, so calls of different modes can mix before the sums are used.
// Non-finite input is refused because a single NaN would spoil the whole sum.
void Rigidbody::AddLinear(const Vector3& v, ForceMode mode) {
    if (!v.IsFinite()) {
        NotFinite("AddForce");
        return;
    }
    switch (mode) {
        case ForceMode::Force: force_ += v; break;
        case ForceMode::Acceleration: accel_ += v; break;
        case ForceMode::Impulse: impulse_ += v; break;
        case ForceMode::VelocityChange: velocityChange_ += v; break;
    }
    pendingInput_ = true;
    if (body_ && !appliedKinematic_) Wake(*body_);
}

void Rigidbody::AddAngular(const Vector3& v, ForceMode mode) {
    if (!v.IsFinite()) {
        NotFinite("AddTorque");
        return;
    }
    switch (mode) {
        case ForceMode::Force: torque_ += v; break;
        case ForceMode::Acceleration: angularAccel_ += v; break;
        case ForceMode::Impulse: angularImpulse_ += v; break;
        case ForceMode::VelocityChange: angularVelocityChange_ += v; break;
    }
    pendingInput_ = true;
    if (body_ && !appliedKinematic_) Wake(*body_);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) { AddLinear(force, mode); }

// The force is turned to world space with the rotation at the time of the call; later turning does
// not redirect it.
void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) { AddLinear(Rotation() * force, mode); }

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode) {
    // Both inputs are checked before anything is added, so a bad point cannot leave the push
    // without its torque.
    if (!force.IsFinite() || !worldPoint.IsFinite()) {
        NotFinite("AddForceAtPosition");
        return;
    }
    // The mass-free modes act as the force or impulse that gives that change to the whole body;
    // the turning part always goes through the inertia.
    float m = appliedMass_ > 0 ? appliedMass_ : (mass > 0 ? mass : 1.0f);
    // With a mass of 2, an acceleration of (0, 10, 0) becomes a force of (0, 20, 0).
    Vector3 f = force;
    ForceMode m2 = mode;
    if (mode == ForceMode::Acceleration) {
        f = force * m;
        m2 = ForceMode::Force;
    } else if (mode == ForceMode::VelocityChange) {
        f = force * m;
        m2 = ForceMode::Impulse;
    }
    AddLinear(f, m2);
    // The torque is the lever arm cross the force: that force applied 1 along x from the centre of
    // mass gives (0, 0, 20). At the centre itself it is zero.
    AddAngular(Vector3::Cross(worldPoint - WorldCenterOfMass(), f), m2);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) { AddAngular(torque, mode); }

void Rigidbody::AddRelativeTorque(const Vector3& torque, ForceMode mode) { AddAngular(Rotation() * torque, mode); }

void Rigidbody::AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    Vector3 com = WorldCenterOfMass();
    float distance = Vector3::Distance(com, position);
    if (radius > 0 && distance > radius) return;
    // The push fades linearly: at distance 4 of radius 10 it keeps 0.6 of the force, and at the
    // edge nothing. A radius of 0 or less means no limit and no fading.
    float falloff = radius > 0 ? 1.0f - distance / radius : 1.0f;
    // Lowering the source tilts the push upwards. Only the direction uses this point; the distance
    // above is measured from the real position.
    Vector3 from = position - Vector3::Up() * upwardsModifier;
    Vector3 dir = (com - from).Normalized();
    // A body centred exactly on the lowered source has no direction, so it is pushed straight up.
    if (dir.SqrMagnitude() == 0) dir = Vector3::Up();
    AddLinear(dir * (force * falloff), mode);
}

// ---- sleeping ----

bool Rigidbody::IsSleeping() const {
    return body_ && !appliedKinematic_ && body_->getActivationState() == ISLAND_SLEEPING;
}

// Velocities are zeroed first so the body does not resume its old motion when woken. Forces
// already added up stay in their sums.
void Rigidbody::Sleep() {
    if (!body_ || appliedKinematic_) return;
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    body_->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (body_ && !appliedKinematic_) Wake(*body_);
}

}  // namespace pw
