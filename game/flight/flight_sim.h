// FlightSim: a stand-alone arcade flight script, in place of the physics flight models. It reads
// the named axes "Pitch", "Roll", "Yaw", "Throttle" and the buttons "Airbrake", "Afterburner",
// moves its object forward by translation and turns it by smoothed rates, sets its own body's drag
// from the thrust and lifts `flyerRigidbody` by that drag against a constant gravity. Below a
// share of the speed the nose of `flyer` drops.
//
// The speed scale, the air brake, the afterburner and the speed value are shared by every
// instance (one aircraft per scene is the use).
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class Rigidbody;
class Transform;

class FlightSim : public Behaviour {
public:
    Ref<Transform> flyer;
    Ref<Rigidbody> flyerRigidbody;
    Ref<Transform> seaLevelTransform;   // not used
    float accelerateConst = 5;
    float decelerateConst = 0.065f;
    static float maxSpeed;
    float speedConst = 50;
    int throttleConst = 50;             // not used
    float raiseFlapRate = 1, lowerFlapRate = 1;
    float maxAfterburner = 5;
    float afterburnerAccelerate = 0.5f, afterburnerDecelerate = 1;
    float liftConst = 7.5f;
    float angleOfAttack = 15;           // not used
    float gravityConst = 9.8f;
    int levelFlightPercent = 25;
    float maxDiveForce = 0.1f;          // not used
    float noseDiveConst = 0.01f;
    float minSmooth = 0.5f, maxSmooth = 500;
    float maxControlSpeedPercent = 75;  // not used
    float minControlSpeedPercent = 25;
    bool lockRotation = false;
    int lockedRotationValue = 120;
    int pitchConst = 100, rollConst = 100, yawConst = 100;
    float nosePitch = 0;                // not used
    float trueSmooth = 0, smoothRotation = 0;
    float truePitch = 0, trueRoll = 0, trueYaw = 0;
    float trueThrust = 0;
    static float trueDrag;
    static float afterburnerConst;
    static int trueSpeed;

    static void Reflect(TypeBuilder<FlightSim>& t);
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    // The thrust the throttle axis asks for: +1 gives 0, -1 gives 100 / speedConst.
    float TargetThrust(float throttleAxis) const { return (1 - throttleAxis) * 0.5f * 100 / speedConst; }
    // The nose drops while the speed value, less the air brake, plus the afterburner, is at most
    // `levelFlightPercent` of the speed scale.
    bool NoseDrops() const;
};

}  // namespace pw
