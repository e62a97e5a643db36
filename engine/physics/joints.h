// Joints between a body (the Rigidbody on the joint's own object) and a connected body (or the
// world when connectedBody is left empty). The relative pose of the two objects when the joint is
// first made is what it holds. Bullet constraints underneath: FixedJoint on the fixed constraint,
// CharacterJoint on the cone-twist constraint. Joined bodies do not collide unless enableCollision.
// A joint gets 40 solver passes (the world gives contacts 10), so that a loaded limit holds.
//
// Breaking: after each step the force (N) and the torque about the body's centre of mass (N m)
// that the joint carried are compared with breakForce and breakTorque; above either, the joint
// leaves the world at once, "OnJointBreak" is sent to its object with the force as a float, and the
// joint component is destroyed at the end of the frame.
// Pattern: the fields are read when the joint is made (enable, or when its bodies reappear);
// changes to them later take effect by disabling and enabling it, except the break limits, which
// are read every step. A joint whose connected body was destroyed holds nothing.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/type_registry.h"

class btRigidBody;
class btTransform;
class btTypedConstraint;
struct btJointFeedback;

namespace pw {

class PhysicsWorld;
class Rigidbody;

class Joint : public Behaviour {
public:
    Ref<Rigidbody> connectedBody;
    float breakForce = Mathf::Infinity;     // N
    float breakTorque = Mathf::Infinity;    // N m
    bool enableCollision = false;

    Joint();
    ~Joint() override;

    static void Reflect(TypeBuilder<Joint>& t) {
        PW_FIELD(t, connectedBody);
        PW_FIELD(t, breakForce);
        PW_FIELD(t, breakTorque);
        PW_FIELD(t, enableCollision);
    }

    void OnEnable() override;
    void OnDisable() override;

    // The force and torque the joint carried in the last step.
    Vector3 CurrentForce() const { return lastForce_; }
    Vector3 CurrentTorque() const { return lastTorque_; }
    bool IsActive() const { return constraint_ != nullptr; }

protected:
    // Builds the constraint from the two frames (in the two bodies' centre-of-mass frames; for the
    // world, in world space). `frameA` is the joint's frame in its own object.
    virtual std::unique_ptr<btTypedConstraint> Build(btRigidBody& a, btRigidBody& b, const btTransform& inA,
                                                     const btTransform& inB) = 0;
    // The joint's frame in its own object's space (no scale).
    virtual void LocalFrame(Vector3& position, Quaternion& rotation) const;

private:
    friend class PhysicsWorld;

    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<btTypedConstraint> constraint_;
    std::unique_ptr<btJointFeedback> feedback_;
    Rigidbody* bodyA_ = nullptr;
    Rigidbody* bodyB_ = nullptr;
    bool captured_ = false;           // the object-space frames below are known
    Vector3 framePosA_, framePosB_;   // in the own object / the connected object (or world)
    Quaternion frameRotA_, frameRotB_;
    bool missingBodyReported_ = false;
    bool broken_ = false;
    Vector3 lastForce_, lastTorque_;
};

class FixedJoint : public Joint {
public:
    static void Reflect(TypeBuilder<FixedJoint>& t) { t.Base<Joint>(); }

protected:
    std::unique_ptr<btTypedConstraint> Build(btRigidBody& a, btRigidBody& b, const btTransform& inA,
                                             const btTransform& inB) override;
};

// A ball joint with a twist limit about `axis` and two swing limits (about swingAxis and about
// the axis normal to both). Limits in degrees.
class CharacterJoint : public Joint {
public:
    Vector3 anchor;                     // own object's local space
    Vector3 axis{1, 0, 0};              // twist axis, local
    Vector3 swingAxis{0, 1, 0};         // local
    float lowTwistLimit = -20.0f;
    float highTwistLimit = 70.0f;
    float swing1Limit = 40.0f;
    float swing2Limit = 40.0f;

    static void Reflect(TypeBuilder<CharacterJoint>& t) {
        t.Base<Joint>();
        PW_FIELD(t, anchor);
        PW_FIELD(t, axis);
        PW_FIELD(t, swingAxis);
        PW_FIELD(t, lowTwistLimit);
        PW_FIELD(t, highTwistLimit);
        PW_FIELD(t, swing1Limit);
        PW_FIELD(t, swing2Limit);
    }

protected:
    std::unique_ptr<btTypedConstraint> Build(btRigidBody& a, btRigidBody& b, const btTransform& inA,
                                             const btTransform& inB) override;
    void LocalFrame(Vector3& position, Quaternion& rotation) const override;
};

}  // namespace pw
