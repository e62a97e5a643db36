/*
 * Keeps a playing state and a fade for each clip name and moves time and weight forward on each
 * Update. `states_` and `fades_` are parallel arrays: index i in one belongs to index i in the
 * other, so they grow and shrink together. Calls by name go through IndexOf(), which first lets
 * Sync() match the states to the public `clips` list; an index or state pointer therefore holds
 * only until that list changes. Playing and fading switch states through StartState() and
 * StopState(), and Step() ends finished clips and completed fade-outs.
 */
#include "engine/anim/animation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/app.h"

namespace pw {

// `time` itself is not wrapped; this maps it into the clip. With length 2 and time 2.5, Loop gives
// 0.5, PingPong 1.5 and the other modes 2. The negated test also sends a NaN length to 0.
float AnimationState::WrappedTime() const {
    if (!(length > 0)) return 0.0f;
    switch (wrapMode) {
        case WrapMode::Loop: return Mathf::Repeat(time, length);
        case WrapMode::PingPong: return Mathf::PingPong(time, length);
        default: return std::clamp(time, 0.0f, length);
    }
}

void Animation::Reflect(TypeBuilder<Animation>& t) {
    PW_FIELD(t, clips);
    PW_FIELD(t, clip);
    PW_FIELD(t, playAutomatically);
    PW_FIELD(t, wrapMode);
}

// The clip's own mode wins, then the component's, then Once, so the result is never Default.
WrapMode Animation::Resolve(WrapMode m) const {
    if (m != WrapMode::Default) return m;
    return wrapMode != WrapMode::Default ? wrapMode : WrapMode::Once;
}

const AnimationClip* Animation::ClipFor(std::string_view name) const {
    for (auto& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

void Animation::Sync() {
    // Drop the states of clips that left the list, add states for new ones; keep the others.
    for (size_t i = states_.size(); i-- > 0;)
        if (!ClipFor(states_[i].name)) {
            states_.erase(states_.begin() + long(i));
            fades_.erase(fades_.begin() + long(i));
        }
    // Each state left has a clip, so equal counts mean nothing is missing. Clips sharing a name
    // share one state; the counts then stay unequal and the loop below runs without adding.
    if (states_.size() == clips.size()) return;
    for (auto& c : clips) {
        bool have = std::any_of(states_.begin(), states_.end(), [&](auto& s) { return s.name == c.name; });
        if (have) continue;
        AnimationState s;
        s.name = c.name;
        s.length = c.length;
        // Resolved when the state is made: a later change of the component's wrapMode does not
        // reach existing states.
        s.wrapMode = Resolve(c.wrapMode);
        states_.push_back(std::move(s));
        fades_.push_back({});
    }
}

int Animation::IndexOf(std::string_view name) {
    Sync();
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return int(i);
    return -1;
}

// Leaves the weight to the caller and keeps the time, which lets a playing clip go on. The length
// is read again from the clip in case it was edited.
void Animation::StartState(int i) {
    AnimationState& s = states_[size_t(i)];
    if (const AnimationClip* c = ClipFor(s.name)) s.length = c->length;
    if (s.wrapMode == WrapMode::Default) s.wrapMode = WrapMode::Once;
    if (!s.enabled && s.speed < 0 && s.time <= 0) s.time = s.length;  // a reversed clip starts at its end
    s.enabled = true;
}

// Resets the state but does not erase it, so indices stay valid and Step() can call this inside
// its loop.
void Animation::StopState(int i) {
    AnimationState& s = states_[size_t(i)];
    s.enabled = false;
    s.time = 0;
    s.weight = 0;
    fades_[size_t(i)] = {};
}

void Animation::OnEnable() {
    if (!playAutomatically) return;
    Sync();
    if (!clip.empty() || !clips.empty()) autoPlayed_ = Play();
}

// Second chance for clips assigned after OnEnable. It does nothing if the automatic play succeeded
// or something is already playing.
void Animation::Start() {
    if (!playAutomatically || autoPlayed_ || IsPlaying()) return;
    if (!clip.empty() || !clips.empty()) autoPlayed_ = Play();
}

bool Animation::Play() {
    Sync();
    if (!clip.empty()) return Play(std::string_view(clip));
    if (clips.empty()) {
        Log::Warning("Animation.Play: no clips on '" + GetGameObject().name + "'");
        return false;
    }
    return Play(std::string_view(clips.front().name));
}

bool Animation::Play(std::string_view name) {
    int i = IndexOf(name);
    if (i < 0) {
        Log::Warning("Animation.Play: no clip named '" + std::string(name) + "' on '" + GetGameObject().name + "'");
        return false;
    }
    // Reached only for a known name, so a failed Play leaves the current clips running.
    for (int k = 0; k < int(states_.size()); ++k)
        if (k != i) StopState(k);
    StartState(i);
    states_[size_t(i)].weight = 1.0f;
    fades_[size_t(i)] = {};
    return true;
}

bool Animation::CrossFade(std::string_view name, float fadeLength) {
    int i = IndexOf(name);
    if (i < 0) {
        Log::Warning("Animation.CrossFade: no clip named '" + std::string(name) + "' on '" + GetGameObject().name + "'");
        return false;
    }
    // A zero, negative or NaN length would give no usable rate, so the switch is immediate.
    if (!(fadeLength > 0)) return Play(name);
    float rate = 1.0f / fadeLength;
    StartState(i);
    // The weight moves from its present value: a fade of 0.5 s has rate 2, so a 0.1 s step changes
    // it by 0.2. Only states that are enabled get a fade-out.
    fades_[size_t(i)] = {1.0f, rate, true};
    for (int k = 0; k < int(states_.size()); ++k)
        if (k != i && states_[size_t(k)].enabled) fades_[size_t(k)] = {0.0f, rate, true};
    return true;
}

void Animation::Stop() {
    Sync();
    for (int k = 0; k < int(states_.size()); ++k) StopState(k);
}

void Animation::Stop(std::string_view name) {
    int i = IndexOf(name);
    if (i >= 0) StopState(i);
}

void Animation::Rewind() {
    Sync();
    for (auto& s : states_) s.time = 0;
}

void Animation::Rewind(std::string_view name) {
    int i = IndexOf(name);
    if (i >= 0) states_[size_t(i)].time = 0;
}

bool Animation::IsPlaying(std::string_view name) {
    int i = IndexOf(name);
    return i >= 0 && states_[size_t(i)].enabled;
}

bool Animation::IsPlaying() {
    Sync();
    return std::any_of(states_.begin(), states_.end(), [](auto& s) { return s.enabled; });
}

void Animation::AddClip(const AnimationClip& c) {
    for (auto& existing : clips)
        if (existing.name == c.name) {
            // Replaced in place: the state keeps its time and weight and takes only the new length
            // and mode.
            existing = c;
            if (int i = IndexOf(c.name); i >= 0) {
                states_[size_t(i)].length = c.length;
                states_[size_t(i)].wrapMode = Resolve(c.wrapMode);
            }
            return;
        }
    clips.push_back(c);
    Sync();
}

AnimationState* Animation::GetState(std::string_view name) {
    int i = IndexOf(name);
    return i < 0 ? nullptr : &states_[size_t(i)];
}

AnimationState& Animation::operator[](std::string_view name) {
    if (AnimationState* s = GetState(name)) return *s;
    Log::Error("Animation: no clip named '" + std::string(name) + "' on '" + GetGameObject().name + "'");
    // Reset on each miss, so values written to it after an earlier miss do not carry over.
    missing_ = AnimationState{};
    return missing_;
}

void Animation::Update() { Step(GetApp().GetTime().deltaTime); }

void Animation::Step(float seconds) {
    Sync();
    if (!(seconds > 0)) return;
    for (size_t i = 0; i < states_.size(); ++i) {
        AnimationState& s = states_[i];
        Fade& f = fades_[i];
        if (!s.enabled) continue;
        if (f.active) {
            s.weight = Mathf::MoveTowards(s.weight, f.target, f.rate * seconds);
            // Exact comparison relies on MoveTowards returning the target itself once it is within
            // reach.
            if (s.weight == f.target) {
                f.active = false;
                if (f.target <= 0) {
                    StopState(int(i));
                    // The state was just rewound; going on would move its time off 0.
                    continue;
                }
            }
        }
        // With length 2, time 1.9, speed 1 and a 0.2 s step, time becomes 2.1: Once stops and
        // rewinds, while Loop keeps 2.1 and reads as 0.1.
        s.time += seconds * s.speed;
        // Loop, PingPong and ClampForever play on; WrappedTime() says where.
        if (s.wrapMode == WrapMode::Once || s.wrapMode == WrapMode::Default)
            if ((s.speed >= 0 && s.time >= s.length) || (s.speed < 0 && s.time <= 0)) StopState(int(i));
    }
}

}  // namespace pw
