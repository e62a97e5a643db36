/*
 * Builds input events by kind. Each factory starts from one helper that sets the kind and the
 * action, then fills just the fields that kind needs, if any, and leaves the rest at the struct's
 * defaults. No factory checks its arguments: unknown names, odd button numbers and non-finite
 * values pass through and are dealt with when the event is applied. Time and script line stay 0
 * here; the script parser stamps both afterwards.
 */
#include "engine/input/input_event.h"

namespace pw {

namespace {
InputEvent Make(InputEventKind kind, InputAction action = InputAction::None) {
    InputEvent e;
    e.kind = kind;
    e.action = action;
    return e;
}
}  // namespace

InputEvent InputEvent::Axis(std::string axis, float v) {
    InputEvent e = Make(InputEventKind::Axis);
    e.name = std::move(axis);
    e.value.x = v;
    return e;
}

InputEvent InputEvent::Key(std::string key, bool down) {
    // The input system compares the action with Down alone, so any other action on a key event
    // acts as a release.
    InputEvent e = Make(InputEventKind::Key, down ? InputAction::Down : InputAction::Up);
    e.name = std::move(key);
    return e;
}

InputEvent InputEvent::Mouse(int button, bool down) {
    InputEvent e = Make(InputEventKind::MouseButton, down ? InputAction::Down : InputAction::Up);
    e.id = button;
    return e;
}

InputEvent InputEvent::MouseAt(Vector2 pixels) {
    InputEvent e = Make(InputEventKind::MouseMove);
    e.value = {pixels.x, pixels.y, 0};
    return e;
}

InputEvent InputEvent::TouchAt(InputAction action, int fingerId, Vector2 pixels) {
    InputEvent e = Make(InputEventKind::Touch, action);
    e.id = fingerId;
    // For End and Cancel the position may stay at its default, because the touch handler lifts the
    // finger at its last known place and reads this value for Begin and Move only.
    e.value = {pixels.x, pixels.y, 0};
    return e;
}

InputEvent InputEvent::Tap(std::string objectName) {
    InputEvent e = Make(InputEventKind::Tap);
    e.name = std::move(objectName);
    return e;
}

InputEvent InputEvent::Acceleration(Vector3 g) {
    InputEvent e = Make(InputEventKind::Accel);
    e.value = g;
    return e;
}

InputEvent InputEvent::Joystick(std::string joystickName, bool add) {
    InputEvent e = Make(InputEventKind::Joystick, add ? InputAction::Add : InputAction::Remove);
    e.name = std::move(joystickName);
    return e;
}

InputEvent InputEvent::Stick(GamepadSide side, Vector2 v) {
    InputEvent e = Make(InputEventKind::PadStick);
    e.side = side;
    e.value = {v.x, v.y, 0};
    return e;
}

InputEvent InputEvent::Trigger(GamepadSide side, float v) {
    InputEvent e = Make(InputEventKind::PadTrigger);
    e.side = side;
    e.value.x = v;
    return e;
}

InputEvent InputEvent::PadButton(std::string button, bool down) {
    InputEvent e = Make(InputEventKind::PadButton, down ? InputAction::Down : InputAction::Up);
    e.name = std::move(button);
    return e;
}

InputEvent InputEvent::Text(std::string text) {
    InputEvent e = Make(InputEventKind::Text);
    e.name = std::move(text);
    return e;
}

InputEvent InputEvent::Back() { return Make(InputEventKind::Back); }
InputEvent InputEvent::Quit() { return Make(InputEventKind::Quit); }

}  // namespace pw
