/*
 * Plays a one-shot effect from a coroutine begun in Start, which also ends the object's life.
 */
#include "game/combat/hit_effect.h"

#include "engine/audio/audio_source.h"
#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/render/particle_system.h"
#include "game/common/particle_system_extensions.h"

namespace pw {

void HitEffect::Reflect(TypeBuilder<HitEffect>& t) {
    PW_FIELD(t, sound_effect);
    PW_FIELD(t, emitter);
    PW_FIELD(t, life_time);
}

void HitEffect::Start() { StartCoroutine(Run()); }

Routine HitEffect::Run() {
    if (sound_effect) {
        if (auto* audio = GetComponent<AudioSource>()) audio->PlayOneShot(sound_effect);
    }
    if (emitter) ParticleSystemExtensions::Emit(emitter.Get(), true);
    // With the default life_time of 0.5, emission runs for 0.25 s, and the other 0.25 s gives
    // particles already out time to be seen before the object is destroyed.
    co_await Wait(life_time / 2);
    if (emitter) ParticleSystemExtensions::Emit(emitter.Get(), false);
    co_await Wait(life_time / 2);
    GetApp().Destroy(&GetGameObject());
}

}  // namespace pw
