// PhysicsWorld: one fixed step (forces, wheels, the Bullet step, pose write-back, joint breaks).
#include <algorithm>
#include <cmath>

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/joints.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"

namespace pw {

namespace {

// Low-speed hold of a wheel: below this rolling speed (m/s) it resists with up to kHoldFriction of
// its load, so that a parked body does not creep.
constexpr float kHoldSpeed = 0.5f;
constexpr float kHoldFriction = 0.15f;
constexpr int kWheelIterations = 40;
// The wheel passes stop early once a whole pass changed no impulse by more than this fraction of
// the largest one: the rest would move them by rounding only.
constexpr float kWheelSettled = 1e-6f;

Vector3 Mul(const Vector3& a, const btVector3& f) { return {a.x * f.x(), a.y * f.y(), a.z * f.z()}; }

// The wheel's drawn spin angle after a step's turn, within one turn: an angle inside a turn already
// is the one fmod would give back, so only one that left it is wrapped.
float WrapSpin(float degrees) { return std::fabs(degrees) < 360.0f ? degrees : std::fmod(degrees, 360.0f); }

}  // namespace

void PhysicsWorld::OnFixedStep(float dt) {
    if (!(dt > 0)) return;
    Sync();
    PreStep(dt);
    stepTriggers_.clear();
    stepping_ = true;
    impl_->world.stepSimulation(dt, 0, dt);
    stepping_ = false;
    staleLayers_ = ~0u;
    const bool settle = !impl_->watch.AnyMoved();
    PostStep();
    if (settle) SettleWrites();
    CheckJoints();
    GatherContacts();
    DeliverEvents();
}

void Rigidbody::ClearPending() {
    force_ = accel_ = impulse_ = velocityChange_ = Vector3();
    torque_ = angularAccel_ = angularImpulse_ = angularVelocityChange_ = Vector3();
    pendingInput_ = false;
}

// A kinematic body sleeps while it stands still: Bullet then skips its motion and its bounds, and
// tests it only against awake bodies. The step after a move (the one that carries the move's
// velocity) has it awake; the step after that finds it standing and puts it back to sleep, with
// the velocity Bullet would have worked out for a body that stood still, none.
void PhysicsWorld::PlaceKinematic(Rigidbody& rb, btRigidBody& b) {
    if (rb.kinematicMoved_) {
        rb.kinematicMoved_ = false;
        if (b.getActivationState() == ISLAND_SLEEPING) b.forceActivationState(DISABLE_DEACTIVATION);
    } else if (b.getActivationState() != ISLAND_SLEEPING) {
        b.setLinearVelocity(btVector3(0, 0, 0));
        b.setAngularVelocity(btVector3(0, 0, 0));
        b.setInterpolationWorldTransform(b.getWorldTransform());
        b.forceActivationState(ISLAND_SLEEPING);
    }
}

// The wheels gather what is near them, their own body aside, on every layer. When every wheel is
// on one body, that body's box is left for the step (and for a query that looks at its layers).
void PhysicsWorld::RefreshBoxesForWheels() {
    const Rigidbody* owner = nullptr;
    for (WheelCollider* w : wheels_) {
        const Rigidbody* rb = w->attached_;
        if (!rb) continue;
        if (owner && rb != owner) {
            owner = nullptr;
            break;
        }
        owner = rb;
    }
    if (!owner || !owner->inBullet_) {
        impl_->world.UpdateAabbsOn(staleLayers_);
        staleLayers_ = 0;
        return;
    }
    impl_->world.UpdateAabbsOn(staleLayers_, owner->body_.get());
    staleLayers_ = owner->proxy_.layerBits;
}

void PhysicsWorld::PreStep(float dt) {
    if (staleLayers_ && !wheels_.empty()) RefreshBoxesForWheels();
    const uint64_t hierarchyEpoch = app_.HierarchyEpoch();
    for (Rigidbody* rbp : bodies_) {
        Rigidbody& rb = *rbp;
        if (!rb.inBullet_) continue;
        btRigidBody& b = *rb.body_;
        if (rb.appliedKinematic_) PlaceKinematic(rb, b);
        rb.preStepVelocity_ = FromBt(b.getLinearVelocity());
        rb.activeBeforeStep_ = b.isActive();
        if (!rb.activeBeforeStep_ && !rb.pendingInput_ && rb.wheels_.empty()) continue;   // asleep, left alone
        if (rb.appliedKinematic_) {
            rb.ClearPending();
            continue;
        }
        bool input = rb.pendingInput_;
        for (WheelCollider* w : rb.wheels_)
            if (w->motorTorque != 0 && w->Live(hierarchyEpoch)) input = true;
        if (!b.isActive()) {
            if (!input) {
                if (rb.pendingInput_) rb.ClearPending();
                continue;
            }
            b.activate(true);
            rb.activeBeforeStep_ = true;
        }
        Vector3 v = FromBt(b.getLinearVelocity());
        Vector3 w = FromBt(b.getAngularVelocity());
        v *= std::max(0.0f, 1.0f - rb.drag * dt);
        w *= std::max(0.0f, 1.0f - rb.angularDrag * dt);
        float invMass = b.getInvMass();
        v += (rb.force_ * invMass + rb.accel_) * dt + rb.impulse_ * invMass + rb.velocityChange_;
        w += MulVec(b.getInvInertiaTensorWorld(), rb.torque_ * dt + rb.angularImpulse_) + rb.angularAccel_ * dt +
             rb.angularVelocityChange_;
        if (rb.useGravity) v += gravity_ * dt;
        v = Mul(v, b.getLinearFactor());
        w = Mul(w, b.getAngularFactor());
        if (!rb.wheels_.empty()) ApplyWheels(rb, dt, v, w);
        float cap = std::max(0.0f, rb.maxAngularVelocity);
        float speed = w.Magnitude();
        if (speed > cap) w *= cap / speed;
        b.setLinearVelocity(ToBt(v));
        b.setAngularVelocity(ToBt(w));
        rb.ClearPending();
    }
}

bool PhysicsWorld::WritesOnlyItsOwn(Rigidbody& rb) {
    if (!impl_->unresolved.empty() || attachDirty_) return false;
    const uint64_t epoch = app_.ParentingEpoch();
    if (epoch != bodiesBelowEpoch_ || bodiesVersion_ != bodiesBelowVersion_) {
        bodiesBelowEpoch_ = epoch;
        bodiesBelowVersion_ = bodiesVersion_;
        for (Rigidbody* b : bodies_) b->bodyBelow_ = false;
        for (Rigidbody* b : bodies_)
            for (const Transform* up = b->transform_->Parent(); up; up = up->Parent())
                if (const Impl::Carried* c = impl_->carried.Find(up); c && c->body) c->body->bodyBelow_ = true;
    }
    return !rb.bodyBelow_;
}

void PhysicsWorld::PostStep() {
    const uint32_t step = ++impl_->stepCount;
    anyTested_ = false;
    bool anyParented = false;
    for (Rigidbody* rbp : bodies_) {
        Rigidbody& rb = *rbp;
        if (!rb.inBullet_) {
            anyParented = anyParented || rb.writeBack_;   // left for the pass below, as it is
            continue;
        }
        btRigidBody& b = *rb.body_;
        bool write = rb.writeBack_;
        bool tested = b.isActive() || rb.activeBeforeStep_;
        anyTested_ = anyTested_ || tested;
        if (!rb.appliedKinematic_) {
            if (tested) {
                btVector3 w = b.getAngularVelocity();
                float cap = std::max(0.0f, rb.maxAngularVelocity);
                float speed = w.length();
                if (speed > cap) b.setAngularVelocity(w * (cap / speed));
                write = true;
            }
        }
        rb.writeBack_ = false;
        if (!write) continue;
        const btTransform& com = b.getCenterOfMassTransform();
        Quaternion q = FromBt(com.getRotation()).Normalized();
        Vector3 p = FromBt(com.getOrigin()) - q * rb.comLocal_;
        Transform& t = *rb.transform_;
        // The write moves the body and what it carries, which the settling below would only
        // take off the watch again.
        const bool muted = WritesOnlyItsOwn(rb);
        impl_->watch.SetMuted(muted);
        t.SetPositionAndRotation(p, q);   // its colliders' scale readings stand: a move scales nothing
        impl_->watch.SetMuted(false);
        rb.writtenInStep_ = step;
        if (t.Parent()) {
            rb.writeBack_ = true;   // its signature once every body is written (below)
            anyParented = true;
            continue;
        }
        // A root's pose depends on no other body's write: its signature now, while it is at hand.
        // Its world pose is its local one: its world cache stays for whoever reads it.
        rb.signature_ = PoseSignature(&t, nullptr);
        rb.syncedPosition_ = t.LocalPosition();
        rb.syncedRotation_ = t.LocalRotation();
    }
    if (!anyParented) return;
    // Signatures after every write: a body under a moved parent must not read as moved from outside.
    for (Rigidbody* rbp : bodies_) {
        Rigidbody& rb = *rbp;
        if (!rb.writeBack_) continue;
        rb.writeBack_ = false;
        Transform& t = *rb.transform_;
        rb.signature_ = PoseSignature(&t, nullptr);
        rb.syncedPosition_ = t.Position();
        rb.syncedRotation_ = t.Rotation();
    }
}

// What the write-back moved, when nothing else had moved since the step's sync: a written body's
// transform, and the colliders it carries (their place on the body stands), are as the world has
// them, so they leave the watch's queue here rather than cost the next sync a comparison each.
// Anything else the writes moved (a body below a written one that was not written itself, a
// collider of such a body) goes back into the queue.
void PhysicsWorld::SettleWrites() {
    const uint32_t step = impl_->stepCount;
    auto written = [&](const Rigidbody* rb) { return rb && rb->writtenInStep_ == step; };
    std::vector<const Transform*>& moved = impl_->settling;
    impl_->watch.TakeMoved(moved);
    for (const Transform* t : moved) {
        const Impl::Carried* carried = impl_->carried.Find(t);
        if (!carried) continue;   // carries nothing: the sync would pass it by
        bool settled = !carried->body || written(carried->body);
        for (size_t i = 0; settled && i < carried->colliders.size(); ++i) {
            const Collider& c = *carried->colliders[i];
            settled = c.resolved_ && written(c.attached_);
        }
        if (!settled) TransformWatch::NoteChanged(*t);
    }
}

void PhysicsWorld::CheckJoints() {
    std::vector<Ref<Joint>> broken;
    std::vector<float> forces;
    for (Joint* j : joints_) {
        if (!j->constraint_ || !j->feedback_) continue;
        j->lastForce_ = FromBt(j->feedback_->m_appliedForceBodyA);
        j->lastTorque_ = FromBt(j->feedback_->m_appliedTorqueBodyA);
        float f = j->lastForce_.Magnitude();
        float t = j->lastTorque_.Magnitude();
        if (f > j->breakForce || t > j->breakTorque) {
            broken.emplace_back(j);
            forces.push_back(f);
        }
    }
    for (size_t i = 0; i < broken.size(); ++i) {
        Joint* j = broken[i].Get();
        if (!j || j->world_ != this) continue;
        DestroyConstraint(*j);
        j->broken_ = true;
        Ref<GameObject> go(&j->GetGameObject());
        go->SendMessage("OnJointBreak", forces[i]);
        if (broken[i]) app_.Destroy(j);
    }
}

// ---------------------------------------------------------------------------------------------
// Wheels

float WheelFrictionCurve::Evaluate(float slip) const {
    float s = std::fabs(slip);
    float v;
    if (s <= extremumSlip) {
        v = extremumValue;
    } else if (s >= asymptoteSlip || asymptoteSlip <= extremumSlip) {
        v = asymptoteValue;
    } else {
        float t = (s - extremumSlip) / (asymptoteSlip - extremumSlip);
        t = t * t * (3.0f - 2.0f * t);
        v = extremumValue + (asymptoteValue - extremumValue) * t;
    }
    return std::max(0.0f, v * stiffness);
}

void PhysicsWorld::ComputeSprungMasses(Rigidbody& rb, const Vector3& com, const Quaternion& rotation) {
    // Shares the body's mass among its wheels so that their weights balance about the centre of
    // mass (least change from an even share; two or fewer wheels, or wheels in a line, fall back
    // toward even shares).
    Quaternion inv = Quaternion::Inverse(rotation);
    int n = 0;
    double sx = 0, sz = 0, sxx = 0, szz = 0, sxz = 0;
    for (WheelCollider* w : rb.wheels_) {
        if (!w->live_) continue;
        Vector3 p = inv * (w->top_ - com);
        w->r_ = p;   // body-frame position, reused below
        sx += p.x;
        sz += p.z;
        sxx += p.x * p.x;
        szz += p.z * p.z;
        sxz += p.x * p.z;
        ++n;
    }
    if (n == 0) return;
    double m = rb.appliedMass_ > 0 ? rb.appliedMass_ : 1.0;
    double u = m / n;
    double a[3][3] = {{double(n), sx, sz}, {sx, sxx, sxz}, {sz, sxz, szz}};
    double eps = 1e-6 * (sxx + szz + 1.0);
    a[1][1] += eps;
    a[2][2] += eps;
    double rhs[3] = {0, -u * sx, -u * sz};
    double det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                 a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
    double lambda[3] = {0, 0, 0};
    if (std::fabs(det) > 1e-12) {
        for (int c = 0; c < 3; ++c) {
            double t[3][3];
            for (int i = 0; i < 3; ++i)
                for (int k = 0; k < 3; ++k) t[i][k] = k == c ? rhs[i] : a[i][k];
            lambda[c] = (t[0][0] * (t[1][1] * t[2][2] - t[1][2] * t[2][1]) - t[0][1] * (t[1][0] * t[2][2] - t[1][2] * t[2][0]) +
                         t[0][2] * (t[1][0] * t[2][1] - t[1][1] * t[2][0])) /
                        det;
        }
    }
    double total = 0;
    for (WheelCollider* w : rb.wheels_) {
        if (!w->live_) continue;
        double share = u + lambda[0] + lambda[1] * w->r_.x + lambda[2] * w->r_.z;
        share = std::max(share, 0.05 * u);
        w->sprungMass_ = float(share);
        total += share;
    }
    for (WheelCollider* w : rb.wheels_)
        if (w->live_) w->sprungMass_ = float(w->sprungMass_ * m / total);
}

void PhysicsWorld::ApplyWheels(Rigidbody& rb, float dt, Vector3& v, Vector3& w) {
    btRigidBody& b = *rb.body_;
    Vector3 com = FromBt(b.getCenterOfMassPosition());
    float invMass = b.getInvMass();
    const btMatrix3x3& invI = b.getInvInertiaTensorWorld();
    btVector3 lf = b.getLinearFactor(), af = b.getAngularFactor();
    auto impulse = [&](const Vector3& j, const Vector3& r) {
        v += Mul(j * invMass, lf);
        w += Mul(MulVec(invI, Vector3::Cross(r, j)), af);
    };
    auto effectiveMass = [&](const Vector3& d, const Vector3& r) {
        Vector3 dv = Mul(d * invMass, lf);
        Vector3 dw = Mul(MulVec(invI, Vector3::Cross(r, d)), af);
        float k = Vector3::Dot(d, dv + Vector3::Cross(dw, r));
        return k > 1e-9f ? 1.0f / k : 0.0f;
    };
    float g = rb.useGravity ? gravity_.Magnitude() : 0.0f;
    // One broadphase look-up for all the body's wheel rays, so that a wheel's cost does not grow
    // with the number of bodies in the world.
    Vector3 lo(kInfinity, kInfinity, kInfinity), hi = -lo;
    bool anyWheel = false;
    Transform& bodyPose = *rb.transform_;
    const uint64_t hierarchyEpoch = app_.HierarchyEpoch();
    for (WheelCollider* wh : rb.wheels_) {
        if (!wh->Live(hierarchyEpoch)) continue;   // nothing from the pre-step pass to here runs game code
        // The wheel is placed from the body's pose: its own transforms' world matrices are read
        // only when something between it and the body moved, not every step the body moves.
        Transform& t = *wh->transform_;
        const uint64_t chain = PoseSignature(&t, &bodyPose);
        if (!wh->chainRead_ || chain != wh->chainSignature_ || wh->center != wh->chainCenter_) {
            wh->bodyTop_ = bodyPose.InverseTransformPoint(t.TransformPoint(wh->center));
            wh->bodyUp_ = Quaternion::Inverse(bodyPose.Rotation()) * t.Up();
            wh->chainRead_ = true;
            wh->chainSignature_ = chain;
            wh->chainCenter_ = wh->center;
        }
        Vector3 top = wh->top_ = bodyPose.TransformPoint(wh->bodyTop_);
        Vector3 up = wh->axisUp_ = bodyPose.Rotation() * wh->bodyUp_;
        Vector3 bottom = top - up * (std::max(0.0f, wh->suspensionDistance) + std::max(1e-3f, wh->radius));
        lo = Vector3::Min(lo, Vector3::Min(top, bottom));
        hi = Vector3::Max(hi, Vector3::Max(top, bottom));
        anyWheel = true;
    }
    if (anyWheel) GatherNear(lo, hi, &b);   // the body's own compound is no ground for its wheels
    else near_.clear();
    // The weight shares matter only to a wheel on the ground, and none can touch with nothing near.
    if (!near_.empty()) ComputeSprungMasses(rb, com, FromBt(b.getOrientation()));

    bool anyGrounded = false;
    for (WheelCollider* wh : rb.wheels_) {
        WheelCollider& wc = *wh;
        wc.grounded_ = false;
        wc.groundBody_ = nullptr;
        if (!wc.live_) continue;
        float radius = std::max(1e-3f, wc.radius);
        float travel = std::max(0.0f, wc.suspensionDistance);
        float wheelInertia = 0.5f * std::max(1e-3f, wc.mass) * radius * radius;
        Vector3 up = wc.axisUp_;
        Vector3 top = wc.top_;
        RaycastHit hit;
        auto onGround = [&] {
            QueryRule f;
            f.mask = collide_[wc.GetGameObject().Layer()];
            f.hitTriggers = false;
            f.ignore = &b;
            return NearRayQuery(top, -up, travel + radius, f, hit);
        };
        // With nothing near the wheels no ray can meet ground: the wheel is in the air unasked.
        if (near_.empty() || !onGround()) {
            // In the air: the motor spins the wheel up, the brake and the damping rate slow it.
            wc.compression_ = 0;
            wc.load_ = 0;
            wc.angularVelocity_ += wc.motorTorque / wheelInertia * dt;
            wc.angularVelocity_ /= 1.0f + std::max(0.0f, wc.wheelDampingRate) * dt / wheelInertia;   // implicit
            wc.angularVelocity_ = Mathf::MoveTowards(wc.angularVelocity_, 0.0f,
                                                     std::max(0.0f, wc.brakeTorque) / wheelInertia * dt);
            wc.spinExcess_ = 0;
            wc.spinAngle_ = WrapSpin(wc.spinAngle_ + wc.angularVelocity_ * Mathf::Rad2Deg * dt);
            continue;
        }
        wc.grounded_ = true;
        anyGrounded = true;
        wc.up_ = up;
        float c = Mathf::Clamp(travel + radius - hit.distance, 0.0f, travel);
        wc.compression_ = c;
        Vector3 r = hit.point - com;
        wc.r_ = r;
        Vector3 groundVelocity;
        if (hit.rigidbody) {
            groundVelocity = hit.rigidbody->GetPointVelocity(hit.point);
            if (!hit.rigidbody->appliedKinematic_) wc.groundBody_ = hit.rigidbody;
        }
        wc.groundVelocity_ = groundVelocity;

        // Suspension: a soft constraint along the wheel's up axis, solved with the others below.
        // Its impulse over the step is dt * (weight + k * x - (k dt + d) * u), u the final
        // upward speed of the chassis at the contact: implicit in the compression, so stable.
        float k = std::max(0.0f, wc.suspensionSpring.spring);
        float d = std::max(0.0f, wc.suspensionSpring.damper);
        float target = Mathf::Clamp01(wc.suspensionSpring.targetPosition) * travel;
        wc.springBase_ = dt * (wc.sprungMass_ * g + k * (c - target));
        wc.springSoft_ = dt * (k * dt + d);
        wc.massUp_ = effectiveMass(up, r);
        wc.accUp_ = 0;

        // Friction frame on the ground.
        Transform& t = wc.GetTransform();
        Vector3 rolling = Quaternion::AngleAxis(wc.steerAngle, up) * t.Forward();
        Vector3 fwd = Vector3::ProjectOnPlane(rolling, hit.normal).Normalized();
        Vector3 side = Vector3::Cross(hit.normal, fwd).Normalized();
        wc.fwd_ = fwd;
        wc.side_ = side;
        Vector3 vp = v + Vector3::Cross(w, r) - groundVelocity;
        float vf = Vector3::Dot(vp, fwd);
        float vs = Vector3::Dot(vp, side);
        wc.preForward_ = vf;
        wc.muForward_ = wc.forwardFriction.Evaluate(wc.hit_.forwardSlip);
        wc.muSide_ = wc.sidewaysFriction.Evaluate(vs);
        wc.driveApplied_ = 0;
        wc.brakeForceLimit_ = std::max(0.0f, wc.brakeTorque) / radius;
        wc.braking_ = wc.brakeForceLimit_ > 0;
        wc.holding_ = wc.braking_ || std::fabs(vf) < kHoldSpeed;
        wc.massForward_ = fwd.SqrMagnitude() > 0 ? effectiveMass(fwd, r) : 0.0f;
        wc.massSide_ = side.SqrMagnitude() > 0 ? effectiveMass(side, r) : 0.0f;
        wc.accForward_ = wc.accSide_ = 0;
        wc.limitForward_ = 0;

        WheelHit& h = wc.hit_;
        h.point = hit.point;
        h.normal = hit.normal;
        h.forwardDir = fwd;
        h.sidewaysDir = side;
        h.sidewaysSlip = vs;
        wc.groundCollider_ = hit.collider;
    }

    // With no wheel on the ground there is nothing to solve (a flight, most steps).
    if (!anyGrounded) return;

    // Suspension and friction as constraints, a few passes over the wheels so they share the work
    // (Gauss-Seidel). Friction limits follow the load found so far.
    // Sweeps alternate in direction so that no wheel is favoured by its place in the list.
    const int count = int(rb.wheels_.size());
    for (int iter = 0; iter < kWheelIterations; ++iter) {
        auto at = [&](int i) -> WheelCollider& { return *rb.wheels_[iter % 2 ? count - 1 - i : i]; };
        float moved = 0, largest = 0;   // this pass's largest change of an impulse, and largest impulse
        auto note = [&](float before, float after) {
            moved = std::max(moved, std::fabs(after - before));
            largest = std::max(largest, std::fabs(after));
        };
        for (int i = 0; i < count; ++i) {
            WheelCollider& wc = at(i);
            if (!wc.grounded_ || wc.massUp_ <= 0) continue;
            float u = Vector3::Dot(v + Vector3::Cross(w, wc.r_) - wc.groundVelocity_, wc.up_);
            float delta = (wc.springBase_ - wc.springSoft_ * u - wc.accUp_) / (1.0f + wc.springSoft_ / wc.massUp_);
            float acc = std::max(0.0f, wc.accUp_ + delta);
            impulse(wc.up_ * (acc - wc.accUp_), wc.r_);
            note(wc.accUp_, acc);
            wc.accUp_ = acc;
        }
        for (int i = 0; i < count; ++i) {
            WheelCollider& wc = at(i);
            if (!wc.grounded_) continue;
            float radius = std::max(1e-3f, wc.radius);
            float normalImpulse = wc.accUp_;
            float traction = wc.muForward_ * normalImpulse;   // impulse over the step
            if (iter == 0 && wc.motorTorque != 0 && wc.massForward_ > 0) {
                wc.driveApplied_ = Mathf::Clamp(wc.motorTorque / radius, -traction / dt, traction / dt);
                impulse(wc.fwd_ * (wc.driveApplied_ * dt), wc.r_);
            }
            Vector3 vp = v + Vector3::Cross(w, wc.r_) - wc.groundVelocity_;
            float limitSide = wc.muSide_ * normalImpulse;
            float delta = -Vector3::Dot(vp, wc.side_) * wc.massSide_;
            float acc = Mathf::Clamp(wc.accSide_ + delta, -limitSide, limitSide);
            impulse(wc.side_ * (acc - wc.accSide_), wc.r_);
            note(wc.accSide_, acc);
            wc.accSide_ = acc;
            if (!wc.holding_) continue;
            float hold = std::fabs(wc.preForward_) < kHoldSpeed ? kHoldFriction * normalImpulse : 0.0f;
            wc.limitForward_ = std::min(std::max(wc.brakeForceLimit_ * dt, hold), traction);
            vp = v + Vector3::Cross(w, wc.r_) - wc.groundVelocity_;
            delta = -Vector3::Dot(vp, wc.fwd_) * wc.massForward_;
            acc = Mathf::Clamp(wc.accForward_ + delta, -wc.limitForward_, wc.limitForward_);
            impulse(wc.fwd_ * (acc - wc.accForward_), wc.r_);
            note(wc.accForward_, acc);
            wc.accForward_ = acc;
        }
        // Both sweep directions have run once before a pass may end the loop.
        if (iter > 0 && moved <= kWheelSettled * largest) break;
    }

    for (WheelCollider* wh : rb.wheels_) {
        WheelCollider& wc = *wh;
        if (!wc.grounded_) continue;
        float radius = std::max(1e-3f, wc.radius);
        float wheelInertia = 0.5f * std::max(1e-3f, wc.mass) * radius * radius;
        Vector3 vp = v + Vector3::Cross(w, wc.r_) - wc.groundVelocity_;
        float vf = Vector3::Dot(vp, wc.fwd_);
        wc.load_ = wc.accUp_ / dt;
        wc.hit_.force = wc.load_;
        float drive = wc.motorTorque / radius;
        if (std::fabs(drive) > std::fabs(wc.driveApplied_) + 1e-6f) {
            wc.spinExcess_ += (wc.motorTorque - wc.driveApplied_ * radius) / wheelInertia * dt;
        } else {
            wc.spinExcess_ *= std::max(0.0f, 1.0f - 10.0f * dt);
        }
        bool locked = wc.braking_ && std::fabs(wc.accForward_) >= wc.limitForward_ * 0.999f && std::fabs(vf) > 0.05f;
        if (locked) {
            wc.angularVelocity_ = 0;
            wc.spinExcess_ = 0;
            wc.hit_.forwardSlip = vf;
        } else {
            wc.angularVelocity_ = vf / radius + wc.spinExcess_;
            wc.hit_.forwardSlip = vf - wc.angularVelocity_ * radius;
        }
        wc.spinAngle_ = WrapSpin(wc.spinAngle_ + wc.angularVelocity_ * Mathf::Rad2Deg * dt);
        if (Rigidbody* ground = wc.groundBody_) {
            Vector3 j = wc.up_ * (wc.load_ * dt) + wc.fwd_ * (wc.driveApplied_ * dt + wc.accForward_) + wc.side_ * wc.accSide_;
            ground->AddForceAtPosition(-j / dt, wc.hit_.point, ForceMode::Force);
        }
    }
}

}  // namespace pw
