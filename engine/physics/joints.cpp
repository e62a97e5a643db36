#include "engine/physics/joints.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/app.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_world.h"

namespace pw {

namespace {
// Solver passes for a joint's constraint (the world runs 10). At 10 a loaded chain gives way: a
// 30 degree cone limit carrying a 1 kg weight on a fixed joint sags by about 3 degrees.
constexpr int kJointIterations = 40;
}  // namespace

Joint::Joint() = default;
Joint::~Joint() = default;   // never in a Bullet world here: OnDisable took the constraint out

void Joint::OnEnable() {
    if (auto* world = GetApp().GetSystem<PhysicsWorld>()) world->AddJoint(*this);
}

void Joint::OnDisable() {
    if (world_) world_->RemoveJoint(*this);
}

void Joint::LocalFrame(Vector3& position, Quaternion& rotation) const {
    position = Vector3();
    rotation = Quaternion::Identity();
}

std::unique_ptr<btTypedConstraint> FixedJoint::Build(btRigidBody& a, btRigidBody& b, const btTransform& inA,
                                                     const btTransform& inB) {
    auto c = std::make_unique<btFixedConstraint>(a, b, inA, inB);
    c->setOverrideNumSolverIterations(kJointIterations);
    return c;
}

void CharacterJoint::LocalFrame(Vector3& position, Quaternion& rotation) const {
    position = anchor;
    Vector3 x = axis.Normalized();
    if (x.SqrMagnitude() == 0) x = Vector3::Right();
    Vector3 y = Vector3::ProjectOnPlane(swingAxis, x).Normalized();
    if (y.SqrMagnitude() == 0) y = Vector3::ProjectOnPlane(Vector3::Up(), x).Normalized();
    if (y.SqrMagnitude() == 0) y = Vector3::ProjectOnPlane(Vector3::Forward(), x).Normalized();
    rotation = Quaternion::FromAxes(x, y, Vector3::Cross(x, y));
}

std::unique_ptr<btTypedConstraint> CharacterJoint::Build(btRigidBody& a, btRigidBody& b, const btTransform& inA,
                                                         const btTransform& inB) {
    // Bullet's twist limit is symmetric: turn our frame by the middle of [low, high].
    float low = std::min(lowTwistLimit, highTwistLimit), high = std::max(lowTwistLimit, highTwistLimit);
    float middle = 0.5f * (low + high) * Mathf::Deg2Rad;
    btTransform frameA = inA;
    frameA.setBasis(inA.getBasis() * btMatrix3x3(btQuaternion(btVector3(1, 0, 0), middle)));
    auto c = std::make_unique<btConeTwistConstraint>(a, b, frameA, inB);
    c->setLimit(Mathf::Clamp(swing1Limit, 0.0f, 180.0f) * Mathf::Deg2Rad,
                Mathf::Clamp(swing2Limit, 0.0f, 180.0f) * Mathf::Deg2Rad, 0.5f * (high - low) * Mathf::Deg2Rad);
    c->setOverrideNumSolverIterations(kJointIterations);
    return c;
}

}  // namespace pw
