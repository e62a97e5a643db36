// The drone model of PlaneController: thrust along the body's up axis, the three flight modes
// (beginner height hold, intermediate attitude, pro torques), the return-home autopilot and the
// mode lights.
#include <cmath>
#include <string>

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/renderer.h"
#include "game/cameras/main_camera_controller.h"
#include "game/common/fquaternion.h"
#include "game/flight/flight_scene.h"
#include "game/flight/plane_controller.h"

namespace pw {

namespace {

Color DroneModeColour(int mode) {
    switch (mode) {
        case 0: return Color::Green();
        case 1: return Color::Blue();
        case 2: return Color::Magenta();
        default: return Color::Black();
    }
}

// The horizontal part of v.
Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }

}  // namespace

// Mode 0 is both flags off, so a number other than 1 or 2 would select it as well; DroneSetMode
// therefore checks the range before calling.
int PlaneController::Internal_DroneSetMode(int mode) {
    droneProMode = mode == 2;
    droneIntermediateMode = mode == 1;
    return mode;
}

// Wraps the number into three modes, so 5 becomes 2. During return-home the request is merely
// stored, because the autopilot flies in mode 0. A negative result leaves the flags alone but
// still turns the status lights off and the mode lights black.
int PlaneController::DroneSetMode(int mode) {
    mode %= 3;  // the dividend's sign is kept: -1 stays -1
    if (droneGoHome) {
        droneGoHomeSavedMode = mode;  // applied when return-home ends
        return mode;
    }
    if (mode >= 0 && mode <= 2) Internal_DroneSetMode(mode);
    for (size_t i = 0; i < droneStatusLights.size(); ++i)
        if (droneStatusLights[i]) droneStatusLights[i]->SetActive(int(i) == mode);
    SetDroneLights(mode);
    return mode;
}

void PlaneController::SetDroneLights(int mode) {
    Color c = DroneModeColour(mode);
    Transform* parent = GetTransform().Parent();
    GameObject& root = parent ? parent->GetGameObject() : GetGameObject();
    for (Renderer* r : root.GetComponentsInChildren<Renderer>(true))
        if (r->GetGameObject().name == "ModeLight")
            if (Material* m = r->GetMaterialForWrite()) m->color = c;
    Log::Warning(std::to_string(mode) + " : " + ToString(c));
}

// The distance is squared and includes height: 700 means a radius of about 26.5 units. The drone
// must also be grounded or watered, so passing high over home does not count.
bool PlaneController::IsDroneHome() const {
    return (grounded || watered) && (GetTransform().Position() - droneStartPosition).SqrMagnitude() < 700;
}

// Return-home is over, however it ended: the saved mode comes back, with its lights, and the
// scene hub hears the mode in force.
void PlaneController::DroneEndGoHome() {
    // droneGoHome has to be false by now; otherwise DroneSetMode would store the mode again and
    // restore nothing.
    int mode = DroneSetMode(droneGoHomeSavedMode);
    if (IFlightScene* scene = Scene()) scene->DroneModeConfirmed(mode);
}

// Returns true when return-home has just started. Stopping it at home also closes the throttle;
// stopping it elsewhere leaves the throttle where the autopilot put it.
bool PlaneController::DroneToggleGoHome() {
    if (IsDroneHome()) {
        if (droneGoHome) {
            droneGoHome = false;
            droneGoHomeStatus = 2;
            droneThrottle = 0;
            DroneEndGoHome();
            return false;
        }
        droneGoHome = true;
    } else {
        droneGoHome = !droneGoHome;
        if (!droneGoHome) {
            DroneEndGoHome();
            return false;
        }
    }
    droneGoHomeStatus = 0;
    // Saved before the next line clears the mode flags; in the other order the pilot's mode would
    // be lost.
    droneGoHomeSavedMode = DroneGetMode();
    droneProMode = droneIntermediateMode = false;  // return-home flies in mode 0
    return true;
}

