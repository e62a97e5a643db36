// Settings_button: a press-and-release button of the settings window. A press (the touch
// dispatcher's "FingerEnd", or the pointer released over its collider) shows the pressed mesh,
// plays its interface sound and runs the settings panel's ButtonPress(button_id): 1 the next
// transmitter layout, 2 tilt on or off, 3 tilt calibration. The pressed mesh shows for 0.15 s of
// real time (so it works while paused); presses while it shows are ignored.
#pragma once

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class Mesh;
class MeshFilter;
class SettingsController;

class Settings_button final : public Behaviour {
public:
    // ---- scene data ----
    int button_id = 0;
    int sound_id = 0;
    Ref<SettingsController> settingsController;
    Ref<GameObject> clickSound;  // not used
    Ref<MeshFilter> button_mesh;
    Ref<Mesh> buttonPressed, buttonRegular;

    // ---- run-time ----
    bool check = false;      // a press is showing
    double press_time = 0;   // real seconds since start-up

    static void Reflect(TypeBuilder<Settings_button>& t);

    void OnEnable() override;
    void FingerEnd();
    void OnPointerUp() override;
    // Starts the press routine unless a press is showing.
    void Press();
    int PressesDone() const { return pressesDone_; }

private:
    Routine PressCR();
    void ShowMesh(Mesh* m);

    int pressesDone_ = 0;
};

}  // namespace pw
