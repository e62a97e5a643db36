// InputEvent: one change of input state, from a script line or pushed by code.
#pragma once

#include <string>

#include "engine/input/gamepad_state.h"
#include "engine/math/math.h"

namespace pw {

enum class InputEventKind {
    Axis,        // name, value.x: hold a named axis at a value
    Key,         // name, Down|Up
    MouseButton, // id (0-6), Down|Up
    MouseMove,   // value.xy: pixels
    Touch,       // id (finger), Begin|Move|End|Cancel, value.xy: pixels
    Tap,         // name: a touch begin and end on the named object
    Accel,       // value: g
    Joystick,    // name, Add|Remove
    PadStick,    // side, value.xy
    PadTrigger,  // side, value.x
    PadButton,   // name, Down|Up
    Text,        // name: what the on-screen keyboard returns
    Back,        // the back key (as escape)
    Quit,        // the platform's quit
};

enum class InputAction { None, Down, Up, Begin, Move, End, Cancel, Add, Remove };

struct InputEvent {
    double time = 0;             // real seconds since start (script events)
    int line = 0;                // the script line; 0 for events pushed by code
    InputEventKind kind = InputEventKind::Key;
    InputAction action = InputAction::None;
    GamepadSide side = GamepadSide::Left;
    std::string name;
    int id = 0;
    Vector3 value;
    bool simulated = false;      // made by the engine (mouse from touches): no pointer callbacks

    static InputEvent Axis(std::string axis, float v);
    static InputEvent Key(std::string key, bool down);
    static InputEvent Mouse(int button, bool down);
    static InputEvent MouseAt(Vector2 pixels);
    static InputEvent TouchAt(InputAction action, int fingerId, Vector2 pixels = {});
    static InputEvent Tap(std::string objectName);
    static InputEvent Acceleration(Vector3 g);
    static InputEvent Joystick(std::string joystickName, bool add);
    static InputEvent Stick(GamepadSide side, Vector2 v);
    static InputEvent Trigger(GamepadSide side, float v);
    static InputEvent PadButton(std::string button, bool down);
    static InputEvent Text(std::string text);
    static InputEvent Back();
    static InputEvent Quit();
};

}  // namespace pw
