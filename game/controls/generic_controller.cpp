/*
 * Shapes raw stick values and fetches the pad through DeviceInput, once per query.
 */
#include "game/controls/generic_controller.h"

#include <cmath>

#include "engine/core/app.h"
#include "game/controls/device_input.h"

namespace pw {

float GenericController::ApplyDeadZone(float value) {
    float s = value > 0 ? 1.0f : -1.0f;
    return s * Mathf::Clamp((std::fabs(value) - deadZone) / (1.0f - deadZone), 0.0f, 1.0f);
}

PadReading GenericController::Read() const {
    if (!app_) return {};
    return DeviceInput::Pad(*app_);
}

}  // namespace pw
