// The VTOL plane: the engine tilt that the tilt control sets, and the VTOL flight model that
// replaces the fixed-wing air model when isVtol. Thrust follows engine 0; the hover share of the
// thrust (full from half tilt upward) gives pitch and bank authority and takes lift away; angular
// damping grows as the forward speed falls below 30 m/s.
#include <cmath>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "game/flight/plane_controller.h"

namespace pw {

float PlaneHoverThrottle(float mass, float gravityY, float engineForce) {
    if (!(engineForce > 0)) return 0;
    return Mathf::Clamp01(-mass * gravityY / engineForce);
}

void PlaneController::HandleVtolEngines(float vl, float max, float /*min*/) {
    if (!std::isfinite(vl)) {
        Log::Error("PlaneController: engine tilt " + std::to_string(vl) + " is not a number; the engines stay as they are");
        return;
    }
    end_vtol_rot = vtolEnginesRotVector * vl;
    vtol_rot_recorder = true;
    v_input = max > 0 ? vl / max : 0.0f;  // no range to tilt in: forward flight
    for (size_t i = 0; i < vtolEngines.size(); ++i) {
        Transform* engine = vtolEngines[i].Get();
        if (!engine) continue;
        engine->SetLocalEulerAngles(end_vtol_rot);
        if (i < vtol_propsColliders.size())
            if (Transform* prop = vtol_propsColliders[i].Get()) {
                prop->SetPosition(engine->Position());
                prop->SetRotation(engine->Rotation());
            }
    }
}

void PlaneController::VtolPhysics() {
    Rigidbody* rb = this_rigidbody.Get();
    if (!rb) return;
    Transform& tr = GetTransform();

    // Low-speed angular damping, from the last step's forward speed.
    if (forwardVelo < 30) {
        float a = 1 - forwardVelo / 30;
        angDrag.x = angDrag_orig.x * 75 * a;
        angDrag.y = angDrag_orig.y * 50 * a;
    } else {
        angDrag.x = angDrag_orig.x;
        angDrag.y = angDrag_orig.x;
    }
    if (applyCustomInertiaTensor) rb->SetInertiaTensor(inertiaTensor_vector);
    const float speed = AddAirDrag(*rb, tr);
    AddAngularDrag(*rb, tr);
    actualTorque_vector = Vector3::Zero();
    rb->SetCenterOfMass(centre);

    Transform* engine = vtolEngines.empty() ? nullptr : vtolEngines[0].Get();
    if (engine) {
        thrustVector = vtolUseRightTrhustVector ? engine->Right() : -engine->Forward();
    } else {
        if (!vtolNoEngineLogged_)
            Log::Error("PlaneController: a VTOL without vtolEngines has no thrust direction; it flies without thrust");
        vtolNoEngineLogged_ = true;
        thrustVector = Vector3::Zero();
    }
    vtolMultiplier = Mathf::Clamp01(2 * v_input);
    rb->AddForceAtPosition(thrustVector * ((v_input + 0.1f) * 0.3f + 0.7f) * engineForce * throttle, tr.TransformPoint(vtolCenter));

    Vector3 v = rb->Velocity();
    const Vector3 fwd = tr.Forward();
    forwardVelo = Vector3::Dot(v, fwd);
    sqrVelo = forwardVelo * forwardVelo;
    float z = tr.Rotation().EulerAngleZ();
    if (advancedDragCalc) BlendDragByBank(z);
    float liftK = PlaneLiftBankFactor(z);
    if (!grounded && !watered) {
        actual_rot = liftK;
        rb->AddRelativeForce({0, (1 - throttle * vtolMultiplier) * (1.2f - throttle) * liftK * wingspan, 0});
    }
    UpdateTrim(z, liftK);

    float hover = vtolMultiplier * throttle;  // the hover part of the thrust
    float c = Mathf::Clamp01(throttle + 0.3f);
    Vector3 T;
    T.x += (sqrVelo * elevator + vtol_vertEngines_multipliers_pitch * mass * vtolMultiplier * c) *
           (pitchInput + wanted_elevatorCenterSetting * (1 - hover));
    if (advRudder && proMode && forwardVelo >= 30 && advRudder_div != 0)
        T.z -= (1 - hover) * sqrVelo * ailerons * (turnInput / advRudder_div);
    if (v_input > 0.7f && forwardVelo < 30) T.y += turnInput * throttle * mass * 45;  // hovering: yaw from the engines
    else T.y += sqrVelo * rudder * turnInput;
    if (!grounded && !watered) T.z += rollInput * (-(hover * mass * vtol_vertEngines_multipliers_bank) - sqrVelo * ailerons);
    actualTorque_vector = T;
    rb->AddRelativeTorque(T);

    AddWeathervane(*rb, tr, fwd, speed);
}

}  // namespace pw
