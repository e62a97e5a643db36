// AnimationClip: a named clip record (name, length, wrap mode, frame rate), written inline in an
// Animation's "clips" list. AnimationState: the run-time state of one clip on one Animation.
#pragma once

#include <string>

#include "engine/reflect/type_registry.h"

namespace pw {

// Values as content writes them (integers): 0 Default, 1 Once, 2 Loop, 4 PingPong, 8 ClampForever.
enum class WrapMode { Default = 0, Once = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

struct AnimationClip {
    std::string name;
    float length = 1.0f;                  // seconds
    WrapMode wrapMode = WrapMode::Default; // Default: the Animation's wrap mode
    float frameRate = 60.0f;

    static void Reflect(TypeBuilder<AnimationClip>& t) {
        PW_FIELD(t, name);
        PW_FIELD(t, length);
        PW_FIELD(t, wrapMode);
        PW_FIELD(t, frameRate);
    }
};

// `time` is the clip time played so far (scaled seconds, times speed): it keeps growing for Loop,
// PingPong and ClampForever; WrappedTime() is the point of the clip that shows. Stopping a state
// rewinds it to 0. Fields may be set at any time.
struct AnimationState {
    std::string name;
    float length = 1.0f;
    float time = 0.0f;
    float speed = 1.0f;
    float weight = 0.0f;
    bool enabled = false;                  // playing
    WrapMode wrapMode = WrapMode::Default; // as resolved from the clip and the Animation (never Default after Play)

    float NormalizedTime() const { return length > 0 ? time / length : 0.0f; }
    void SetNormalizedTime(float t) { time = t * length; }
    // The clip point in [0, length] after the wrap mode: Loop wraps, PingPong bounces, Once and
    // ClampForever clamp.
    float WrappedTime() const;
};

}  // namespace pw
