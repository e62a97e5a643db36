// FanController: a wind fan on the fan's root (which also carries the fan's sound source). The
// blades spin and the head sways while the fan runs; the wind itself is its FanWindTrigger's.
// A fan runs only while its game area is active ("SimpleEnable" / "SimpleDisable" from the areas)
// and the track allows it (`mainSwitch`, set by the game mode, which then calls LateSetup).
// The sway turns the head back toward its rest direction once it passes about 50 degrees either
// side; the direction is the sign of `rotationSpeed` and persists across switching.
#pragma once

#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class FanWindTrigger;

class FanController final : public Behaviour {
public:
    bool mainSwitch = false;
    bool rotationOn = false;
    float rotationSpeed = 0;      // degrees per second (scaled time)
    float bladesSpeed = 720.0f;   // degrees per second (scaled time)
    bool useParticles = false;
    Ref<GameObject> particleObj;
    bool bladesOn = false;
    Ref<FanWindTrigger> windTrigger;  // not read by the fan
    float windPower = 0;              // newtons at the volume's origin
    Vector3 windTorque;               // newton-metres at the volume's origin, world axes
    Ref<Transform> topPart;           // the swaying head, about its local y
    Ref<Transform> blades;            // about their local z
    bool ms = false;                  // running

    static void Reflect(TypeBuilder<FanController>& t);

    void Awake() override;
    void Update() override;
    void LateUpdate() override;

    void SimpleEnable();
    void SimpleDisable();
    void LateSetup();
    bool AreaActive() const { return on_; }

    // The sway's direction for a head at local yaw `y` (0 to 360) turning at `speed`: past about
    // 50 degrees on either side the sign points back toward the rest direction; elsewhere it is
    // kept. Setting the sign (not toggling it) keeps a head that stays in a band for several
    // frames from chattering.
    static float SwaySpeed(float y, float speed);

private:
    void SwitchOn();
    void SwitchOff();

    bool on_ = false;   // the fan's area is active
};

}  // namespace pw
