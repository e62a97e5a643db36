/*
 * Turns the App's audio state into OpenAL calls once a frame. Update uploads the prepared clips,
 * sets the listener, then compares each enabled source with what its Voice recorded last frame to
 * decide on a play, pause or stop. It then drops the voices not seen this frame, brings the pooled
 * one-shots into line with their owners, and last frees the buffers of destroyed clips. Until Open
 * succeeds there is no context, and Update does nothing. Voices and buffers are keyed by address,
 * with a Ref beside each to notice an address used again.
 */
#include "engine/backends/desktop/al_audio.h"

#include "engine/backends/desktop/desktop_libraries.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/app.h"
#include "engine/core/log.h"

namespace pw {

namespace {

// The pool grows on demand up to this size, and its voices are reused until the destructor deletes
// them.
constexpr size_t kOneShotVoices = 24;

// OpenAL is right-handed: our z (forward) is its -z.
void ToAl(const Vector3& v, float out[3]) {
    // Flipping one axis changes the handedness, for directions as for positions: (1, 2, 3) becomes
    // (1, 2, -3), and our forward (0, 0, 1) becomes OpenAL's (0, 0, -1).
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}

// OpenAL takes only a positive pitch, so the sign is dropped and zero is raised: -1.5 gives 1.5, 0
// gives 0.01.
float AlPitch(float pitch) { return std::clamp(std::fabs(pitch), 0.01f, 4.0f); }

}  // namespace

// The order matters: OpenAL does not delete a buffer that a source still holds, so sources go
// first; the context is made not current before it is destroyed, and the device closes last.
// Without a context lib_ may still be null, hence the early return.
AlAudio::~AlAudio() {
    if (!context_) return;
    for (auto& [key, v] : voices_) Release(v);
    for (auto& o : oneShots_) lib_->alDeleteSources(1, &o.id);
    for (auto& [key, b] : buffers_) lib_->alDeleteBuffers(1, &b.id);
    lib_->alcMakeContextCurrent(nullptr);
    lib_->alcDestroyContext(static_cast<ALCcontext*>(context_));
    lib_->alcCloseDevice(static_cast<ALCdevice*>(device_));
}

bool AlAudio::Open(const DesktopLibraries& lib) {
    std::string why;
    if (!const_cast<DesktopLibraries&>(lib).LoadOpenAl(why)) {
        Log::Warning("desktop: no OpenAL (" + why + "); the game runs without sound");
        return false;
    }
    lib_ = &lib;
    ALCdevice* device = lib_->alcOpenDevice(nullptr);
    if (!device) {
        Log::Warning("desktop: no audio device opens; the game runs without sound");
        return false;
    }
    ALCcontext* context = lib_->alcCreateContext(device, nullptr);
    if (!context || !lib_->alcMakeContextCurrent(context)) {
        Log::Warning("desktop: the audio device gives no context; the game runs without sound");
        if (context) lib_->alcDestroyContext(context);
        lib_->alcCloseDevice(device);
        context_ = nullptr;
        device_ = nullptr;
        return false;
    }
    // Stored only once the context is current: a non-null context_ is what IsOpen and the other
    // methods take as working sound.
    device_ = device;
    context_ = context;
    lib_->alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    return true;
}

// Returns the clip's OpenAL buffer, converting and uploading the samples on first use. A new clip
// may be allocated at a destroyed one's address; the entry's Ref then no longer matches, and the
// stale buffer is replaced.
unsigned AlAudio::BufferFor(AudioClip& clip) {
    ClipBuffer& b = buffers_[&clip];
    if (b.clip.Get() == &clip && b.id) return b.id;
    if (b.id) lib_->alDeleteBuffers(1, &b.id);
    b.clip = &clip;
    lib_->alGenBuffers(1, &b.id);
    const int channels = clip.Channels();
    const int out = std::min(channels, 2);
    std::vector<int16_t> pcm(size_t(clip.Samples()) * size_t(out));
    for (int f = 0; f < clip.Samples(); ++f)
        for (int ch = 0; ch < out; ++ch) {
            float s = clip.SampleAt(f, ch);
            // Samples are interleaved by frame: in stereo, frame 3 of channel 1 lands at index 7.
            // The clamp comes before the conversion because 1.2 would scale to 39320, beyond what
            // int16_t holds; 0.5 becomes 16384.
            pcm[size_t(f) * size_t(out) + size_t(ch)] = int16_t(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        }
    // OpenAL copies the data during this call, so pcm may go at return. The size is in bytes: 1000
    // stereo frames are 2000 values, 4000 bytes.
    lib_->alBufferData(b.id, out == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                 ALsizei(pcm.size() * sizeof(int16_t)), clip.Frequency());
    return b.id;
}

// Sets everything about a source that may change while it sounds. The blend is a switch at 0.5,
// not a mix: below it the source sits at the listener's own position with no roll-off, so distance
// does not change its level.
void AlAudio::ApplySpatial(unsigned id, const AudioSource& source) {
    const bool spatial = source.spatialBlend >= 0.5f;
    lib_->alSourcei(id, AL_SOURCE_RELATIVE, spatial ? AL_FALSE : AL_TRUE);
    float p[3] = {0, 0, 0};
    if (spatial) ToAl(source.GetTransform().Position(), p);
    lib_->alSourcefv(id, AL_POSITION, p);
    // The floor keeps the reference distance above zero for the inverse-distance formula. With
    // minDistance 2 and a listener 8 away the level is 2 / (2 + (8 - 2)) = 0.25.
    lib_->alSourcef(id, AL_REFERENCE_DISTANCE, std::max(source.minDistance, 0.01f));
    lib_->alSourcef(id, AL_MAX_DISTANCE, std::max(source.maxDistance, source.minDistance));
    lib_->alSourcef(id, AL_ROLLOFF_FACTOR, spatial ? 1.0f : 0.0f);
    lib_->alSourcef(id, AL_PITCH, AlPitch(source.pitch));
    // The master volume scales each source (not the listener), so that a source that ignores it
    // (the music) keeps its own level.
    const float master = source.ignoreListenerVolume || !system_ ? 1.0f : system_->MasterVolume();
    lib_->alSourcef(id, AL_GAIN, source.mute ? 0.0f : std::clamp(source.volume, 0.0f, 1.0f) * master);
}

// Takes the first pooled voice that is neither playing nor paused, and creates one only when there
// is none. A paused voice counts as busy, since it will resume.
void AlAudio::PlayOneShot(AudioSource& source, AudioClip& clip) {
    OneShotVoice* free = nullptr;
    for (auto& o : oneShots_) {
        ALint state = 0;
        lib_->alGetSourcei(o.id, AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING && state != AL_PAUSED) {
            free = &o;
            break;
        }
    }
    if (!free && oneShots_.size() < kOneShotVoices) {
        OneShotVoice o;
        lib_->alGetError();  // clear an older error, so that the check below is about this call
        lib_->alGenSources(1, &o.id);
        if (lib_->alGetError() != AL_NO_ERROR) return;
        oneShots_.push_back(o);
        free = &oneShots_.back();
    }
    if (!free) return;  // every pooled voice is busy: the one-shot is dropped
    // The owner lets Update stop, pause and move this voice with its source later on.
    free->owner = &source;
    lib_->alSourceStop(free->id);
    lib_->alSourcei(free->id, AL_BUFFER, ALint(BufferFor(clip)));
    lib_->alSourcei(free->id, AL_LOOPING, AL_FALSE);
    ApplySpatial(free->id, source);
    lib_->alSourcePlay(free->id);
}

// Does nothing for id 0, so it may be called on a fresh or already released voice. The buffer is
// detached so that it can be deleted afterwards.
void AlAudio::Release(Voice& v) {
    if (!v.id) return;
    lib_->alSourceStop(v.id);
    lib_->alSourcei(v.id, AL_BUFFER, 0);
    lib_->alDeleteSources(1, &v.id);
    v.id = 0;
}

void AlAudio::Update(App& app) {
    if (!context_) return;
    // The lookup is repeated only when another App is passed, so the AudioSystem must be
    // registered before the first Update.
    if (app_ != &app) {
        app_ = &app;
        system_ = app.GetSystem<AudioSystem>();
    }
    AudioSystem* system = system_;
    if (!system) return;
    for (auto& clip : system->PreparedClips())
        if (clip) BufferFor(*clip);
    system->PreparedClips().clear();

    // The listener.
    const bool muted = system->ApplicationMute();
    // This gain carries the mute only; the master volume is applied to each source in
    // ApplySpatial.
    lib_->alListenerf(AL_GAIN, muted ? 0.0f : 1.0f);
    if (AudioListener* listener = system->ActiveListener()) {
        const Transform& t = listener->GetTransform();
        float p[3];
        ToAl(t.Position(), p);
        lib_->alListenerfv(AL_POSITION, p);
        float f[3], u[3];
        ToAl(t.Forward(), f);
        ToAl(t.Up(), u);
        const float orientation[6] = {f[0], f[1], f[2], u[0], u[1], u[2]};
        lib_->alListenerfv(AL_ORIENTATION, orientation);
    } else {
        lib_->alListenerf(AL_GAIN, 0.0f);  // nobody listens
    }

    for (auto& [key, v] : voices_) v.used = false;
    const auto& sources = system->Sources();
    for (size_t i = 0; i < sources.size(); ++i) {
        AudioSource* s = sources[i].Get();
        if (!s || !s->IsActiveAndEnabled()) continue;
        Voice& v = voices_[s];
        // True for a new entry, and for one left by a destroyed source whose address a new source
        // has taken. Either way the record starts afresh.
        if (v.source.Get() != s) {
            Release(v);
            v = Voice{};
            v.source = s;
        }
        v.used = true;
        if (!v.id) {
            // OpenAL keeps the first error until it is read, so an older one is cleared first. On
            // failure the id stays 0 and the next frame tries again.
            lib_->alGetError();
            lib_->alGenSources(1, &v.id);
            if (lib_->alGetError() != AL_NO_ERROR) {
                v.id = 0;
                continue;
            }
        }
        // One-shots started since the last frame (the source tracks only the last clip).
        const int64_t started = s->OneShotsStarted();
        // At most four are started a frame, all with the last clip: with 2 seen and 9 started,
        // four play, and the count still moves to 9, so the other three are not made up later.
        if (started > v.oneShotsSeen && s->LastOneShot())
            for (int64_t k = v.oneShotsSeen; k < started && k < v.oneShotsSeen + 4; ++k)
                PlayOneShot(*s, *const_cast<AudioClip*>(s->LastOneShot()));
        v.oneShotsSeen = started;

        AudioClip* clip = s->clip.Get();
        const bool playing = s->IsPlaying() && clip;
        const bool paused = s->IsPaused();
        ApplySpatial(v.id, *s);
        lib_->alSourcei(v.id, AL_LOOPING, s->loop ? AL_TRUE : AL_FALSE);
        // OpenAL refuses a new buffer on a playing or paused source, hence the stop first.
        // Clearing v.playing makes the code below start the new clip from the source's clock.
        if (clip != v.clip.Get()) {
            lib_->alSourceStop(v.id);
            lib_->alSourcei(v.id, AL_BUFFER, clip ? ALint(BufferFor(*clip)) : 0);
            v.clip = clip;
            v.playing = false;
        }
        // The 0.05 s margin ignores small steps back: from 2.0, a time of 1.96 is no jump, while
        // 1.90 is one.
        const float time = s->GetTime();
        // A restart (Play while playing) or a seek moves the clock back.
        const bool jumped = v.playing && time + 0.05f < v.lastTime;
        if (playing && (!v.playing || jumped || (v.paused && !paused))) {
            // A plain resume skips the offset, as the paused OpenAL source keeps its own position.
            // A fresh start needs it, since the source's clock may already be past zero.
            if (!v.paused || jumped || !v.playing) lib_->alSourcef(v.id, AL_SEC_OFFSET, time);
            lib_->alSourcePlay(v.id);
        } else if (paused && !v.paused) {
            lib_->alSourcePause(v.id);
        } else if (!playing && !paused && v.playing) {
            lib_->alSourceStop(v.id);
        }
        // A paused source counts as playing here, so that leaving the pause is taken as a resume
        // and not as a fresh start.
        v.playing = playing || paused;
        v.paused = paused;
        v.lastTime = time;
    }
    // Voices whose source was disabled or destroyed were not marked in the loop above and are
    // released here.
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (!it->second.used) {
            Release(it->second);
            it = voices_.erase(it);
        } else {
            ++it;
        }
    }
    // One-shots follow their owner: stopped with it, paused with it, gone with it.
    for (auto& o : oneShots_) {
        AudioSource* owner = o.owner.Get();
        ALint state = 0;
        lib_->alGetSourcei(o.id, AL_SOURCE_STATE, &state);
        if (!owner || !owner->IsActiveAndEnabled() || owner->OneShotCount() == 0) {
            if (state == AL_PLAYING || state == AL_PAUSED) lib_->alSourceStop(o.id);
        } else if (owner->IsPaused() && state == AL_PLAYING) {
            lib_->alSourcePause(o.id);
        } else if (!owner->IsPaused() && state == AL_PAUSED) {
            lib_->alSourcePlay(o.id);
        } else if (state == AL_PLAYING) {
            // Applied again each frame, so that a sounding one-shot follows its owner's position,
            // volume and pitch.
            ApplySpatial(o.id, *owner);
        }
    }
    for (auto it = buffers_.begin(); it != buffers_.end();) {
        if (!it->second.clip) {
            // Detach it from any source still holding it before deleting.
            for (auto& [key, v] : voices_)
                if (v.clip.WasSet() && !v.clip) lib_->alSourcei(v.id, AL_BUFFER, 0);
            // A pooled voice keeps no Ref to its clip, so OpenAL is asked which buffer it holds.
            for (auto& o : oneShots_) {
                ALint b = 0;
                lib_->alGetSourcei(o.id, AL_BUFFER, &b);
                if (ALuint(b) == it->second.id) {
                    lib_->alSourceStop(o.id);
                    lib_->alSourcei(o.id, AL_BUFFER, 0);
                }
            }
            lib_->alDeleteBuffers(1, &it->second.id);
            it = buffers_.erase(it);
        } else {
            ++it;
        }
    }
}

int AlAudio::PlayingVoices() const {
    if (!context_) return 0;
    int n = 0;
    // For a voice without an OpenAL source the id is 0: the query fails, state keeps its 0, and it
    // is not counted.
    auto count = [&](unsigned id) {
        ALint state = 0;
        lib_->alGetSourcei(id, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING) ++n;
    };
    for (auto& [key, v] : voices_) count(v.id);
    for (auto& o : oneShots_) count(o.id);
    return n;
}

}  // namespace pw
