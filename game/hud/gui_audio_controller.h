// Gui_Audio_Controller: the interface's click sounds on two audio sources (those of the objects
// named "AudioSource_1" and "AudioSource_2"). A click plays on the first source that is free; when
// every source is busy the click is dropped, never queued.
#pragma once

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class AudioSource;

class Gui_Audio_Controller final : public Behaviour {
public:
    std::vector<Ref<AudioSource>> audio_sources;
    std::vector<Ref<AudioClip>> audio_effects;  // by sound id

    static void Reflect(TypeBuilder<Gui_Audio_Controller>& t);
    static Gui_Audio_Controller* Instance();

    void Awake() override;
    // An id without a clip plays nothing.
    void PlaySound(int id);
};

}  // namespace pw
