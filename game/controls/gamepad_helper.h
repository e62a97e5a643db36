// GamepadHelper: the probe that picks a gamepad profile from the connected joystick names.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/controls/generic_controller.h"

namespace pw {

class App;

namespace GamepadHelper {
// Picks the profile for the first recognised name ("xbox"; "f310" or "f710"), case-insensitive;
// every unrecognised name is logged as an error line. None for an empty list or no match.
std::unique_ptr<GenericController> GetGamepad(App* app, const std::vector<std::string>& joystickNames);
// The same, from the joystick names the input system reports.
std::unique_ptr<GenericController> GetGamepad(App& app);
}  // namespace GamepadHelper

}  // namespace pw
