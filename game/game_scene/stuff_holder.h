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
        using S = Stuff_holder;
        t.Field("charging_s", &S::charging_s);
        t.Field("hit_s", &S::hit_s);
        t.Field("start_sound", &S::start_sound);
        t.Field("explosion", &S::explosion);
        t.Field("weapon_fire1", &S::weapon_fire1);
        t.Field("gameOver_s", &S::gameOver_s);
        t.Field("beep_countdown", &S::beep_countdown);
        t.Field("waterSplash_s", &S::waterSplash_s);
        t.Field("air_shot", &S::air_shot);
        t.Field("coin_sound", &S::coin_sound);
        t.Field("missile_start", &S::missile_start);
        t.Field("missile_loop", &S::missile_loop);
    }
};

}  // namespace pw
