// The plane's physics step: control intake, throttle and brake, the fixed-wing air model (and the
// pieces of it the VTOL model shares) and turbulence.
#include "engine/core/app.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "game/controls/input_controller.h"
#include "game/flight/flight_scene.h"
#include "game/flight/plane_controller.h"

namespace pw {

float PlaneBankAngle(float eulerZ) {
    float z = Mathf::Repeat(eulerZ, 360.0f);
    if (z > 90 && z < 270) return Mathf::DeltaAngle(180.0f, z);
    return Mathf::DeltaAngle(0.0f, z);
}

void PlaneController::FixedUpdate() {
    if (!play) {
        pitchInput = rollInput = thrustInput = turnInput = 0;
        return;
    }
    if (auto* world = GetApp().GetSystem<PhysicsWorld>()) {
        if (advGravity && !(grounded && !advGravityWhenGrounded)) world->SetGravity(advGravity_val);
        else world->SetGravity({0, -9.81f, 0});
    }
    ControlIntake();
    GroundCheck();
    if (canLandOnWater) WaterCheck();
    if (throttleLock) throttle = droneThrottle = 0;
    else if (!isDrone) throttle = Mathf::Clamp01(thrustInput);
    else if (!droneGoHome) droneThrottle = Mathf::Clamp01(thrustInput);  // the drone model sets its throttle
    brake = PlaneBrake(thrustInput, grounded || watered);
    if (isVtol) VtolPhysics();
    else if (isDrone) DronePhysics();
    else AirPhysics();
    if (turbolence) Turbolence();
    if (watered) {
        WaterPhysics();
        if (watered && this_rigidbody && this_rigidbody->Velocity().SqrMagnitude() < 9) WaterRecenter();
    }
    if (grounded) GroundPhysics();
}

void PlaneController::ControlIntake() {
    InputController* in = inputController.Get();
    IFlightScene* scene = Scene();
    bool radioLost = scene && !(scene->RadioSignal() > 0);
    if (radioLost && !radioOff) {
        pitchInput = rollInput = thrustInput = turnInput = 0;
        if (!droneGoHome && Clock() > droneGOHome_startTimer) DroneToggleGoHome();
        return;
    }
    if (isDrone && droneGoHome) return;
    if (!in) return;
    pitchInput = graphicalPitchInput = in->elevator_input;
    thrustInput = engine_on ? in->thrust_input : 0;
    if (proMode) {
        turnInput = in->turn_input;
        rollInput = in->roll_input;
    } else if (swapRudderAndAileronsFor3ch) {
        turnInput = in->turn_input;
        ThreeChannelLevel();
    } else {
        rollInput = in->roll_input;
    }
}

// Three-channel aid: the bank is held level by re-aiming the body along its own forward with the
// world up. Straight up or down has no such rotation: the current one is kept.
void PlaneController::ThreeChannelLevel() {
    Transform& tr = GetTransform();
    Vector3 fwd = tr.Forward();
    // Only a banked body is re-aimed (a level one is left alone, and keeps its spin): the level
    // rotation is made only then.
    if (std::fabs(tr.Right().y) > 1e-5f) {
        Quaternion level = Quaternion::LookRotation(fwd, Vector3::Up());
        if (level.IsFinite()) {
            if (this_rigidbody) this_rigidbody->SetRotation(level);
            else tr.SetRotation(level);
        }
    }
    float d = Vector3::Dot(fwd, Vector3::Up());
    if ((d > 0.9f && pitchInput < 0) || (d < -0.9f && pitchInput > 0)) pitchInput = 0;
}

void PlaneController::AirPhysics() {
    Rigidbody* rb = this_rigidbody.Get();
    if (!rb) return;
    Transform& tr = GetTransform();
    Vector3 fwd = tr.Forward(), up = tr.Up(), right = tr.Right();
    Vector3 v = rb->Velocity();

    thrustVector = fwd;
    rb->AddForce(fwd * engineForce * throttle);

    if (lerpToDrag && drag != regDrag) drag = regDrag;
    forwardVelo = Vector3::Dot(v, fwd);
    sqrVelo = forwardVelo * forwardVelo;

    float z = tr.Rotation().EulerAngleZ();
    if (advancedDragCalc) BlendDragByBank(z);
    const float speed = AddAirDrag(*rb, tr);

    float liftK = PlaneLiftBankFactor(z);
    if (!grounded && !watered) {
        actual_rot = liftK;
        rb->AddRelativeForce({0, (1.2f - throttle) * liftK * wingspan, 0});
    }

    AddWeathervane(*rb, tr, fwd, speed);
    UpdateTrim(z, liftK);

    rb->AddTorque(right * sqrVelo * elevator * (pitchInput + wanted_elevatorCenterSetting));
    rb->AddTorque(up * sqrVelo * rudder * turnInput);
    if (advRudder && proMode && advRudder_div != 0)
        rb->AddTorque(-fwd * sqrVelo * ailerons * (turnInput / advRudder_div));
    if (!grounded && !watered) rb->AddTorque(-fwd * sqrVelo * ailerons * rollInput);

    AddAngularDrag(*rb, tr);
}

// Drag and stabilising drag blended by the bank: a knife edge swaps the side and vertical values.
void PlaneController::BlendDragByBank(float eulerZ) {
    float k = PlaneDragBankFactor(eulerZ);
    actual_rot = k;
    drag.x = k * regDrag.x + (1 - k) * regDrag.y;
    drag.y = k * regDrag.y + (1 - k) * regDrag.x;
    stabilizingDrag.x = k * stored_stab_drag.x + (1 - k) * stored_stab_drag.y;
    stabilizingDrag.y = (1 - k) * stored_stab_drag.x + k * stored_stab_drag.y;
}

// Drag in body axes (the brake on the z axis), quadratic in the speed.
float PlaneController::AddAirDrag(Rigidbody& rb, Transform& tr) {
    Vector3 v = rb.Velocity();
    const float speed = v.Magnitude();
    dragDirection = tr.InverseTransformDirection(v);
    dragAndBrake = drag + Vector3{0, 0, brakeDrag * brake};
    dragForces = -Vector3::Scale(dragDirection, dragAndBrake) * speed;
    rb.AddForce(tr.TransformDirection(dragForces));
    return speed;
}

// The weathervane couple, 1 m behind and ahead of the origin: it turns the nose into the airflow.
void PlaneController::AddWeathervane(Rigidbody& rb, Transform& tr, const Vector3& fwd, float speed) {
    stabilizationForces = -Vector3::Scale(dragDirection, stabilizingDrag) * speed;
    Vector3 s = tr.TransformDirection(stabilizationForces);
    Vector3 origin = tr.Position();
    rb.AddForceAtPosition(s, origin - fwd);
    rb.AddForceAtPosition(-s, origin + fwd);
}

void PlaneController::UpdateTrim(float eulerZ, float liftK) {
    if (autoElevatorSystem) {
        bool upright = eulerZ <= 90 || eulerZ >= 270;
        wanted_elevatorCenterSetting = upright ? elevatorCenterSetting * liftK : -(elevatorCenterSetting * liftK);
    } else {
        wanted_elevatorCenterSetting = elevatorCenterSetting;
    }
}

void PlaneController::AddAngularDrag(Rigidbody& rb, Transform& tr) {
    Vector3 w = rb.AngularVelocity();
    angDragDirection = tr.InverseTransformDirection(w);
    angDragForces = -Vector3::Scale(angDragDirection, angDrag) * w.Magnitude();
    rb.AddTorque(tr.TransformDirection(angDragForces));
}

void PlaneController::Turbolence() {
    if (grounded) return;
    if (Clock() > turb_val_change_timer) TurbolenceValues();
    if (actual_speed >= min_turb_speed && this_rigidbody) this_rigidbody->AddTorque(turbolence_values);
}

void PlaneController::TurbolenceValues() {
    Random& r = GetApp().GetRandom();
    float i = float(r.Range(-2, 2)), j = float(r.Range(-4, 4)), l = float(r.Range(-2, 2));
    float s = actual_speed * turbolence_intensity;
    turbolence_values = {s * i, s * j, s * l};
    turb_val_change_timer = Clock() + 0.1f;
}

void PlaneController::ActivateTurbolence(float val, float ms) {
    TurbolenceValues();
    min_turb_speed = ms;
    turbolence = true;
    turbolence_intensity = val;
}

}  // namespace pw