// Runs one physics step from a single reading of position, axes and velocity. The control part has
// to come before the thrust, because it sets the throttle that the thrust and the bank lift use.
void PlaneController::DronePhysics() {
    Rigidbody* rb = this_rigidbody.Get();
    if (!rb) return;
    Transform& tr = GetTransform();
    const float dt = GetApp().GetTime().fixedDeltaTime;
    PhysicsWorld* world = GetApp().GetSystem<PhysicsWorld>();
    const float gravityY = world ? world->Gravity().y : -9.81f;
    const Vector3 v = rb->Velocity(), w = rb->AngularVelocity();

    nThrottle = PlaneHoverThrottle(rb->mass, gravityY, engineForce);  // 0 without engine force
    posY = tr.Position().y;
    droneFwd = tr.Forward();
    droneUp = tr.Up();
    worldRot = tr.Rotation();
    invRotation = Quaternion::Inverse(worldRot);
    droneVelocity = v;

    // Drag is worked out in body axes, so each axis has its own coefficient, and the extra factor
    // of speed makes it grow with the square. At 10 units a second straight ahead with a z
    // coefficient of 0.1, the force is 0.1 * 10 * 10 = 10 backwards.
    dragDirection = invRotation * v;
    dragAndBrake = {drag.x, drag.y, drag.z + brakeDrag * brake};
    droneSpeed = v.Magnitude();
    droneAngSpeed = w.Magnitude();
    rb->AddForce(worldRot * (-Vector3::Scale(dragDirection, dragAndBrake) * droneSpeed));
    angDragDirection = invRotation * w;
    angDragForces = worldRot * (-Vector3::Scale(angDragDirection, angDrag) * droneAngSpeed);
    rb->AddTorque(angDragForces);

    const bool airborne = !grounded && !watered;
    // Held for the whole step: the autopilot may end return-home inside DroneAttitude and restore
    // another mode, which then governs from the next step.
    const int mode = DroneGetMode();
    if (mode == 2) {
        if (airborne) {
            actualTorque_vector = {droneProModeAgility * pitchInput, droneProModeAgility * turnInput,
                                   -droneProModeAgility * rollInput};
            rb->AddRelativeTorque(actualTorque_vector);
        }
        throttle = std::max(droneDescendThrottleMod * 0.8f * nThrottle, droneThrottle);
    } else {
        // The autopilot runs inside DroneAttitude, so a return started on the ground must get
        // there too, or it would stay in its first stage.
        if (airborne || droneGoHome) DroneAttitude(mode, dt);
        if (mode == 1) throttle = std::max(droneDescendThrottleMod * 0.9f * nThrottle, droneThrottle);
        else DroneHeightHold(dt);
        const Vector2 pr = mode == 0 ? droneBegRotLimits : droneMedRotLimits;
        Quaternion local = FQuaternion::Clamp(tr.LocalRotation(), pr, noLimits, pr);
        Transform* parent = tr.Parent();
        Quaternion clamped = parent ? parent->Rotation() * local : local;
        if (std::fabs(Quaternion::Dot(clamped, tr.Rotation())) < 1 - 1e-7f) rb->SetRotation(clamped);
    }

    thrustVector = droneUp;
    droneThrustForce = droneUp * engineForce * throttle;
    rb->AddForceAtPosition(droneThrustForce, rb->WorldCenterOfMass());

    vDir = droneVelocity.y >= 0 ? 1.0f : -1.0f;
    // x limits the descent and y the climb, both as positive speeds. With {3, 5}, a fall at 4 is
    // cut to 3, while a climb at 4 passes unchanged.
    const Vector2 lim = mode == 2 ? droneProChinaVelVertClamp : mode == 1 ? droneMedVelVertClamp : droneBegVelVertClamp;
    vLim = vDir > 0 ? lim.y : lim.x;
    if (std::fabs(droneVelocity.y) > vLim && !rb->isKinematic) {
        Vector3 now = rb->Velocity();
        rb->SetVelocity({now.x, vDir * vLim, now.z});
    }

    forwardVelo = Vector3::Dot(droneVelocity, droneFwd);
    sqrVelo = forwardVelo * forwardVelo;

    const float z = tr.Rotation().EulerAngleZ();
    if (airborne) {
        actual_rot = PlaneLiftBankFactor(z);
        rb->AddRelativeForce({0, (1 - throttle * vtolMultiplier) * (1.2f - throttle) * actual_rot * wingspan, 0});
    }
    if (advancedDragCalc) BlendDragByBank(z);
    stabilizationForces = -Vector3::Scale(dragDirection, stabilizingDrag) * droneSpeed;
    Vector3 s = worldRot * stabilizationForces;
    Vector3 origin = tr.Position();
    // Opposite forces one unit behind and ahead of the origin cancel as a push and leave a torque.
    // With positive stabilizingDrag it swings the nose toward the direction of travel.
    rb->AddForceAtPosition(s, origin - droneFwd);
    rb->AddForceAtPosition(-s, origin + droneFwd);
}

