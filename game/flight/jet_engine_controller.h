// JetEngineController: the exhaust of a jet, a missile, the rocket or the damage smoke: a fire and
// a smoke particle system whose emission follows a power value. Above engineOff_input both emit
// (the rates scale with the power, the exhaust speed along local z is 1 - power); at or below it
// both stop emitting (particles already out live their time). Either system may be missing.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class ParticleSystem;

class JetEngineController : public Behaviour {
public:
    Ref<ParticleSystem> fireEmitter;
    Ref<ParticleSystem> smokeEmitter;
    float max_emission = 100;       // particles a second at full power
    float min_energy = 0, max_energy = 0;
    float engineOff_input = 0.01f;  // power at or below which the exhaust is off
    float smokeMaxEmission = 50;    // Thrust2's smoke rate at full power

    static void Reflect(TypeBuilder<JetEngineController>& t);

    // Fire at max_emission x power, smoke at half that.
    void Thrust(float power);
    // As Thrust, but the smoke (which must exist) at smokeMaxEmission x power, its speed untouched.
    void Thrust2(float power);

private:
    void Drive(float power, bool on, float smokeRate, bool smokeSpeed);
};

}  // namespace pw
