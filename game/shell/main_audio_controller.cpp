/*
 * Tries the sources in list order and returns at the first usable one; reaching the end of the
 * loop counts the sound as dropped.
 */
#include "game/shell/main_audio_controller.h"

#include "engine/core/app.h"

namespace pw {

void MainAudioController::PlayAudio(const Ref<AudioClip>& clp) {
    if (!clp) return;
    // Filled on the first call that finds the list empty, then reused.
    if (audioSources.empty())
        for (AudioSource* s : GetGameObject().GetComponents<AudioSource>()) audioSources.emplace_back(s);
    for (auto& source : audioSources) {
        if (!source || source->IsPlaying() || !source->IsActiveAndEnabled()) continue;
        source->clip = clp;
        source->loop = false;
        source->Play();
        ++playCount_;
        lastClip_ = clp;
        return;
    }
    ++droppedCount_;
}

}  // namespace pw
