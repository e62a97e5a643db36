/*
 * Links listeners to the App's AudioSystem: enabling one adds it there, and the static calls reach
 * the shared volume and pause through the current App. Without an App or audio system the setters
 * do nothing.
 */
#include "engine/audio/audio_listener.h"

#include "engine/audio/audio_system.h"
#include "engine/core/app.h"

namespace pw {

namespace {
AudioSystem* CurrentAudio() {
    App* app = App::Current();
    return app ? app->GetSystem<AudioSystem>() : nullptr;
}
}  // namespace

void AudioListener::OnEnable() {
    // Set only after a successful add, so enabling again never adds twice, yet retries if no
    // system existed before.
    if (registered_) return;
    if (auto* sys = GetApp().GetSystem<AudioSystem>()) {
        sys->AddListener(*this);
        registered_ = true;
    }
}

float AudioListener::Volume() {
    auto* sys = CurrentAudio();
    return sys ? sys->MasterVolume() : 1.0f;
}

void AudioListener::SetVolume(float volume) {
    if (auto* sys = CurrentAudio()) sys->SetMasterVolume(volume);
}

bool AudioListener::Paused() {
    auto* sys = CurrentAudio();
    return sys && sys->Paused();
}

void AudioListener::SetPaused(bool paused) {
    if (auto* sys = CurrentAudio()) sys->SetPaused(paused);
}

}  // namespace pw
