/*
 * Drives a fire and a smoke particle emitter from an engine power value. Thrust and Thrust2 differ
 * only in the on condition and the smoke settings they hand to Drive, which either stops both
 * emitters or starts them and sets their rates.
 */
#include "game/flight/jet_engine_controller.h"

#include "engine/render/particle_system.h"
#include "game/common/particle_system_extensions.h"

namespace pw {

namespace {

using PSE = ParticleSystemExtensions;

void StartIfNeeded(ParticleSystem* ps) {
    if (ps && !ps->IsEmitting()) PSE::Emit(ps, true);
}

void SetRate(ParticleSystem* ps, float rate) {
    // Equal bounds give a steady rate in place of a range.
    PSE::MinEmission(ps, rate);
    PSE::MaxEmission(ps, rate);
}

// The exhaust leaves faster the lower the power (x and y kept).
void SetExhaustSpeed(ParticleSystem* ps, float power) {
    Vector3 v = PSE::GetLocalVelocity(ps);
    v.z = 1 - power;
    PSE::SetLocalVelocity(ps, v);
}

}  // namespace

void JetEngineController::Reflect(TypeBuilder<JetEngineController>& t) {
    PW_FIELD(t, fireEmitter);
    PW_FIELD(t, smokeEmitter);
    PW_FIELD(t, max_emission);
    PW_FIELD(t, min_energy);
    PW_FIELD(t, max_energy);
    PW_FIELD(t, engineOff_input);
    PW_FIELD(t, smokeMaxEmission);
}

void JetEngineController::Thrust(float power) { Drive(power, power > engineOff_input, max_emission * 0.5f * power, true); }

// Without a smoke emitter this counts as off, so the fire stops too. The smoke's exhaust speed is
// left as it was.
void JetEngineController::Thrust2(float power) {
    Drive(power, power > engineOff_input && smokeEmitter, smokeMaxEmission * power, false);
}

void JetEngineController::Drive(float power, bool on, float smokeRate, bool smokeSpeed) {
    ParticleSystem* fire = fireEmitter.Get();
    ParticleSystem* smoke = smokeEmitter.Get();
    if (!on) {
        if (fire) PSE::Emit(fire, false);
        if (smoke) PSE::Emit(smoke, false);
        return;
    }
    StartIfNeeded(smoke);
    if (fire) {
        StartIfNeeded(fire);
        // With max_emission 40 and power 0.5, the fire gets 20 and the smoke under Thrust gets 10.
        SetRate(fire, max_emission * power);
        SetExhaustSpeed(fire, power);
    }
    if (smoke) {
        SetRate(smoke, smokeRate);
        if (smokeSpeed) SetExhaustSpeed(smoke, power);
    }
}

}  // namespace pw
