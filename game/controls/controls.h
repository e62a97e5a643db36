// The controls of the player's aircraft: the input controller and its four control values,
// the touch sticks and steppers, device tilt and the gamepad profiles; the touch dispatcher that
// hands touches to the 3D controls, the fire, auto-fire and magnet buttons with their placers, and
// the VTOL's engine-angle control with its buttons and servo sound.
//
// Guarantees: every control value is written only by InputController; a control_mode of 3 or 4
// (a finished run) is never left because of the gamepad; stored layouts outside 1..4 and per-device
// tables shorter than the device class fall back (default layout, last entry) with one error line;
// a stick's touch box is measured on its drawn base plate through the interface camera and centred
// on the stick as drawn, at any screen shape (a stick without that camera or plate says so once and
// takes no touches). The controller starts in the control mode that its platform_controls name for
// the device's platform (the desktop build: the keyboard axes); an unknown platform name is one
// error line and keeps the scene's mode.
// Every control a finger began on gets "FingerEnd" when it lifts or is cancelled.
// Does not: store the settings panel's choices (the settings panel does).
//
// Owns: the four control values and what writes them.
// May call: the engine; flight (the plane and the scene hub interface the stick layout reads).
// Registers: the types below and ControlsSystem, through RegisterControls (module "controls").
#pragma once

#include "engine/core/app.h"
#include "game/controls/accelerometer_controller.h"
#include "game/controls/accelerometer_disp.h"
#include "game/controls/analog_stick.h"
#include "game/controls/finger_manager.h"
#include "game/controls/fire_button.h"
#include "game/controls/game_button_positioner.h"
#include "game/controls/gamepad_helper.h"
#include "game/controls/input_controller.h"
#include "game/controls/logitech_controller.h"
#include "game/controls/plus_minus_button.h"
#include "game/controls/plus_minus_controller.h"
#include "game/controls/vtol_input_button.h"
#include "game/controls/vtol_input_controller.h"
#include "game/controls/vtol_sound_controller.h"
#include "game/controls/xbox_controller.h"

namespace pw {

// Per-App state of the controls: whether a pad profile was found.
class ControlsSystem final : public AppSystem {
public:
    bool usingGamepad = false;                    // GamepadHelper.usingGamepad
};

void RegisterControls(App& app);

}  // namespace pw
