/*
 * Drives a set of particle systems from one coroutine; the set is fixed in Awake, so systems added
 * below the object later are not switched.
 */
#include "game/combat/explosion_controller.h"

#include "engine/render/particle_system.h"
#include "game/common/particle_system_extensions.h"

namespace pw {

void explosion_controller::Reflect(TypeBuilder<explosion_controller>& t) {
    PW_FIELD(t, explosion_time);
    PW_MESSAGE(t, Explode);
}

void explosion_controller::Awake() {
    for (ParticleSystem* ps : GetComponentsInChildren<ParticleSystem>(true)) emitters.emplace_back(ps);
}

void explosion_controller::Explode() { StartCoroutine(Run()); }

Routine explosion_controller::Run() {
    for (auto& e : emitters)
        if (e) ParticleSystemExtensions::Emit(e.Get(), true);
    co_await Wait(explosion_time);
    // References are tested again here because an emitter may have been destroyed during the wait.
    for (auto& e : emitters)
        if (e) ParticleSystemExtensions::Emit(e.Get(), false);
}

}  // namespace pw
