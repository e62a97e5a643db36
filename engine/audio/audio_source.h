// AudioSource: plays a clip, and one-shots on top of it, on a virtual playback clock that runs in
// real (unscaled) time. A clip ends after its length over |pitch| (pitch 0 never ends); a looping
// one wraps. Configuration is plain public fields read at use time (set them any time).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/reflect/type_registry.h"

namespace pw {

enum class AudioRolloffMode { Logarithmic = 0, Linear = 1, Custom = 2 };

class AudioSource final : public Behaviour {
public:
    Ref<AudioClip> clip;
    float volume = 1.0f;                 // 0..1
    float pitch = 1.0f;                  // playback rate; negative plays as its absolute value
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;             // plays the clip whenever the source becomes enabled
    float spatialBlend = 0.0f;           // 0: 2D (no distance attenuation), 1: fully 3D
    float minDistance = 1.0f;            // metres: full volume inside
    float maxDistance = 500.0f;          // metres: logarithmic stops attenuating, linear reaches 0
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    // Custom roll-off: points (distance / maxDistance, volume), joined by straight lines.
    std::vector<Vector2> customRolloff;
    int priority = 128;                  // 0 (highest) .. 256; kept for the device backend
    float dopplerLevel = 1.0f;           // kept for the device backend
    bool ignoreListenerPause = false;    // keeps playing while the listener is paused
    bool ignoreListenerVolume = false;   // the listener's master volume does not scale it (music)

    static void Reflect(TypeBuilder<AudioSource>& t);

    void OnEnable() override;
    void OnDisable() override;  // stops the clip and the one-shots

    // Plays the clip from its start (restarts a playing one). No clip: nothing happens. A disabled
    // source (or one on an inactive object) gives a warning and does not play.
    void Play();
    // Plays after `delaySeconds` of real time; IsPlaying() is true while waiting.
    void PlayDelayed(float delaySeconds);
    // Stops the clip (time back to 0) and every one-shot.
    void Stop();
    // Pause freezes the clip and the one-shots where they are; UnPause resumes them.
    void Pause();
    void UnPause();
    // Plays `oneShot` once over whatever is playing, at volume * volumeScale. It is tracked apart
    // from the source's own clip: clip, time and IsPlaying() are not touched.
    void PlayOneShot(AudioClip* oneShot, float volumeScale = 1.0f);
    void PlayOneShot(const Ref<AudioClip>& oneShot, float volumeScale = 1.0f) { PlayOneShot(oneShot.Get(), volumeScale); }

    bool IsPlaying() const { return playing_ && !paused_; }
    bool IsPaused() const { return paused_; }
    // Seconds into the clip. Setting clamps to [0, length]; it does nothing without a clip.
    float GetTime() const { return float(time_); }
    void SetTime(float seconds);
    int GetTimeSamples() const;
    void SetTimeSamples(int samples);

    int OneShotCount() const { return int(oneShots_.size()); }   // one-shots still playing
    int64_t OneShotsStarted() const { return oneShotsStarted_; } // every PlayOneShot that played
    const AudioClip* LastOneShot() const { return lastOneShot_.Get(); }

    // What the listener hears of this source's clip: volume * listener volume (unless ignored) *
    // mute * distance attenuation (blended by spatialBlend) toward the active listener. 0 without
    // a listener.
    float EffectiveVolume() const;
    // The 3D attenuation alone at `distance` metres (1 at or inside minDistance).
    float Attenuation(float distance) const;

    // Called by the AudioSystem at the start of each frame with the real frame time.
    void Advance(double realSeconds, bool listenerPaused);

private:
    struct OneShot {
        Ref<AudioClip> clip;
        double remaining = 0;  // clip seconds left
        float volumeScale = 1;
    };
    void AdvanceClip(double clipSeconds);

    bool playing_ = false;
    bool paused_ = false;
    bool registered_ = false;
    double time_ = 0;          // clip seconds
    double delay_ = 0;         // real seconds before a delayed play starts
    Ref<AudioClip> playingClip_;
    std::vector<OneShot> oneShots_;
    int64_t oneShotsStarted_ = 0;
    Ref<AudioClip> lastOneShot_;
};

}  // namespace pw
