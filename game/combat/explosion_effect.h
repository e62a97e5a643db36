// ExplosionEffect: a blast's look and sound: a burst of fire particles with the object's sound,
// then half a second (scaled) later a burst of smoke of the same count. The count is
// explosionPower truncated to a whole number of particles.
#pragma once

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class ParticleSystem;

class ExplosionEffect : public Behaviour {
public:
    Ref<ParticleSystem> fire_emitter;    // optional
    Ref<ParticleSystem> smoke_emitter;   // optional
    float explosionPower = 30.0f;        // particles per burst

    static void Reflect(TypeBuilder<ExplosionEffect>& t);
    // Starts the explosion routine (the bomb calls it when it goes off).
    void Explode();
    // The particles in each burst.
    int BurstCount() const { return int(explosionPower); }

private:
    Routine Run();
};

}  // namespace pw
