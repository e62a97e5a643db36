// VtolSoundController: the servo sound of the VTOL tilt buttons, on an object with a sound source:
// a start clip, then the run clip looped while the finger stays down, and the stop clip when it
// lifts. A release during the start clip plays the stop clip at once and again when the start
// clip's time is over.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class AudioClip;
class AudioSource;

class VtolSoundController : public Behaviour {
public:
    Ref<AudioClip> step1;   // servo start
    Ref<AudioClip> step2;   // servo run, looped
    Ref<AudioClip> step3;   // servo stop
    bool started = false;   // the servo sound is running

    static void Reflect(TypeBuilder<VtolSoundController>& t);
    void ServoOn();
    void ServoOff();
    Routine ServoOnCR();

private:
    AudioSource* Source();
};

}  // namespace pw
