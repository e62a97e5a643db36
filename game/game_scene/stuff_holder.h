// Stuff_holder: the game scene's bank of shared sound clips (scene data); the countdown plays
// beep_countdown and start_sound, the aircraft, weapons and modes the others.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class Stuff_holder final : public Behaviour {
public:
    Ref<AudioClip> charging_s, hit_s, start_sound, explosion, weapon_fire1, gameOver_s, beep_countdown, waterSplash_s,
        air_shot, coin_sound, missile_start, missile_loop;

    static void Reflect(TypeBuilder<Stuff_holder>& t) {
        PW_FIELD(t, charging_s);
        PW_FIELD(t, hit_s);
        PW_FIELD(t, start_sound);
        PW_FIELD(t, explosion);
        PW_FIELD(t, weapon_fire1);
        PW_FIELD(t, gameOver_s);
        PW_FIELD(t, beep_countdown);
        PW_FIELD(t, waterSplash_s);
        PW_FIELD(t, air_shot);
        PW_FIELD(t, coin_sound);
        PW_FIELD(t, missile_start);
        PW_FIELD(t, missile_loop);
    }
};

}  // namespace pw
