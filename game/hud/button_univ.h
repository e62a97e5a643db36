// Button_univ: the generic 3D interface button. A press (the touch dispatcher's "FingerEnd", the
// pointer released over its collider, or the VR pointer's click) shows the pressed face and plays
// the click for 0.15 s of real time (so it works while paused), then slides a window, runs a GUI
// action, or sends a by-name message to a named object. Presses during a press are ignored.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"
#include "game/common/i_vr_button.h"
#include "game/flight/script_button.h"

namespace pw {

class Mesh;
class MeshFilter;

class Button_univ final : public Behaviour, public IVRButton, public IScriptButton {
public:
    int this_id = 0;
    bool send_id = false;
    bool isAction = false;   // an action or a message; otherwise a window slide
    bool isBoth = false;     // both the window and the GUI action
    bool isManaged = false;  // with isAction: the message functionToCall to script_obj
    std::string script_obj_name;
    std::string functionToCall;
    Ref<GameObject> script_obj;
    int window_id = 0;
    int action_id = 0;
    int sound_id = 0;
    bool close_window = false;
    int close_window_id = 0;
    Ref<MeshFilter> mesh_;
    Ref<Mesh> regular, pressed;

    static void Reflect(TypeBuilder<Button_univ>& t);

    void OnEnable() override;
    void FingerEnd();
    void OnPointerUp() override;
    void OnVrInput() override { Press(); }
    void Setup(GameObject* so, const std::string& ftc) {
        functionToCall = ftc;
        script_obj = so;
    }
    void BindScript(GameObject* target, const std::string& functionName) override { Setup(target, functionName); }
    // Starts the press routine unless a press is being carried out.
    void Press();
    int PressesDone() const { return pressesDone_; }

private:
    Routine PressCR();
    void ShowFace(Mesh* m);

    bool check_ = false;
    double press_time_ = 0;  // real time
    int pressesDone_ = 0;
};

}  // namespace pw
