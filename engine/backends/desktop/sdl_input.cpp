/*
 * Translates SDL events into calls on the App and the InputSystem. Handle() takes one event at a
 * time: keys and pad buttons go through the two name tables, mouse positions are converted to
 * drawable pixels, and device events open or close entries in pads_. That list owns the open
 * controller handles, and its front entry is the one whose buttons and axes are forwarded. Start()
 * picks up controllers that are already connected, and the destructor closes whatever is still
 * open.
 */
#include "engine/backends/desktop/sdl_input.h"

#include "engine/backends/desktop/desktop_libraries.h"

#include <algorithm>

#include "engine/core/app.h"
#include "engine/input/input_system.h"

namespace pw {

// Returns the name under which the InputSystem is told about a key, or an empty string for a key
// without one, which Handle() then ignores. The ranges are tested first and the switch takes what
// is left.
std::string KeyNameOfSdlKey(SDL_Keycode key) {
    // Printable keys carry their own character (letters lower case).
    if (key >= 'a' && key <= 'z') return std::string(1, char(key));
    // Space (32) and delete (127) carry ASCII codes too, but they have word names: space fails
    // this range, delete is not in the list below, and both reach the switch.
    if (key < 128 && key > 32) {
        static_assert(SDLK_0 == '0');
        const char c = char(key);
        if (std::string_view("0123456789`-=[]\\;',./").find(c) != std::string_view::npos) return std::string(1, c);
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) return "f" + std::to_string(key - SDLK_F1 + 1);
    // SDL's codes for F13 onwards do not follow on from F12, so they need their own base: SDLK_F15
    // gives 2 + 13, "f15".
    if (key >= SDLK_F13 && key <= SDLK_F15) return "f" + std::to_string(key - SDLK_F13 + 13);
    // Keypad digits get brackets to tell them from the main row: "[1]" against "1". SDL places
    // keypad 0 after 9, outside this run, so the switch handles it.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return "[" + std::to_string(key - SDLK_KP_1 + 1) + "]";
    switch (key) {
        case SDLK_SPACE: return "space";
        case SDLK_RETURN: return "return";
        case SDLK_KP_ENTER: return "enter";
        case SDLK_ESCAPE: return "escape";
        case SDLK_TAB: return "tab";
        case SDLK_BACKSPACE: return "backspace";
        case SDLK_DELETE: return "delete";
        case SDLK_INSERT: return "insert";
        case SDLK_HOME: return "home";
        case SDLK_END: return "end";
        case SDLK_PAGEUP: return "page up";
        case SDLK_PAGEDOWN: return "page down";
        case SDLK_UP: return "up";
        case SDLK_DOWN: return "down";
        case SDLK_LEFT: return "left";
        case SDLK_RIGHT: return "right";
        case SDLK_LSHIFT: return "left shift";
        case SDLK_RSHIFT: return "right shift";
        case SDLK_LCTRL: return "left ctrl";
        case SDLK_RCTRL: return "right ctrl";
        case SDLK_LALT: return "left alt";
        case SDLK_RALT: return "right alt";
        case SDLK_LGUI: return "left cmd";
        case SDLK_RGUI: return "right cmd";
        case SDLK_MODE: return "alt gr";
        case SDLK_CAPSLOCK: return "caps lock";
        case SDLK_NUMLOCKCLEAR: return "numlock";
        case SDLK_SCROLLLOCK: return "scroll lock";
        case SDLK_PAUSE: return "pause";
        case SDLK_PRINTSCREEN: return "print screen";
        case SDLK_MENU:
        case SDLK_APPLICATION: return "menu";
        case SDLK_HELP: return "help";
        case SDLK_SYSREQ: return "sysreq";
        case SDLK_CLEAR: return "clear";
        case SDLK_KP_0: return "[0]";
        case SDLK_KP_PERIOD: return "[.]";
        case SDLK_KP_DIVIDE: return "[/]";
        case SDLK_KP_MULTIPLY: return "[*]";
        case SDLK_KP_MINUS: return "[-]";
        case SDLK_KP_PLUS: return "[+]";
        default: return "";
    }
}

// Never returns null: an unnamed button gives "", so the caller can test the first character
// directly.
const char* PadButtonNameOfSdl(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return "A";
        case SDL_CONTROLLER_BUTTON_B: return "B";
        case SDL_CONTROLLER_BUTTON_X: return "X";
        case SDL_CONTROLLER_BUTTON_Y: return "Y";
        case SDL_CONTROLLER_BUTTON_BACK: return "Back";
        case SDL_CONTROLLER_BUTTON_GUIDE: return "Guide";
        case SDL_CONTROLLER_BUTTON_START: return "Start";
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return "LeftStick";
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return "RightStick";
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return "LB";
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return "RB";
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return "DpadUp";
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "DpadDown";
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "DpadLeft";
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "DpadRight";
        default: return "";
    }
}

