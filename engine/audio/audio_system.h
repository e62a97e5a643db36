// AudioSystem: the App's audio state: the master volume and pause of the listener, the application
// mute (held while an ad shows), the known sources and listeners. At each frame start it advances
// every source's playback clock by the real frame time.
#pragma once

#include <vector>

#include "engine/core/app.h"

namespace pw {

class AudioSource;
class AudioListener;
class AudioClip;

class AudioSystem final : public AppSystem {
public:
    explicit AudioSystem(App& app) : app_(app) {}

    float MasterVolume() const { return masterVolume_; }
    // Clamped to [0, 1]; a non-finite value gives an error line and is ignored.
    void SetMasterVolume(float volume);
    bool Paused() const { return paused_; }
    void SetPaused(bool paused) { paused_ = paused; }
    bool ApplicationMute() const { return applicationMute_; }
    void SetApplicationMute(bool muted) { applicationMute_ = muted; }

    // The first enabled listener on an active object; null when there is none.
    AudioListener* ActiveListener() const;
    // Sources whose clip is playing now (tools and tests).
    std::vector<AudioSource*> PlayingSources() const;

    // Sources and listeners add themselves when first enabled; destroyed ones drop out.
    void AddSource(AudioSource& source);
    void AddListener(AudioListener& listener);
    // Every source added so far, in the order they came (a destroyed one reads as null until the
    // next frame start drops it; others may be disabled or on inactive objects).
    const std::vector<Ref<AudioSource>>& Sources() const { return sources_; }

    // Clips that will play later (a playlist): a device backend readies them ahead and clears
    // the list, so that their first play costs nothing then. Each clip is listed once.
    void Prepare(AudioClip& clip);
    std::vector<Ref<AudioClip>>& PreparedClips() { return prepared_; }

    void OnFrameBegin() override;

private:
    App& app_;
    float masterVolume_ = 1.0f;
    bool paused_ = false;
    bool applicationMute_ = false;
    std::vector<Ref<AudioSource>> sources_;
    std::vector<Ref<AudioListener>> listeners_;
    std::vector<Ref<AudioClip>> prepared_;
};

}  // namespace pw