// Modes 0 and 1: the sticks (or the autopilot, or the drift brake) give a wanted up direction that
// the body turns toward; the turn value yaws it.
void PlaneController::DroneAttitude(int mode, float dt) {
    worldUp = Vector3::Up();
    fwd = Flat(droneFwd);
    if (mode == 0 && !droneGoHome) {
        MainCameraController* cam = MainCameraController::Instance();
        if (cam && cam->cameraMode == 1) {
            // Controls relative to the line from the fixed camera; close to it the drone is pushed away.
            camPos = cam->GetTransform().Position();
            fwd = Flat(GetTransform().Position() - camPos);
            float r2 = droneSafeZoneRadius * droneSafeZoneRadius;
            float s = r2 > 0 ? fwd.SqrMagnitude() / r2 : 2.0f;
            // s is a ratio of squared distances, and a zero radius gives 2, which switches the
            // push off. At half the radius s is 0.25, so the pitch becomes 0.2 + 0.8 * 0.9375 =
            // 0.95; at the edge it is 0.2.
            if (s <= 1) pitchInput = Mathf::Lerp(0.2f, 1.0f, 1 - s * s);
        }
    }
    fwd = fwd.Normalized();
    // For a fwd of (0, 0, 1) this gives (-1, 0, 0), which is why the roll terms built from it
    // below carry a minus sign.
    right = Vector3::Cross(fwd, worldUp);
    if (mode == 1) {
        wantedUp = worldUp + fwd * elevator * pitchInput - right * ailerons * rollInput;
    } else {
        // The autopilot goes first because it zeroes the sticks: an axis it leaves at 0 is then
        // taken by the drift brake, which reaches full strength at a drift of 24.
        if (droneGoHome) DroneGoHomeAutopilot();
        if (pitchInput == 0 || rollInput == 0) {
            // The drift brake: a centred axis leans against the horizontal drift.
            Vector3 h = Vector3::ClampMagnitude(Flat(droneVelocity), 24) / 24;
            if (pitchInput == 0) pitchInput = -Vector3::Dot(h, fwd);
            if (rollInput == 0) rollInput = Vector3::Dot(h, right);
        }
        wantedUp = worldUp + fwd * elevator * pitchInput * droneSafeModeInputMod -
                   right * ailerons * rollInput * droneSafeModeInputMod;
    }
    wantedUp = wantedUp.Normalized();
    wantedRot = Quaternion::FromToRotation(droneUp, wantedUp);
    // The turn is in degrees: with rudder 2, full turnInput and a step of 0.02 s the wanted
    // heading moves 0.6 degrees. The blend below then covers the share droneAgility * dt of the
    // way.
    wantedForward = Quaternion::AngleAxis(rudder * 15 * turnInput * dt, droneUp) * droneFwd;
    Quaternion look = Quaternion::LookRotation(wantedForward, Vector3::Up());
    clRot = Quaternion::Lerp(GetTransform().Rotation(), wantedRot * look, droneAgility * dt);
    if (clRot.IsFinite() && this_rigidbody) this_rigidbody->SetRotation(clRot);
}

