/*
 * Plays the servo's start, run and stop clips on the object's one sound source, so a new clip
 * replaces the one before. ServoOn runs as a coroutine and shares the flag started with ServoOff,
 * which may clear it while the coroutine waits.
 */
#include "game/controls/vtol_sound_controller.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"

namespace pw {

void VtolSoundController::Reflect(TypeBuilder<VtolSoundController>& t) {
    PW_FIELD(t, step1);
    PW_FIELD(t, step2);
    PW_FIELD(t, step3);
    PW_MESSAGE(t, ServoOn);
    PW_MESSAGE(t, ServoOff);
}

AudioSource* VtolSoundController::Source() { return GetComponent<AudioSource>(); }

static void PlayClip(AudioSource* src, const Ref<AudioClip>& clip, bool loop) {
    if (!src) return;
    src->loop = loop;
    src->clip = clip;
    src->Play();
}

void VtolSoundController::ServoOn() { StartCoroutine(ServoOnCR()); }

Routine VtolSoundController::ServoOnCR() {
    if (!started) {
        started = true;
        PlayClip(Source(), step1, false);
        // The wait ends 0.05 s before the clip does: a clip of 0.5 s waits 0.45 s. A missing or
        // very short clip gives no wait.
        double wait = step1 ? double(step1->Length()) - 0.05 : 0.0;
        if (wait > 0) co_await Wait(wait);
        if (AudioSource* src = Source()) src->Stop();
    }
    // Tested again because ServoOff may have run during the wait. A call made while the sound is
    // already running comes straight here and restarts the run clip.
    if (started) {
        PlayClip(Source(), step2, true);  // the finger is still down
    } else {
        if (AudioSource* src = Source()) src->Stop();
        PlayClip(Source(), step3, false);
        started = false;
    }
}

void VtolSoundController::ServoOff() {
    if (!started) return;
    if (AudioSource* src = Source()) src->Stop();
    PlayClip(Source(), step3, false);
    started = false;
}

}  // namespace pw
