// Key names: every key the engine knows has a name ("space", "a".."z", "0".."9", "up", "left
// shift", "f1", "[5]" for the keypad, "mouse 0", "joystick button 3", "joystick 2 button 3") and an
// index in [0, kKeyCount). Names are matched without regard to case.
#pragma once

#include <string>
#include <string_view>

namespace pw {

inline constexpr int kMouseButtonKeys = 7;
inline constexpr int kJoystickButtons = 20;
inline constexpr int kJoysticks = 8;
// Every key index is below this.
inline constexpr int kKeyCount = 301;

// The index of a key name; -1 for an unknown name.
int KeyIndex(std::string_view name);
// The canonical (lower-case) name of a key index; "" out of range.
std::string KeyName(int index);
// "mouse N" for buttons 0-6; -1 otherwise.
int MouseButtonKey(int button);
// "joystick button N" (joystick 0: any) or "joystick J button N"; -1 out of range.
int JoystickButtonKey(int joystick, int button);

}  // namespace pw
