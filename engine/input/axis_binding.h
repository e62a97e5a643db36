// AxisBinding: one entry of the input bindings table (content file tables/input.json): a named
// axis or button driven by keys, the mouse or a joystick axis. Several entries may share a name;
// the axis then reads the one farthest from 0, and the button is held when any of them is.
//
//   [{"name": "Horizontal", "positive": "right", "negative": "left", "altPositive": "d",
//     "altNegative": "a", "gravity": 3, "sensitivity": 3, "dead": 0.001, "snap": true,
//     "invert": false, "type": "key"},
//    {"name": "Horizontal", "type": "joystick", "axis": 0, "joyNum": 0, "dead": 0.19}]
//
// Types: "key" (keys and mouse buttons, smoothed), "mouse" (axis 0 x, 1 y: the mouse's motion in
// pixels this frame times sensitivity), "joystick" (axis 0 left x, 1 left y, 2 right x, 3 right y,
// 4 left trigger, 5 right trigger of the first pad; joyNum 0 or 1). The table may also be an
// object {"axes": [...]}.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pw {

enum class AxisType { Key, Mouse, Joystick };

struct AxisBinding {
    std::string name;
    std::string positive, negative, altPositive, altNegative;  // key names, "" for none
    float gravity = 3.0f;       // units per second back toward 0 when no key is held
    float sensitivity = 3.0f;   // units per second toward the target (key); a scale (mouse)
    float dead = 0.001f;        // joystick values this close to 0 read as 0
    bool snap = false;          // jump to 0 first when the opposite key is pressed
    bool invert = false;
    AxisType type = AxisType::Key;
    int axis = 0;
    int joyNum = 0;             // 0: any joystick
};

// Parses a bindings table. Each bad entry or field is one message in `errors` naming the entry
// (the entry is skipped when it has no name; a bad field keeps its default). False, with one
// message, when the text is not a table at all.
bool ParseAxisBindings(std::string_view json, std::vector<AxisBinding>& out, std::vector<std::string>& errors);

}  // namespace pw
