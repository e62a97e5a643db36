// What the controls read from the platform's devices this frame, in one place: acceleration,
// named axes, keys, joystick names, the pad, touches and the screen size. Without the input or
// render system each read gives its neutral value.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/math.h"
#include "engine/input/touch.h"
#include "game/controls/pad_reading.h"

namespace pw {

class App;

namespace DeviceInput {
Vector3 Acceleration(App& app);
float Axis(App& app, std::string_view name);
bool KeyDown(App& app, std::string_view key);
bool Key(App& app, std::string_view key);
std::vector<std::string> JoystickNames(App& app);
PadReading Pad(App& app);
void Touches(App& app, std::vector<Touch>& out);
Vector2 ScreenSize(App& app);
}  // namespace DeviceInput

}  // namespace pw
