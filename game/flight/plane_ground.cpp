// The plane on the ground and on water: wheel contact, runway detection, ground brake, nose-wheel
// steering, the float check, water brake and levelling, and the parking lock. Wheel 0 and float 0
// are the probes for runways and water strips: without them nothing is detected.
#include "engine/core/app.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/particle_system.h"
#include "game/common/particle_system_extensions.h"
#include "game/flight/landing_strip.h"
#include "game/flight/my_floater.h"
#include "game/flight/plane_controller.h"
#include "game/flight/plane_smoother.h"

namespace pw {

// Adds the normals and scales the sum to unit length: (0, 1, 0) and (1, 0, 0) give about (0.71,
// 0.71, 0). Opposed normals, or no contacts, give zero, so a caller can't count on a unit vector.
Vector3 PlaneContactNormal(const Collision& c) {
    Vector3 sum;
    for (const ContactPoint& p : c.contacts) sum += p.normal;
    return sum.Normalized();  // below the engine's epsilon: zero
}

// Writes all three axes, so each call replaces the previous lock instead of adding to it.
static void SetRotationLocks(Rigidbody& rb, bool x, bool y, bool z) {
    rb.freezeRotation = false;
    rb.freezeRotationX = x;
    rb.freezeRotationY = y;
    rb.freezeRotationZ = z;
}

// Rebuilds grounded and onRunway from nothing on each call. airstrip is not reset with them: it
// keeps the last strip, which TakeOff still has to notify after the wheels have left it.
void PlaneController::GroundCheck() {
    grounded = false;
    onRunway = false;
    if (!canLandOnWater)
        for (auto& w : wheels)
            if (w && w->IsGrounded()) {
                grounded = true;
                w->motorTorque = wheelThrustInputRate * thrustInput;
            }
    // A drone that no wheel holds is grounded when ground lies within droneGroundCheckHeight below.
    if (isDrone && !grounded)
        if (auto* world = GetApp().GetSystem<PhysicsWorld>()) {
            // Down follows gravity and not the body, so a tilted drone still probes the ground.
            // Without gravity there is no direction to probe and the ray is skipped.
            Vector3 down = world->Gravity().Normalized();
            RaycastHit hit;
            if (down != Vector3() &&
                world->Raycast(GetTransform().Position(), down, hit, droneGroundCheckHeight, QueryFilter{droneHeightCheckMask}))
                grounded = true;
        }
    if (grounded && (this_rigidbody ? this_rigidbody->Velocity().Magnitude() : 0) < 3 && !wheels.empty() && wheels[0]) {
        WheelHit hit;
        if (wheels[0]->GetGroundHit(hit) && hit.collider && hit.collider->GetGameObject().CompareTag("LandingZone_plane")) {
            onRunway = true;
            // A runway surface need not carry a strip: the landing still counts, without strip calls.
            airstrip = hit.collider->GetGameObject().GetComponent<LandingStrip>();
            if (isDrone && this_rigidbody) this_rigidbody->isKinematic = true;
            // The home of the run (the drone returns to it): the first stop on a landing zone.
            if (!droneStartPosReg) {
                droneStartPosition = GetTransform().Position();
                droneStartPosReg = true;
            }
        }
    }
    // The release stands after the runway hold above, so in the same call thrust over 0.1 wins and
    // the drone can leave the landing zone.
    if (isDrone && thrustInput > 0.1f && this_rigidbody) this_rigidbody->isKinematic = false;
}

// Brakes against the horizontal motion and turns the steering wheels. The force is scaled by mass,
// so the deceleration is the same for light and heavy planes: brake 0.5 with groundBrakeAccel 10
// gives 5. At rest the direction is zero and so is the force.
void PlaneController::GroundPhysics() {
    Rigidbody* rb = this_rigidbody.Get();
    if (!rb) return;
    velo = rb->Velocity();
    flatVelo = {velo.x, 0, velo.z};
    brakeForce = -flatVelo.Normalized() * brake * rb->mass * float(groundBrakeAccel);
    rb->AddForce(brakeForce);
    if (!turning_wheels.empty() && std::fabs(pitchInput) > 0.25f)
        for (int i : turning_wheels)
            if (i >= 0 && size_t(i) < wheels.size() && wheels[size_t(i)]) {
                Transform& wt = wheels[size_t(i)]->GetTransform();
                Vector3 e = wt.LocalEulerAngles();
                // Full turnInput gives 10 degrees; the wheel's other two angles are kept.
                wt.SetLocalEulerAngles({e.x, turnInput * 0.5f * 20.0f, e.z});
            }
}

void PlaneController::WaterCheck() {
    prev_watered = watered;
    watered = false;
    onWaterRunway = false;
    ParticleSystem* splash = water_splash ? water_splash->GetComponent<ParticleSystem>() : nullptr;
    for (auto& f : floaters)
        if (f && f->floating) {
            watered = true;
            if (splash) ParticleSystemExtensions::Emit(splash, true);
        }
    // Both values are handed over on a change, so the smoother's Update sees them differ and
    // switches its spray particles.
    if (watered != prev_watered && planeSmoother) {
        planeSmoother->prev_water = prev_watered;
        planeSmoother->watered = watered;
    }
    if (!watered && splash) ParticleSystemExtensions::Emit(splash, false);
    float speed = this_rigidbody ? this_rigidbody->Velocity().Magnitude() : 0;
    if (watered && speed < 3 && !floaters.empty() && floaters[0] && floaters[0]->onWaterRunway) {
        onWaterRunway = true;
        airstrip = floaters[0]->runwayInfo;
    }
}

// The same brake as GroundPhysics, with groundBrakeAccel halved: water holds the plane less
// firmly, and nothing is steered here.
void PlaneController::WaterPhysics() {
    Rigidbody* rb = this_rigidbody.Get();
    if (!rb) return;
    velo = rb->Velocity();
    flatVelo = {velo.x, 0, velo.z};
    brakeForce = -flatVelo.Normalized() * brake * rb->mass * float(groundBrakeAccel / 2);
    rb->AddForce(brakeForce);
}

// Eases pitch and roll toward level and keeps the heading, roll five times as fast. In a step of
// 0.02 s a pitch of 10 degrees becomes 9.8 and a roll of 10 becomes 9.
void PlaneController::WaterRecenter() {
    Transform& tr = GetTransform();
    float dt = GetApp().GetTime().fixedDeltaTime;
    Vector3 e = tr.LocalEulerAngles();
    tr.SetLocalEulerAngles({Mathf::LerpAngle(e.x, 0, dt), e.y, Mathf::LerpAngle(e.z, 0, 5 * dt)});
    if (this_rigidbody) this_rigidbody->SetRotation(tr.Rotation());
}

// Parks a slow plane without thrust and frees it otherwise. On water all rotation is locked; on
// the ground the first call locks x and y, and below 0.5 with lock_pos the lock moves to z and the
// body may turn kinematic.
void PlaneController::GroundLock(float speed) {
    Rigidbody* rb = this_rigidbody.Get();
    if (!rb) return;
    if (speed < 1 && thrustInput < 0.2f) {
        if (watered) {
            SetRotationLocks(*rb, true, true, true);
        } else if (grounded) {
            if (!rotationLocked) {
                rotationLocked = true;
                SetRotationLocks(*rb, true, true, false);
            }
            if (speed < 0.5f && lock_pos && grounded) {
                SetRotationLocks(*rb, false, false, true);
                // The body stays dynamic until kinematicTime has passed, the same moment at which
                // LateUpdate stops turning the plane toward the runway.
                rb->isKinematic = Clock() > kinematicTime;
            }
        }
        return;
    }
    if (watered) {
        SetRotationLocks(*rb, false, false, false);
    } else if (rotationLocked) {
        rotationLocked = false;
        SetRotationLocks(*rb, false, false, false);
    } else {
        SetRotationLocks(*rb, false, false, false);
    }
    rb->isKinematic = false;
}

}  // namespace pw
