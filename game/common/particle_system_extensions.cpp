/*
 * Changes emission, rate and velocity settings directly on the given particle system, keeping
 * nothing itself. Emit logs an error when it has no live system; the rate and velocity helpers
 * quietly skip a null one.
 */
#include "game/common/particle_system_extensions.h"

#include "engine/core/log.h"
#include "engine/render/particle_system.h"

namespace pw {

void ParticleSystemExtensions::Emit(ParticleSystem* particleSystem, bool enable) {
    if (!particleSystem || particleSystem->IsDestroyed()) {
        Log::Error("particleSystem is Null...");
        return;
    }
    particleSystem->emissionEnabled = enable;
    // Play is called just for a system that isn't playing, so repeated calls with enable don't
    // restart it.
    if (enable && !particleSystem->IsPlaying()) particleSystem->Play();
}

void ParticleSystemExtensions::MinEmission(ParticleSystem* ps, float value) {
    if (!ps) return;
    ps->rateOverTime.constantMin = value;
}

void ParticleSystemExtensions::MaxEmission(ParticleSystem* ps, float value) {
    if (!ps) return;
    ps->rateOverTime.constantMax = value;
}

Vector3 ParticleSystemExtensions::GetLocalVelocity(ParticleSystem* ps) {
    if (!ps) return Vector3::Zero();
    const auto& v = ps->velocityOverLifetime;
    return {v.x, v.y, v.z};
}

void ParticleSystemExtensions::SetLocalVelocity(ParticleSystem* ps, Vector3 value) {
    if (!ps) return;
    // Taken by reference, so the three writes reach the system itself.
    auto& v = ps->velocityOverLifetime;
    v.x = value.x;
    v.y = value.y;
    v.z = value.z;
}

void ParticleSystemExtensions::SetSharedMaterialIfNull(ParticleSystem*, Material*) { Log::Error("Fill this out!"); }

}  // namespace pw
