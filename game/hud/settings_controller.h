// SettingsController: the settings window of a game scene: the transmitter layout 1 to 4 with
// the four stick-axis labels for the vehicle kind, tilt on or off, tilt calibration, tilt
// sensitivity, master volume and music volume. Each choice is stored in the preference store at
// once ("RemoteMode", "Accel", the sliders' keys) and applied to the input controller, the tilt
// controller, the audio listener or the music player.
//
// Guarantees: inert until the scene controller calls Setup after start0; from then on enabling
// it applies the layout again, and each frame while it is active the sliders' levels reach the
// tilt (while tilt is on) and the listener, and a changed music level reaches the music player.
// No stored "RemoteMode" (0) gives layout 2, and so does a stored value outside 1..4 (with an
// error line). The tilt switch chooses between the touch sources
// (sticks 0, tilt 1) only: a keyboard or gamepad source the platform chose is kept. A missing
// input controller, tilt controller, music player, text or slider is skipped; a label table
// without an entry for the layout leaves the labels as they are. Button ids other than 1, 2 and
// 3 do nothing.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class AccelerometerController;
class InputController;
class MusicController;
class TextMesh;
class generic_slider;

class SettingsController final : public Behaviour {
public:
    struct ControlNames {
        std::vector<std::string> names;  // left stick x, left stick y, right stick x, right stick y
        static void Reflect(TypeBuilder<ControlNames>& t);
    };

    // ---- scene data and references ----
    Ref<InputController> inputController;
    int control_mode = 2;
    Ref<TextMesh> control_mode_disp;
    Ref<TextMesh> left_stick_x, left_stick_y, right_stick_x, right_stick_y;
    std::vector<ControlNames> controlNames_plane, controlNames_heli, controlNames_generic;  // per layout 1..4
    Ref<TextMesh> accel_disp;
    bool accel = false;
    Ref<AccelerometerController> accelController;
    Ref<generic_slider> accel_sens_slider;
    Ref<MusicController> musicController;
    Ref<generic_slider> music_volume_slider, volume_slider;
    bool started = false;

    static void Reflect(TypeBuilder<SettingsController>& t);

    void OnEnable() override;
    void Update() override;

    void Setup();
    void SetupControlMode(int mode);
    void ChangeControlMode();
    void AccelOn();
    void AccelOff();
    void AccelButton();
    void Calibrate();
    void SetAccelSens();
    void SetVol();
    void SetMusicVol();
    void ButtonPress(int button_id);
    void Back() {}

private:
    void ShowAccel(bool on);

    float musicLevelApplied_ = -1;  // the level last given to the music player
};

}  // namespace pw
