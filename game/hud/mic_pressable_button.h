// MicPressableButton: the on-screen toggle of the match's voice microphone. A "FingerEnd" shows
// the pressed face for 0.15 s of real time (so it works while paused), then flips the microphone:
// the icon shows the new state and the match's game screen (guiController) is told "HandleMic"
// with it, by name. A press while one is being carried out is ignored.
#pragma once

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class Mesh;
class MeshFilter;

class MicPressableButton final : public Behaviour {
public:
    Ref<GameObject> guiController;      // the match's game screen; optional
    Ref<Mesh> regular, pressed;         // normal and pressed face
    Ref<Mesh> on_icon, off_icon;        // microphone icon
    Ref<MeshFilter> mesh_;              // the face
    Ref<MeshFilter> icon_mesh;          // the icon
    bool status = false;                // microphone on

    static void Reflect(TypeBuilder<MicPressableButton>& t);

    void OnEnable() override { check_ = false; }  // a press cut short by hiding does not lock it
    void FingerEnd();
    void UpdateButton();
    // A press is being carried out (the pressed face shows).
    bool Pressing() const { return check_; }

private:
    Routine PressCR();

    bool check_ = false;
    double press_time_ = 0;  // real time
};

}  // namespace pw
