/*
 * Holds sources, listeners and clips through Refs that read as null once their object is
 * destroyed, so an entry may be null between two frame starts. OnFrameBegin advances the sources'
 * clocks, then drops the dead sources and listeners; a sound backend reads the state that results.
 * RegisterAudio ties this to an App: it adds the types, the system and a loader that turns
 * resource paths into clips.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/audio/audio.h"

namespace pw {

void AudioSystem::SetMasterVolume(float volume) {
    // std::clamp hands NaN back unchanged, so it is caught first; infinity is refused here too
    // instead of being clamped. 1.5 is stored as 1, -0.2 as 0.
    if (!std::isfinite(volume)) {
        Log::Error("AudioListener.volume: not a number");
        return;
    }
    masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSystem::AddSource(AudioSource& source) { sources_.emplace_back(&source); }

void AudioSystem::AddListener(AudioListener& listener) { listeners_.emplace_back(&listener); }

void AudioSystem::Prepare(AudioClip& clip) {
    for (auto& c : prepared_)
        if (c.Get() == &clip) return;
    prepared_.emplace_back(&clip);
}

AudioListener* AudioSystem::ActiveListener() const {
    for (auto& l : listeners_)
        if (l && l->IsActiveAndEnabled()) return l.Get();
    return nullptr;
}

std::vector<AudioSource*> AudioSystem::PlayingSources() const {
    std::vector<AudioSource*> out;
    for (auto& s : sources_)
        if (s && s->IsPlaying()) out.push_back(s.Get());
    return out;
}

void AudioSystem::OnFrameBegin() {
    const double dt = app_.GetTime().unscaledDeltaTime;
    bool dead = false;
    for (size_t i = 0; i < sources_.size(); ++i) {  // by index: a source may be added meanwhile
        AudioSource* s = sources_[i].Get();
        if (!s) { dead = true; continue; }
        // A source stopped or paused with no one-shot left has nothing to advance (most of a
        // scene's sources wait silent most of the time): the call is spared.
        if (s->IsPlaying() || s->OneShotCount() > 0) s->Advance(dt, paused_);
    }
    // Erased only after the loop, so that no index shifts while sources are being advanced.
    if (dead) sources_.erase(std::remove_if(sources_.begin(), sources_.end(), [](auto& r) { return !r; }), sources_.end());
    if (std::any_of(listeners_.begin(), listeners_.end(), [](auto& r) { return !r; }))
        listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [](auto& r) { return !r; }), listeners_.end());
}

void RegisterAudio(App& app) {
    // The system's presence marks registration as done; without this check a second call would add
    // the loader again.
    if (app.GetSystem<AudioSystem>()) return;
    PW_TYPE(app.Types(), AudioSource);
    PW_TYPE(app.Types(), AudioListener);
    app.AddSystem(std::make_unique<AudioSystem>(app));
    // "SoundFx/beep" -> <resources>/SoundFx/beep.wav
    app.GetResources().AddLoader([](App& a, const std::string& path) -> Object* {
        namespace fs = std::filesystem;
        if (a.GetResources().ContentRoot().empty()) return nullptr;
        fs::path file = fs::path(a.GetResources().ResourceDir()) / path;
        // Another extension is kept as part of the name: "a.b" becomes "a.b.wav".
        if (file.extension() != ".wav") file += ".wav";
        std::error_code ec;
        // With the error_code overload a failed lookup reads as false instead of throwing.
        if (!fs::is_regular_file(file, ec)) return nullptr;
        auto clip = AudioClip::LoadWavFile(file.string(), file.stem().string());
        if (!clip) return nullptr;
        return a.GetResources().Adopt(std::move(clip));
    });
}

}  // namespace pw
