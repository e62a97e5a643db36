/*
 * Keeps the playback clock of one source and works out how loud it is heard. Enabling registers
 * the source with the AudioSystem; Play and PlayOneShot only set up state, and Advance then moves
 * the clip and the one-shots forward frame by frame. The clip's position is kept in clip seconds,
 * while the start delay is in real seconds, so pitch scales the first and not the second.
 * EffectiveVolume is computed on request and does not affect the clock.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_system.h"
#include "engine/core/app.h"

namespace pw {

void AudioSource::Reflect(TypeBuilder<AudioSource>& t) {
    PW_FIELD(t, clip);
    PW_FIELD(t, volume);
    PW_FIELD(t, pitch);
    PW_FIELD(t, loop);
    PW_FIELD(t, mute);
    PW_FIELD(t, playOnAwake);
    PW_FIELD(t, spatialBlend);
    PW_FIELD(t, minDistance);
    PW_FIELD(t, maxDistance);
    PW_FIELD(t, rolloffMode);
    PW_FIELD(t, customRolloff);
    PW_FIELD(t, priority);
    PW_FIELD(t, dopplerLevel);
    PW_FIELD(t, ignoreListenerPause);
    PW_FIELD(t, ignoreListenerVolume);
}

void AudioSource::OnEnable() {
    // Registration happens once and OnDisable does not undo it, so only playback restarts on later
    // enables.
    if (!registered_) {
        if (auto* sys = GetApp().GetSystem<AudioSystem>()) {
            sys->AddSource(*this);
            registered_ = true;
        }
    }
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Play() {
    if (!IsActiveAndEnabled()) {
        Log::Warning("AudioSource.Play: cannot play a disabled audio source on '" + GetGameObject().name + "'");
        return;
    }
    if (!clip) return;
    playing_ = true;
    paused_ = false;
    time_ = 0;
    delay_ = 0;
    // Remembered so that AdvanceClip can notice that `clip` was reassigned and stop instead of
    // carrying the old position over.
    playingClip_ = clip;
}

void AudioSource::PlayDelayed(float delaySeconds) {
    Play();
    // Play resets delay_, so the wait must be stored after it. A zero, negative or non-finite
    // delay starts at once.
    if (playing_ && std::isfinite(delaySeconds) && delaySeconds > 0) delay_ = delaySeconds;
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    time_ = 0;
    delay_ = 0;
    oneShots_.clear();
}

void AudioSource::Pause() { paused_ = true; }

void AudioSource::UnPause() { paused_ = false; }

void AudioSource::PlayOneShot(AudioClip* oneShot, float volumeScale) {
    if (!oneShot) {
        Log::Warning("AudioSource.PlayOneShot: no clip on '" + GetGameObject().name + "'");
        return;
    }
    if (!IsActiveAndEnabled()) {
        Log::Warning("AudioSource.PlayOneShot: cannot play a disabled audio source on '" + GetGameObject().name + "'");
        return;
    }
    // The remaining time is in clip seconds, and Advance reduces it at the source's pitch, so a
    // later pitch change also affects one-shots already running.
    oneShots_.push_back({Ref<AudioClip>(oneShot), double(oneShot->Length()), volumeScale});
    ++oneShotsStarted_;
    lastOneShot_ = oneShot;
}

void AudioSource::SetTime(float seconds) {
    if (!clip || !std::isfinite(seconds)) return;
    time_ = std::clamp(double(seconds), 0.0, double(clip->Length()));
}

int AudioSource::GetTimeSamples() const {
    if (!clip) return 0;
    // The small bias keeps truncation from losing a sample when a time set from a sample index
    // multiplies back to just below that integer.
    return int(time_ * clip->Frequency() + 1e-6);
}

void AudioSource::SetTimeSamples(int samples) {
    if (!clip) return;
    time_ = std::clamp(double(samples) / clip->Frequency(), 0.0, double(clip->Length()));
}

float AudioSource::Attenuation(float distance) const {
    // The lower bounds keep the divisions below away from zero and maxD from falling under minD.
    float minD = std::max(minDistance, 1e-4f);
    float maxD = std::max(maxDistance, minD);
    float d = std::isfinite(distance) ? std::max(distance, 0.0f) : maxD;
    switch (rolloffMode) {
        case AudioRolloffMode::Linear:
            if (d <= minD) return 1.0f;
            if (d >= maxD) return 0.0f;
            // With distances 1 and 5, a source 3 metres away gives 1 - 2/4 = 0.5.
            return 1.0f - (d - minD) / (maxD - minD);
        case AudioRolloffMode::Custom: {
            if (customRolloff.empty()) return 1.0f;
            float x = d / maxD;
            if (x <= customRolloff.front().x) return Mathf::Clamp01(customRolloff.front().y);
            // Takes the first segment whose end reaches x, so points must be in ascending x. With
            // points (0, 1) and (0.5, 0.2) and maxDistance 100, distance 25 gives x = 0.25, t =
            // 0.5 and volume 0.6. Beyond the last point its volume holds.
            for (size_t i = 1; i < customRolloff.size(); ++i) {
                const Vector2& a = customRolloff[i - 1];
                const Vector2& b = customRolloff[i];
                if (x <= b.x) {
                    float t = b.x > a.x ? (x - a.x) / (b.x - a.x) : 1.0f;
                    return Mathf::Clamp01(Mathf::Lerp(a.y, b.y, t));
                }
            }
            return Mathf::Clamp01(customRolloff.back().y);
        }
        case AudioRolloffMode::Logarithmic:
        default:
            // Capping the distance leaves a floor instead of silence: minDistance 1 gives 0.25 at
            // 4 metres and, with maxDistance 500, 0.002 from there on.
            d = std::min(d, maxD);
            return d <= minD ? 1.0f : minD / d;
    }
}

float AudioSource::EffectiveVolume() const {
    auto* sys = GetApp().GetSystem<AudioSystem>();
    if (!sys || mute || sys->ApplicationMute()) return 0.0f;
    AudioListener* listener = sys->ActiveListener();
    if (!listener) return 0.0f;
    float v = Mathf::Clamp01(volume) * (ignoreListenerVolume ? 1.0f : sys->MasterVolume());
    float blend = Mathf::Clamp01(spatialBlend);
    if (blend > 0.0f) {
        float d = Vector3::Distance(GetTransform().Position(), listener->GetTransform().Position());
        // An attenuation of 0.25 at blend 0.5 scales the volume by 0.625.
        v *= Mathf::Lerp(1.0f, Attenuation(d), blend);
    }
    return v;
}

void AudioSource::AdvanceClip(double clipSeconds) {
    AudioClip* c = clip.Get();
    if (!c || c != playingClip_.Get()) {  // the clip was changed or unloaded while playing
        playing_ = false;
        time_ = 0;
        return;
    }
    double length = c->Length();
    time_ += clipSeconds;
    // The tolerance absorbs rounding in the summed steps: ten steps of 0.1 add up to slightly less
    // than 1 and would otherwise end a one-second clip a frame late.
    if (time_ + 1e-7 < length) return;
    if (loop) {
        // Keeps the overshoot, even across several loops: 2.3 in a one-second clip becomes 0.3. An
        // empty clip stays at 0, as fmod by zero gives NaN.
        time_ = length > 0 ? std::fmod(time_, length) : 0.0;
        // A time accepted just short of the end passes through fmod unchanged, so it is snapped to
        // the start here.
        if (length - time_ < 1e-7) time_ = 0;
    } else {
        playing_ = false;
        time_ = 0;
    }
}

void AudioSource::Advance(double realSeconds, bool listenerPaused) {
    // A paused source also freezes its start delay and its one-shots.
    if ((!playing_ && oneShots_.empty()) || paused_) return;
    if (listenerPaused && !ignoreListenerPause) return;
    double rate = std::isfinite(pitch) ? std::fabs(double(pitch)) : 0.0;
    if (playing_) {
        double real = realSeconds;
        if (delay_ > 0) {
            double wait = std::min(delay_, real);
            delay_ -= wait;
            // What the delay leaves of the frame goes to the clip: a 0.010 s wait in a 0.016 s
            // frame leaves 0.006 s, or 0.012 clip seconds at pitch 2.
            real -= wait;
        }
        if (delay_ <= 0) AdvanceClip(real * rate);
    }
    if (!oneShots_.empty()) {
        // One-shots use the full frame, since the start delay belongs to the main clip alone.
        double step = realSeconds * rate;
        for (auto& s : oneShots_) s.remaining -= step;
        oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(),
                                       [](const OneShot& s) { return s.remaining <= 1e-7 || !s.clip; }),
                        oneShots_.end());
    }
}

}  // namespace pw
