// GamepadState: a snapshot of the first gamepad: sticks in [-1, 1] (y up), triggers in [0, 1], and
// buttons by name: "A", "B", "X", "Y", "LB", "RB", "Back", "Start", "Guide", "LeftStick",
// "RightStick", "DpadUp", "DpadDown", "DpadLeft", "DpadRight" (matched without regard to case).
// Pressed and Released hold for the frame the change happened in.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/math/math.h"

namespace pw {

enum class GamepadSide { Left, Right };

struct GamepadState {
    bool connected = false;      // a joystick is connected
    Vector2 leftStick;
    Vector2 rightStick;
    float leftTrigger = 0;
    float rightTrigger = 0;
    uint32_t held = 0;           // bit per ButtonIndex
    uint32_t pressed = 0;
    uint32_t released = 0;

    // An unknown button name gives an error line and false.
    bool Held(std::string_view button) const;
    bool Pressed(std::string_view button) const;
    bool Released(std::string_view button) const;

    static constexpr int kButtonCount = 15;
    // -1 for an unknown name.
    static int ButtonIndex(std::string_view name);
    static std::string_view ButtonName(int index);
    // The "joystick button N" a pad button also presses (A 0, B 1, X 2, Y 3, LB 4, RB 5, Back 6,
    // Start 7, LeftStick 8, RightStick 9); -1 for the others.
    static int JoystickButtonOf(int index);
};

}  // namespace pw
