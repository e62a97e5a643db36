// Animation: the named clips of an object and their playing states (see anim.h for the rules).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class Animation final : public Behaviour {
public:
    std::vector<AnimationClip> clips;
    std::string clip;                    // the default clip's name ("" : the first clip)
    bool playAutomatically = true;       // plays the default clip when the component is enabled
    WrapMode wrapMode = WrapMode::Default;  // for clips whose own mode is Default (Default: Once)

    static void Reflect(TypeBuilder<Animation>& t);

    void OnEnable() override;
    void Start() override;   // plays automatically here when the clips were set after OnEnable
    void Update() override;

    // Plays the default clip; false (with a warning) when there is none.
    bool Play();
    bool Play(std::string_view name);
    bool CrossFade(std::string_view name, float fadeLength = 0.3f);
    void Stop();
    void Stop(std::string_view name);
    void Rewind();
    void Rewind(std::string_view name);
    bool IsPlaying(std::string_view name);
    bool IsPlaying();
    // Adds (or replaces) a clip under its name.
    void AddClip(const AnimationClip& c);
    int GetClipCount() const { return int(clips.size()); }

    // The state of a clip; null for an unknown name.
    AnimationState* GetState(std::string_view name);
    // The same; an unknown name gives an error line and a scratch state that nothing plays.
    AnimationState& operator[](std::string_view name);
    const std::vector<AnimationState>& States() { Sync(); return states_; }

    // Advances every playing state by `seconds` of scaled time (Update calls it).
    void Step(float seconds);

private:
    struct Fade {
        float target = 0;
        float rate = 0;   // weight per second
        bool active = false;
    };
    void Sync();
    int IndexOf(std::string_view name);
    void StartState(int i);
    void StopState(int i);
    WrapMode Resolve(WrapMode m) const;
    const AnimationClip* ClipFor(std::string_view name) const;

    std::vector<AnimationState> states_;
    std::vector<Fade> fades_;
    bool autoPlayed_ = false;
    AnimationState missing_;
};

}  // namespace pw
