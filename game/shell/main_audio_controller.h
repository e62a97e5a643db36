// MainAudioController: the pool of one-shot sound sources; it plays a clip once.
#pragma once

#include <cstdint>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class MainAudioController final : public Behaviour {
public:
    float volume = 1.0f;

    static void Reflect(TypeBuilder<MainAudioController>& t) { PW_FIELD(t, volume); }

    // Plays the clip once on the pool's source (made on first use). A missing clip is skipped.
    void PlayAudio(const Ref<AudioClip>& clip);
    int64_t PlayCount() const { return playCount_; }
    const AudioClip* LastClip() const { return lastClip_.Get(); }

private:
    int64_t playCount_ = 0;
    Ref<AudioClip> lastClip_;
};

}  // namespace pw
