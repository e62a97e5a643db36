#include "game/shell/main_audio_controller.h"

#include "engine/audio/audio_source.h"
#include "engine/core/app.h"

namespace pw {

void MainAudioController::PlayAudio(const Ref<AudioClip>& clip) {
    if (!clip) return;
    AudioSource* source = GetComponent<AudioSource>();
    if (!source) {
        source = &GetGameObject().AddComponent<AudioSource>();
        source->playOnAwake = false;
    }
    ++playCount_;
    lastClip_ = clip;
    if (source->IsActiveAndEnabled()) source->PlayOneShot(clip, volume);
}

}  // namespace pw
