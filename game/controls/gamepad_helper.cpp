/*
 * Matches lower-cased joystick names against known fragments and builds the profile for the first
 * match, bound to the given App. The list order decides: for "Wheel" then "F710" it logs "wheel"
 * and returns a LogitechController.
 */
#include "game/controls/gamepad_helper.h"

#include <algorithm>
#include <cctype>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "game/controls/device_input.h"
#include "game/controls/logitech_controller.h"
#include "game/controls/xbox_controller.h"

namespace pw {
namespace GamepadHelper {

std::unique_ptr<GenericController> GetGamepad(App* app, const std::vector<std::string>& joystickNames) {
    for (const std::string& raw : joystickNames) {
        std::string name = raw;
        // The unsigned char parameter matters: std::tolower is undefined for negative values,
        // which a plain char above 127 may give.
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        if (name.find("xbox") != std::string::npos) return std::make_unique<XboxController>(app);
        if (name.find("f310") != std::string::npos || name.find("f710") != std::string::npos)
            return std::make_unique<LogitechController>(app);
        Log::Error(name);
    }
    return nullptr;
}

std::unique_ptr<GenericController> GetGamepad(App& app) {
    return GetGamepad(&app, DeviceInput::JoystickNames(app));
}

}  // namespace GamepadHelper
}  // namespace pw