SdlInput::~SdlInput() { CloseAll(); }

// Closes the handles through lib_, which must still be usable when the destructor runs. The
// InputSystem is not informed here, unlike in Close().
void SdlInput::CloseAll() {
    for (Pad& p : pads_) lib_->SDL_GameControllerClose(p.controller);
    pads_.clear();
}

void SdlInput::Start(InputSystem& input) {
    for (int i = 0; i < lib_->SDL_NumJoysticks(); ++i)
        if (lib_->SDL_IsGameController(i)) Open(i, input);
}

// Takes a device index, which is only a position in SDL's current list. The instance ID read from
// the opened controller stays with it while it is connected, so that is what pads_ stores and
// later events are matched against.
void SdlInput::Open(int deviceIndex, InputSystem& input) {
    SDL_GameController* c = lib_->SDL_GameControllerOpen(deviceIndex);
    if (!c) return;
    SDL_JoystickID id = lib_->SDL_JoystickInstanceID(lib_->SDL_GameControllerGetJoystick(c));
    for (const Pad& p : pads_)
        if (p.id == id) {
            // SDL counts opens of the same controller, so this gives back only the extra reference
            // and the stored handle stays valid.
            lib_->SDL_GameControllerClose(c);  // already open (added at start and announced again)
            return;
        }
    const char* name = lib_->SDL_GameControllerName(c);
    // SDL may have no name for a controller and return null, which a std::string must not be built
    // from.
    Pad p{c, id, name ? name : "Controller"};
    input.AddJoystick(p.name);
    pads_.push_back(std::move(p));
}

// Takes an instance ID, not a device index. An ID that is not in the list, such as that of a
// controller that failed to open, is ignored.
void SdlInput::Close(SDL_JoystickID id, InputSystem& input) {
    auto it = std::find_if(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.id == id; });
    if (it == pads_.end()) return;
    // The name and the handle are read from the entry, so erasing it comes last.
    input.RemoveJoystick(it->name);
    lib_->SDL_GameControllerClose(it->controller);
    pads_.erase(it);
}

