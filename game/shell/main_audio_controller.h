// MainAudioController: the scene's pool of sound sources for one-shot game sounds (countdown beeps,
// coin, crash, completion). A clip plays once on the first source that is not playing; with every
// source busy the sound is dropped. Without listed sources the pool is the object's own sources.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class MainAudioController final : public Behaviour {
public:
    std::vector<Ref<AudioSource>> audioSources;

    static void Reflect(TypeBuilder<MainAudioController>& t) { PW_FIELD(t, audioSources); }

    // Plays the clip once on the first free source; a missing clip, or every source busy, plays
    // nothing.
    void PlayAudio(const Ref<AudioClip>& clp);
    int64_t PlayCount() const { return playCount_; }        // sounds played
    int64_t DroppedCount() const { return droppedCount_; }  // sounds dropped, every source busy
    const AudioClip* LastClip() const { return lastClip_.Get(); }

private:
    int64_t playCount_ = 0;
    int64_t droppedCount_ = 0;
    Ref<AudioClip> lastClip_;
};

}  // namespace pw
