/*
 * Loads the stored control and sound settings, shows them in the window and passes changes on to
 * the input, tilt and audio objects. Setup finds those objects and applies everything once;
 * started then lets OnEnable and Update work. Buttons arrive through ButtonPress and take effect
 * at once, while slider levels are polled in Update. Layout changes go through SetupControlMode
 * and tilt changes through ShowAccel, and both store the choice and have the input controller set
 * itself up again.
 */
#include "game/hud/settings_controller.h"

#include "engine/audio/audio_system.h"
#include "engine/core/app.h"
#include "engine/render/text_mesh.h"
#include "game/controls/accelerometer_controller.h"
#include "game/controls/input_controller.h"
#include "game/hud/generic_slider.h"
#include "game/shell/music_controller.h"

namespace pw {

void SettingsController::ControlNames::Reflect(TypeBuilder<ControlNames>& t) { PW_FIELD(t, names); }

void SettingsController::Reflect(TypeBuilder<SettingsController>& t) {
    PW_FIELD(t, control_mode_disp);
    PW_FIELD(t, left_stick_x);
    PW_FIELD(t, left_stick_y);
    PW_FIELD(t, right_stick_x);
    PW_FIELD(t, right_stick_y);
    PW_FIELD(t, controlNames_plane);
    PW_FIELD(t, controlNames_heli);
    PW_FIELD(t, controlNames_generic);
    PW_FIELD(t, accel_disp);
    PW_FIELD(t, accel_sens_slider);
    PW_FIELD(t, music_volume_slider);
    PW_FIELD(t, volume_slider);
    PW_MESSAGE(t, ChangeControlMode);
    PW_MESSAGE(t, AccelButton);
    PW_MESSAGE(t, Calibrate);
    PW_MESSAGE(t, ButtonPress);
    PW_MESSAGE(t, Back);
}

namespace {
void SetText(TextMesh* t, const std::string& s) {
    if (t) t->text = s;
}
}  // namespace

void SettingsController::Setup() {
    App& app = GetApp();
    // The object named "SceneController" is tried first; the shared instance is only the fallback.
    if (GameObject* hub = app.Find("SceneController")) inputController = hub->GetComponent<InputController>();
    // A scene may hold its input controller on another object; it is the App's single one.
    if (!inputController) inputController = app.Instances().Get<InputController>();
    accelController = app.FindObjectOfType<AccelerometerController>();
    musicController = app.FindObjectOfType<MusicController>();
    control_mode = app.Prefs().GetInt("RemoteMode");
    // The volume sliders are set up before SetVol and SetMusicVol below read their levels.
    if (volume_slider) volume_slider->Setup();
    if (music_volume_slider) music_volume_slider->Setup();
    Log::Debug("[Settings Controller]     control_mode = " + std::to_string(control_mode));
    // 0 (never stored) is layout 2; a stored value that is no layout is one error line and 2.
    control_mode = InputController::SanitizeRemoteMode(control_mode);
    // Both branches end in ShowAccel, which writes the switch back, so a missing "Accel" key
    // becomes a stored 0.
    if (app.Prefs().GetInt("Accel") >= 1) AccelOn();
    else AccelOff();
    SetupControlMode(control_mode);
    SetAccelSens();
    SetVol();
    SetMusicVol();
    // Raised last, so neither OnEnable nor Update can apply a layout or level before the stored
    // ones are in place.
    started = true;
}

void SettingsController::OnEnable() {
    if (started) SetupControlMode(control_mode);
}

void SettingsController::Update() {
    if (!started) return;
    if (accel) SetAccelSens();
    SetVol();
    // The music player stores (and for a low level logs) each volume it is given: it hears only
    // changes of the slider, not the same level every frame.
    if (music_volume_slider && music_volume_slider->actual_level != musicLevelApplied_) SetMusicVol();
}

// Expects a layout already brought into 1 to 4: the number is stored and handed on as it is, and
// the range test below protects only the label lookup.
void SettingsController::SetupControlMode(int mode) {
    GetApp().Prefs().SetInt("RemoteMode", mode);
    if (InputController* input = inputController.Get()) {
        // Stays null for a vehicle kind below 1; the labels then keep their text, but the layout
        // is still applied.
        const std::vector<ControlNames>* set = nullptr;
        if (input->v_type == 2) set = &controlNames_heli;
        else if (input->v_type == 1) set = &controlNames_plane;
        else if (input->v_type >= 3) set = &controlNames_generic;
        if (set && mode >= 1 && mode <= int(set->size())) {
            // Layouts count from 1 and the table from 0, so layout 3 uses entry 2.
            const auto& names = (*set)[size_t(mode - 1)].names;
            // A short name list gives an empty string, which clears the label instead of leaving
            // the previous layout's text there.
            auto name = [&](size_t i) { return i < names.size() ? names[i] : std::string(); };
            SetText(left_stick_x.Get(), name(0));
            SetText(left_stick_y.Get(), name(1));
            SetText(right_stick_x.Get(), name(2));
            SetText(right_stick_y.Get(), name(3));
        }
        // The new layout must be in place before SetupControl runs.
        input->remote_mode = mode;
        input->SetupControl();
    }
    SetText(control_mode_disp.Get(), std::to_string(mode));
}

void SettingsController::ChangeControlMode() {
    // Steps 1, 2, 3, 4 and back to 1.
    control_mode = control_mode >= 4 ? 1 : control_mode + 1;
    SetupControlMode(control_mode);
}

void SettingsController::ShowAccel(bool on) {
    Log::Debug(on ? "[SETTINGS CONTROLLER] AccelOn() " : "[SETTINGS CONTROLLER] AccelOff() ");
    // Update reads this flag to decide whether the sensitivity slider reaches the tilt controller.
    accel = on;
    // Tilt and the touch sticks are the two touch sources; a keyboard or gamepad source that the
    // platform chose stays, or the stored tilt switch would take the desktop's keys away.
    if (inputController && inputController->control_mode <= 1) inputController->control_mode = on ? 1 : 0;
    if (accelController) accelController->useAccelerometer = on;
    SetText(accel_disp.Get(), on ? "ON" : "OFF");
    GetApp().Prefs().SetInt("Accel", on ? 1 : 0);
    // Comes after the source has been chosen above, so the input controller sets itself up for the
    // new one.
    if (inputController) inputController->SetupControl();
}

void SettingsController::AccelOn() { ShowAccel(true); }
void SettingsController::AccelOff() { ShowAccel(false); }

void SettingsController::AccelButton() {
    // Toggles from the state in use, not from the stored key; ShowAccel keeps the two equal.
    if (accel) AccelOff();
    else AccelOn();
}

void SettingsController::Calibrate() {
    if (accelController) accelController->Calibrate();
}

void SettingsController::ButtonPress(int button_id) {
    switch (button_id) {
        case 1: ChangeControlMode(); break;
        case 2: AccelButton(); break;
        case 3: Calibrate(); break;
        default: break;
    }
}

// While tilt is off Update does not call this, so a moved slider takes effect on the first frame
// after tilt is switched on.
void SettingsController::SetAccelSens() {
    if (accelController && accel_sens_slider) accelController->accelerometerSpeed = accel_sens_slider->actual_level;
}

void SettingsController::SetVol() {
    if (!volume_slider) return;
    if (auto* audio = GetApp().GetSystem<AudioSystem>()) audio->SetMasterVolume(volume_slider->actual_level);
}

void SettingsController::SetMusicVol() {
    if (!musicController || !music_volume_slider) return;
    // Remembers exactly the level handed over, so the comparison in Update is reliable: a move
    // from 0.4 to 0.6 gives one call, and the following frames find the levels equal.
    musicLevelApplied_ = music_volume_slider->actual_level;
    musicController->SetVolume(musicLevelApplied_);
}

}  // namespace pw