void SdlInput::Handle(const SDL_Event& e, App& app, InputSystem& input, int windowWidth, int windowHeight,
                      int drawableWidth, int drawableHeight) {
    // Scales window coordinates to drawable pixels, which differ on high-DPI displays. With an
    // 800x600 window and a 1600x1200 drawable, the top-left position (0, 0) becomes (1, 1199). A
    // window size of zero falls back to a scale of 1 instead of dividing by it.
    auto toPixels = [&](int x, int y) {
        const float sx = windowWidth > 0 ? float(drawableWidth) / float(windowWidth) : 1.0f;
        const float sy = windowHeight > 0 ? float(drawableHeight) / float(windowHeight) : 1.0f;
        // Pixel centres, origin bottom-left.
        return Vector2{(float(x) + 0.5f) * sx, float(drawableHeight) - (float(y) + 0.5f) * sy};
    };
    // Buttons and axes are taken only from the controller that has been open longest. When it is
    // closed, the next one in the list moves to the front and takes over.
    auto firstPad = [&](SDL_JoystickID id) { return !pads_.empty() && pads_.front().id == id; };
    switch (e.type) {
        case SDL_QUIT: app.Quit(); break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) app.Quit();
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // The system repeats key-down events while a key is held; only the real press and
            // release are passed on.
            if (e.key.repeat) break;
            std::string name = KeyNameOfSdlKey(e.key.keysym.sym);
            if (!name.empty()) input.SetKey(name, e.type == SDL_KEYDOWN);
            break;
        }
        case SDL_MOUSEMOTION:
            // SDL also synthesises mouse events from touches and marks them with this ID; they are
            // dropped here and for buttons below.
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            input.SetMousePosition(toPixels(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            int b = -1;
            // The numbering differs from SDL's, where middle is 2 and right is 3: here right is 1
            // and middle is 2. Other buttons keep -1 and are ignored.
            switch (e.button.button) {
                case SDL_BUTTON_LEFT: b = 0; break;
                case SDL_BUTTON_RIGHT: b = 1; break;
                case SDL_BUTTON_MIDDLE: b = 2; break;
                case SDL_BUTTON_X1: b = 3; break;
                case SDL_BUTTON_X2: b = 4; break;
                default: break;
            }
            if (b < 0) break;
            // The position goes first, so that the button change is recorded where the click
            // happened even if no motion event came before it.
            input.SetMousePosition(toPixels(e.button.x, e.button.y));
            input.SetMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
            break;
        }
        // For this event `which` is a device index, while for the removal below it is an instance
        // ID, matching what Open() and Close() expect.
        case SDL_CONTROLLERDEVICEADDED: Open(e.cdevice.which, input); break;
        case SDL_CONTROLLERDEVICEREMOVED: Close(e.cdevice.which, input); break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            if (!firstPad(e.cbutton.which)) break;
            const char* name = PadButtonNameOfSdl(e.cbutton.button);
            if (*name) input.SetGamepadButton(name, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            if (!firstPad(e.caxis.which) || pads_.empty()) break;
            SDL_GameController* c = pads_.front().controller;
            // Reads the controller's current value instead of the one in the event. SDL's range is
            // -32768 to 32767, so the lowest value divides to slightly under -1 and is clamped.
            auto axis = [&](SDL_GameControllerAxis a) {
                return std::clamp(float(lib_->SDL_GameControllerGetAxis(c, a)) / 32767.0f, -1.0f, 1.0f);
            };
            switch (e.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX:
                // An event reports one axis, but the stick is set as a pair, so either axis reads
                // both.
                case SDL_CONTROLLER_AXIS_LEFTY:
                    // SDL's y grows downward; ours is up.
                    input.SetGamepadStick(GamepadSide::Left, {axis(SDL_CONTROLLER_AXIS_LEFTX), -axis(SDL_CONTROLLER_AXIS_LEFTY)});
                    break;
                case SDL_CONTROLLER_AXIS_RIGHTX:
                case SDL_CONTROLLER_AXIS_RIGHTY:
                    input.SetGamepadStick(GamepadSide::Right,
                                          {axis(SDL_CONTROLLER_AXIS_RIGHTX), -axis(SDL_CONTROLLER_AXIS_RIGHTY)});
                    break;
                case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
                    // A trigger rests at 0 and has no negative side, so anything below 0 is cut
                    // off.
                    input.SetGamepadTrigger(GamepadSide::Left, std::max(0.0f, axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT)));
                    break;
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
                    input.SetGamepadTrigger(GamepadSide::Right, std::max(0.0f, axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT)));
                    break;
                default: break;
            }
            break;
        }
        default: break;
    }
}

}  // namespace pw
