// The persistent music player and the pool of one-shot sound sources, as far as the scene flow
// needs them: the music player survives scene loads and answers "DeAssignReferences"; the sound
// pool plays a clip once. The playlists, fades and moods grow here later.
#pragma once

#include <cstdint>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class MusicController final : public Behaviour {
public:
    float volume = 1.0f;

    static void Reflect(TypeBuilder<MusicController>& t) {
        PW_FIELD(t, volume);
        PW_MESSAGE(t, DeAssignReferences);
    }

    void Awake() override;
    // Drops references to the old scene's controllers (called before every scene change).
    void DeAssignReferences();
    int DeAssignCount() const { return deAssignCount_; }

private:
    int deAssignCount_ = 0;
};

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
