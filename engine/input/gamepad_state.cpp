/*
 * Translates pad button names to bit numbers and tests those bits in a snapshot's held, pressed
 * and released masks. A button's place in the name table is both its bit and its slot in the
 * joystick button map, so the two tables must keep the same order.
 */
#include "engine/input/gamepad_state.h"

#include <array>
#include <cctype>
#include <string>

#include "engine/core/log.h"

namespace pw {

namespace {

constexpr std::array<std::string_view, GamepadState::kButtonCount> kButtons = {
    "A", "B", "X", "Y", "LB", "RB", "Back", "Start", "Guide", "LeftStick", "RightStick",
    "DpadUp", "DpadDown", "DpadLeft", "DpadRight",
};

bool SameNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The cast matters: tolower is undefined for negative char values.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

// For example "lb" finds index 4, so a mask of 0x10 gives true.
bool Bit(uint32_t mask, std::string_view name) {
    int i = GamepadState::ButtonIndex(name);
    if (i < 0) {
        Log::Error("GamepadState: unknown button name '" + std::string(name) + "'");
        return false;
    }
    return (mask >> i) & 1u;
}

}  // namespace

int GamepadState::ButtonIndex(std::string_view name) {
    for (size_t i = 0; i < kButtons.size(); ++i)
        if (SameNoCase(kButtons[i], name)) return int(i);
    return -1;
}

std::string_view GamepadState::ButtonName(int index) {
    return index >= 0 && index < kButtonCount ? kButtons[size_t(index)] : std::string_view();
}

int GamepadState::JoystickButtonOf(int index) {
    // Guide (index 8) has no joystick button, so the numbers shift after it: LeftStick, index 9,
    // gives 8.
    constexpr std::array<int, kButtonCount> map = {0, 1, 2, 3, 4, 5, 6, 7, -1, 8, 9, -1, -1, -1, -1};
    return index >= 0 && index < kButtonCount ? map[size_t(index)] : -1;
}

bool GamepadState::Held(std::string_view button) const { return Bit(held, button); }
bool GamepadState::Pressed(std::string_view button) const { return Bit(pressed, button); }
bool GamepadState::Released(std::string_view button) const { return Bit(released, button); }

}  // namespace pw