// Replaces the pilot's sticks with a three-stage return: climb to the cruising height, cross to
// above home, then descend. droneThrottle stands for a height here, as DroneHeightHold reads it.
void PlaneController::DroneGoHomeAutopilot() {
    pitchInput = rollInput = turnInput = 0;
    switch (droneGoHomeStatus) {
        case 0:
            wantedHeight = droneStartPosition.y + droneSafeHeight * droneMaxHeight;
            droneThrottle = droneSafeHeight;
            if (posY >= wantedHeight - droneHeightTolerance) droneGoHomeStatus = 1;
            break;
        case 1: {
            Vector3 d = Flat(droneStartPosition - GetTransform().Position());
            float d2 = d.SqrMagnitude();
            if (droneSpeed >= 6 || d2 > 2) {
                // The permitted speed shrinks near home: 128 squared units away c is 0.25, so the
                // drone pushes on only below 12. Above that the sticks stay at 0 and the drift
                // brake slows it.
                float c = Mathf::Clamp(d2 / 512, 0.05f, 1.0f);
                if (droneSpeed < c * 48) {
                    Vector3 n = d.Normalized();
                    pitchInput = Vector3::Dot(fwd, n);
                    rollInput = -Vector3::Dot(right, n);
                }
                droneThrottle = droneSafeHeight;
            } else {
                droneGoHomeStatus = 2;
                droneThrottle = 0;
            }
            break;
        }
        default:
            droneThrottle = 0;
            if (IsDroneHome()) DroneToggleGoHome();
            break;
    }
}

// Mode 0: the throttle value is a wanted height above home, held within droneHeightTolerance.
void PlaneController::DroneHeightHold(float dt) {
    wantedHeight = droneStartPosition.y + droneThrottle * droneMaxHeight;
    // The excess height as a share of droneMaxHeight: with home at 0, a maximum of 100 and a
    // throttle of 0.3, a drone at 50 gives 0.2. The further above its target, the lower the
    // throttle.
    float e = droneMaxHeight > 0 ? std::max(0.0f, (posY - droneStartPosition.y) / droneMaxHeight - droneThrottle) : 0;
    // In the last stage the climb branch is barred, so a drone already below the home height
    // reaches the final branch, which ends the return, instead of rising again.
    const bool descending = droneGoHome && droneGoHomeStatus == 2;
    if (!descending && posY < wantedHeight - droneHeightTolerance) {
        if (droneThrottle > 0) wThrottle = Mathf::Lerp(droneAscendThrottleMod * nThrottle, nThrottle, e);
    } else if (posY > wantedHeight + droneHeightTolerance) {
        wThrottle = Mathf::Lerp(nThrottle, nThrottle * droneDescendThrottleMod, e);
    } else {
        // Within the band the drone hovers and its vertical speed is damped; with a wanted height
        // of 0 it gets 95 percent of hover, so that it goes on sinking to the ground.
        wThrottle = droneThrottle > 0 ? nThrottle : nThrottle * 0.95f;
        Rigidbody* rb = this_rigidbody.Get();
        if (droneThrottle > 0 && rb && !rb->isKinematic) {
            Vector3 now = rb->Velocity();
            rb->SetVelocity({now.x, now.y * droneHeightReachDamp, now.z});
        }
        if (descending) DroneToggleGoHome();
    }
    wThrottle = Mathf::Clamp01(wThrottle);
    throttle = Mathf::Lerp(throttle, wThrottle, droneAutoThrottleLerp * dt);
}

}  // namespace pw
