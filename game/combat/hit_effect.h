// HitEffect: the impact effect of a physical bullet: a sound once, then a short particle burst
// (emission on for half the life time, off for the other half), then the object goes. All waits
// are in scaled time. The effect starts at its Start, the frame after it was made, so whoever made
// it may still swap its sound.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class ParticleSystem;

class HitEffect : public Behaviour {
public:
    Ref<AudioClip> sound_effect;    // optional
    Ref<ParticleSystem> emitter;    // optional
    float life_time = 0.5f;         // s

    static void Reflect(TypeBuilder<HitEffect>& t);
    void Start() override;

private:
    Routine Run();
};

}  // namespace pw
