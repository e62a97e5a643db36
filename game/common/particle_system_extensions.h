// ParticleSystemExtensions: emission switches and rates of particle systems, used by the
// aircraft's smoke and engines, shots, targets, turrets, birds and fire sites. Stateless.
#pragma once

#include "engine/math/math.h"

namespace pw {

class ParticleSystem;
class Material;

struct ParticleSystemExtensions {
    // Emission on or off; switching it on starts a system that is not playing. Switching it off
    // does not stop the system, so particles already out live their time.
    static void Emit(ParticleSystem* particleSystem, bool enable);
    // The constant minimum (or maximum) of the emission rate over time.
    static void MinEmission(ParticleSystem* ps, float value);
    static void MaxEmission(ParticleSystem* ps, float value);
    // The velocity-over-lifetime constants (x, y, z).
    static Vector3 GetLocalVelocity(ParticleSystem* ps);
    static void SetLocalVelocity(ParticleSystem* ps, Vector3 value);
    // Not supported: logs "Fill this out!" and changes nothing.
    static void SetSharedMaterialIfNull(ParticleSystem* ps, Material* material);
};

}  // namespace pw
