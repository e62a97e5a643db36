// AlAudio: plays an App's audio state through OpenAL Soft. Each frame it mirrors every enabled
// AudioSource on an active object into an OpenAL source (clip, play / pause / stop, volume,
// pitch, loop, position and distances: OpenAL does the 3D part), plays the one-shots a source
// started since the last frame on pooled extra sources, and places the listener at the active
// AudioListener. The application mute and the master volume set the listener's gain.
//
// Clip buffers are uploaded once per clip and freed when the clip is destroyed. With no audio
// device, Open writes one warning and every later call does nothing. OpenAL's current context is
// process-wide: one App a process plays sound.
//
// Not here: custom roll-off curves (OpenAL's inverse-distance model is used for all), doppler,
// priorities, one-shot volume scales (a one-shot plays at its source's volume), more than two
// channels (the first two are played).
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"

namespace pw {

class App;
class AudioClip;
class AudioSource;
class AudioSystem;
struct DesktopLibraries;

class AlAudio {
public:
    AlAudio() = default;
    ~AlAudio();
    AlAudio(const AlAudio&) = delete;
    AlAudio& operator=(const AlAudio&) = delete;

    // Opens the default device; false (one warning) when there is none.
    // Loads OpenAL through `lib` (which must outlive this) on first use.
    bool Open(const DesktopLibraries& lib);
    bool IsOpen() const { return context_ != nullptr; }
    // Mirrors this frame's audio state.
    void Update(App& app);
    // Number of OpenAL sources playing now (tests and tools).
    int PlayingVoices() const;

private:
    struct Voice {
        Ref<AudioSource> source;
        unsigned id = 0;
        Ref<AudioClip> clip;
        bool playing = false;
        bool paused = false;
        float lastTime = 0;
        int64_t oneShotsSeen = 0;
        bool used = false;
    };
    struct OneShotVoice {
        unsigned id = 0;
        Ref<AudioSource> owner;
    };
    struct ClipBuffer {
        Ref<AudioClip> clip;
        unsigned id = 0;
    };
    unsigned BufferFor(AudioClip& clip);
    void ApplySpatial(unsigned id, const AudioSource& source);
    void PlayOneShot(AudioSource& source, AudioClip& clip);
    void Release(Voice& v);

    const DesktopLibraries* lib_ = nullptr;
    void* device_ = nullptr;    // ALCdevice
    void* context_ = nullptr;   // ALCcontext
    std::unordered_map<const AudioSource*, Voice> voices_;
    std::unordered_map<const AudioClip*, ClipBuffer> buffers_;
    std::vector<OneShotVoice> oneShots_;
    // The App last updated and its AudioSystem, looked up once.
    App* app_ = nullptr;
    AudioSystem* system_ = nullptr;
};

}  // namespace pw
