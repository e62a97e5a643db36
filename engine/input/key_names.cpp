/*
 * Maps key names to consecutive integer indices and back. The index range is cut into blocks:
 * multi-character names, single characters, mouse buttons, buttons of any joystick, then the
 * buttons of each joystick. KeyIndex lower-cases a name, searches the two tables or parses the
 * numbers in it, and leaves the button range checks to the helpers; KeyName compares an index with
 * the same block bounds.
 */
#include "engine/input/key_names.h"

#include <array>
#include <cctype>
#include <charconv>

namespace pw {

namespace {

constexpr std::array<std::string_view, 67> kNamedKeys = {
    "space", "return", "enter", "escape", "tab", "backspace", "delete", "insert", "home", "end",
    "page up", "page down", "up", "down", "left", "right", "left shift", "right shift", "left ctrl",
    "right ctrl", "left alt", "right alt", "left cmd", "right cmd", "left windows", "right windows",
    "alt gr", "caps lock", "numlock", "scroll lock", "pause", "print screen", "menu", "help",
    "sysreq", "break", "clear",
    "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12", "f13", "f14", "f15",
    "[0]", "[1]", "[2]", "[3]", "[4]", "[5]", "[6]", "[7]", "[8]", "[9]", "[.]", "[/]", "[*]", "[-]", "[+]",
};
constexpr std::string_view kCharKeys = "abcdefghijklmnopqrstuvwxyz0123456789`-=[]\\;',./";

// With 67 names and 47 characters, the later blocks start at 67, 114, 121 and 141, and the range
// ends at 301. Each base builds on the one before, so an added key shifts all blocks after it.
constexpr int kCharBase = int(kNamedKeys.size());
constexpr int kMouseBase = kCharBase + int(kCharKeys.size());
constexpr int kJoyAnyBase = kMouseBase + kMouseButtonKeys;
constexpr int kJoyBase = kJoyAnyBase + kJoystickButtons;
constexpr int kCount = kJoyBase + kJoysticks * kJoystickButtons;

// Reads a whole non-negative decimal number.
bool ParseSmall(std::string_view s, int& out) {
    // At most three characters, so the value cannot overflow an int.
    if (s.empty() || s.size() > 3) return false;
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    // Refuses trailing characters, such as the x in "3x", where from_chars would just stop.
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

}  // namespace

static_assert(kCount == kKeyCount, "kKeyCount must match the key table");

int KeyIndex(std::string_view name) {
    char buf[32];
    if (name.empty() || name.size() > sizeof buf) return -1;
    // The cast is needed because tolower is undefined for negative char values.
    for (size_t i = 0; i < name.size(); ++i) buf[i] = char(std::tolower(static_cast<unsigned char>(name[i])));
    std::string_view n(buf, name.size());
    if (n.size() == 1) {
        size_t at = kCharKeys.find(n[0]);
        return at == std::string_view::npos ? -1 : kCharBase + int(at);
    }
    for (size_t i = 0; i < kNamedKeys.size(); ++i)
        if (kNamedKeys[i] == n) return int(i);
    int a = 0, b = 0;
    if (n.starts_with("mouse ") && ParseSmall(n.substr(6), a)) return MouseButtonKey(a);
    // Has to come before the general "joystick " case, which expects a number next and would
    // refuse this form.
    if (n.starts_with("joystick button ") && ParseSmall(n.substr(16), a)) return JoystickButtonKey(0, a);
    if (n.starts_with("joystick ")) {
        std::string_view rest = n.substr(9);
        size_t sp = rest.find(' ');
        if (sp == std::string_view::npos) return -1;
        std::string_view tail = rest.substr(sp + 1);
        // Joystick 0 means any joystick to JoystickButtonKey, so a written "joystick 0" is refused
        // here.
        if (!ParseSmall(rest.substr(0, sp), a) || a < 1 || !tail.starts_with("button ")) return -1;
        if (!ParseSmall(tail.substr(7), b)) return -1;
        return JoystickButtonKey(a, b);
    }
    return -1;
}

std::string KeyName(int index) {
    if (index < 0 || index >= kCount) return "";
    if (index < kCharBase) return std::string(kNamedKeys[size_t(index)]);
    if (index < kMouseBase) return std::string(1, kCharKeys[size_t(index - kCharBase)]);
    if (index < kJoyAnyBase) return "mouse " + std::to_string(index - kMouseBase);
    if (index < kJoyBase) return "joystick button " + std::to_string(index - kJoyAnyBase);
    // Undoes the sum in JoystickButtonKey: index 164 gives k = 23, so joystick 23 / 20 + 1 = 2,
    // button 3.
    int k = index - kJoyBase;
    return "joystick " + std::to_string(k / kJoystickButtons + 1) + " button " + std::to_string(k % kJoystickButtons);
}

int MouseButtonKey(int button) { return button >= 0 && button < kMouseButtonKeys ? kMouseBase + button : -1; }

int JoystickButtonKey(int joystick, int button) {
    if (button < 0 || button >= kJoystickButtons || joystick < 0 || joystick > kJoysticks) return -1;
    return joystick == 0 ? kJoyAnyBase + button : kJoyBase + (joystick - 1) * kJoystickButtons + button;
}

}  // namespace pw
