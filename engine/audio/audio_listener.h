// AudioListener: where the game hears from. The active listener is the first enabled listener on
// an active object (in the order they were first enabled). The listener-wide state (volume, pause)
// lives in the AudioSystem; the static functions here act on the current App's.
#pragma once

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class AudioListener final : public Behaviour {
public:
    static void Reflect(TypeBuilder<AudioListener>&) {}

    void OnEnable() override;

    // The current App's master volume (0..1) and pause; defaults (1, false) without an audio system.
    static float Volume();
    static void SetVolume(float volume);
    static bool Paused();
    static void SetPaused(bool paused);

private:
    bool registered_ = false;
};

}  // namespace pw
