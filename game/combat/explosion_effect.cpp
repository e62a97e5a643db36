/*
 * Plays a two-stage blast from one coroutine; a missing emitter or audio source just drops its
 * part.
 */
#include "game/combat/explosion_effect.h"

#include "engine/audio/audio_source.h"
#include "engine/render/particle_system.h"

namespace pw {

void ExplosionEffect::Reflect(TypeBuilder<ExplosionEffect>& t) {
    PW_FIELD(t, fire_emitter);
    PW_FIELD(t, smoke_emitter);
    PW_FIELD(t, explosionPower);
    PW_MESSAGE(t, Explode);
}

void ExplosionEffect::Explode() { StartCoroutine(Run()); }

Routine ExplosionEffect::Run() {
    // Read once before the wait, so both bursts match even if explosionPower changes meanwhile;
    // 30.9 gives 30.
    int count = BurstCount();
    if (fire_emitter) fire_emitter->Emit(count);
    if (auto* audio = GetComponent<AudioSource>()) audio->Play();
    co_await Wait(0.5);
    if (smoke_emitter) smoke_emitter->Emit(count);
}

}  // namespace pw
