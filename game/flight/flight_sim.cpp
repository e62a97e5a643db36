/*
 * Flies a simple thrust-driven aircraft. Update eases the input axes into turn rates, thrust,
 * speed, air brake and afterburner, and FixedUpdate moves and turns the object with those results.
 * Speed, brake and afterburner are static, so every instance shares them.
 */
#include "game/flight/flight_sim.h"

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/math/mathf.h"
#include "engine/physics/rigidbody.h"

namespace pw {

float FlightSim::maxSpeed = 100;
float FlightSim::trueDrag = 0;
float FlightSim::afterburnerConst = 0;
int FlightSim::trueSpeed = 0;

void FlightSim::Reflect(TypeBuilder<FlightSim>& t) {
    PW_FIELD(t, flyer);
    PW_FIELD(t, flyerRigidbody);
    PW_FIELD(t, seaLevelTransform);
    PW_FIELD(t, accelerateConst);
    PW_FIELD(t, decelerateConst);
    PW_FIELD(t, speedConst);
    PW_FIELD(t, throttleConst);
    PW_FIELD(t, raiseFlapRate);
    PW_FIELD(t, lowerFlapRate);
    PW_FIELD(t, maxAfterburner);
    PW_FIELD(t, afterburnerAccelerate);
    PW_FIELD(t, afterburnerDecelerate);
    PW_FIELD(t, liftConst);
    PW_FIELD(t, angleOfAttack);
    PW_FIELD(t, gravityConst);
    PW_FIELD(t, levelFlightPercent);
    PW_FIELD(t, maxDiveForce);
    PW_FIELD(t, noseDiveConst);
    PW_FIELD(t, minSmooth);
    PW_FIELD(t, maxSmooth);
    PW_FIELD(t, maxControlSpeedPercent);
    PW_FIELD(t, minControlSpeedPercent);
    PW_FIELD(t, lockRotation);
    PW_FIELD(t, lockedRotationValue);
    PW_FIELD(t, pitchConst);
    PW_FIELD(t, rollConst);
    PW_FIELD(t, yawConst);
    PW_FIELD(t, nosePitch);
}

// The shared brake and afterburner values outlive an instance, so they are cleared here.
// smoothRotation starts just above minSmooth because Update's blend excludes the limit itself.
void FlightSim::Start() {
    trueDrag = 0;
    afterburnerConst = 0;
    smoothRotation = minSmooth + 0.01f;
    // The platform's pointer cursor is not hidden here: the desktop window keeps it.
    if (lockRotation) pitchConst = rollConst = yawConst = lockedRotationValue;
}

// Compares net speed with a percentage of maxSpeed. With maxSpeed 100 and levelFlightPercent 60,
// speed 70, brake 15 and afterburner 3 give 58, so the nose drops.
bool FlightSim::NoseDrops() const {
    float c = float(trueSpeed) - trueDrag + afterburnerConst;
    return c <= maxSpeed * float(levelFlightPercent) / 100;
}

void FlightSim::Update() {
    float dt = float(GetApp().GetTime().deltaTime);
    float p = Input::GetAxis("Pitch"), r = Input::GetAxis("Roll"), y = Input::GetAxis("Yaw");
    if (minSmooth < smoothRotation && smoothRotation < maxSmooth)
        smoothRotation = Mathf::Lerp(smoothRotation, trueThrust, dt * (maxSpeed - maxSpeed / minControlSpeedPercent));
    // The blend above skips values on or outside its limits, so these nudges bring smoothRotation
    // back into range. At the top it steps down only once thrust is under the
    // minControlSpeedPercent share of maxSpeed.
    if (smoothRotation <= minSmooth) smoothRotation += 0.01f;
    if (smoothRotation >= maxSmooth && trueThrust < maxSpeed * minControlSpeedPercent / 100) smoothRotation -= 0.1f;
    trueSmooth = Mathf::Lerp(trueSmooth, smoothRotation, dt * 5);
    truePitch = Mathf::Lerp(truePitch, -(p * float(pitchConst) * dt), trueSmooth * dt);
    trueRoll = Mathf::Lerp(trueRoll, -(r * float(rollConst) * dt), trueSmooth * dt);
    trueYaw = Mathf::Lerp(trueYaw, -(y * float(yawConst) * dt), trueSmooth * dt);

    float target = TargetThrust(Input::GetAxis("Throttle"));
    if (trueThrust <= target) trueThrust = Mathf::SmoothStep(trueThrust, target, accelerateConst * dt);
    if (trueThrust > target) trueThrust = Mathf::Lerp(trueThrust, target, decelerateConst * dt);
    Rigidbody* own = GetGameObject().GetComponent<Rigidbody>();
    // The body's drag doubles as the lift that FixedUpdate reads: thrust 10 with liftConst 0.05
    // gives 5.
    if (own) own->drag = trueThrust * trueThrust * liftConst;
    // The cast drops the fraction: thrust 0.75 at maxSpeed 100 gives 37.
    trueSpeed = int(trueThrust * 0.5f * maxSpeed);

    // The brake eases towards the current speed, so holding it brings net speed towards zero;
    // letting go eases it back to 0.
    if (Input::GetButton("Airbrake")) trueDrag = Mathf::Lerp(trueDrag, float(trueSpeed), raiseFlapRate * dt);
    else if (trueDrag != 0) trueDrag = Mathf::Lerp(trueDrag, 0, lowerFlapRate * dt);
    if (Input::GetButton("Afterburner"))
        afterburnerConst = Mathf::Lerp(afterburnerConst, maxAfterburner, afterburnerAccelerate * dt);
    else if (afterburnerConst != 0)
        afterburnerConst = Mathf::Lerp(afterburnerConst, 0, afterburnerDecelerate * dt);

    if (NoseDrops() && flyer) flyer->Rotate(Vector3{1, 0, 0}, noseDiveConst, Space::World);
}

void FlightSim::FixedUpdate() {
    Transform& self = GetTransform();
    // Speed 37 with brake 7 and afterburner 0.5 moves the object 0.5 + 0.3 = 0.8 along z in one
    // step.
    if (trueThrust <= maxSpeed) self.Translate({0, 0, afterburnerConst + (float(trueSpeed) - trueDrag) / 100});
    Rigidbody* own = GetGameObject().GetComponent<Rigidbody>();
    // Lift comes from this object's body but pushes flyerRigidbody; without an own body only the
    // downward gravityConst acts.
    if (flyerRigidbody) flyerRigidbody->AddForce({0, (own ? own->drag : 0) - gravityConst, 0});
    // Yaw is negated a second time, so it follows the sign of its axis, while pitch and roll stay
    // inverted.
    self.Rotate({truePitch, -trueYaw, trueRoll});
}

}  // namespace pw
