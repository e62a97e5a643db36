// Input: touches, tilt, keys, mouse, named axes and buttons, joysticks and the first gamepad, the
// on-screen keyboard, the back key and the platform's quit, kept in the App's InputSystem and
// sampled once at the start of each frame (from events the backend or code pushes, and from a
// timed script in tests and headless runs).
//
// Guarantees: what a query returns stays the same for the whole frame. Down/Up (keys, mouse
// buttons, named buttons, pad buttons) hold for exactly the frame of the change; a second change
// of the same key, finger or button within one frame waits for the next frame, so a press and
// release that arrive together still read as a one-frame press. A finger is listed with a stable
// id from its Began frame to its Ended (or Canceled) frame, which comes once, and then it is gone;
// a finger that did not move since the last frame reads Stationary. Axes from keys move toward
// their target at `sensitivity` per second and fall back at `gravity` (real time), snap when
// asked. A script `axis NAME v` line holds the axis (GetAxis and GetAxisRaw) at v until changed.
// Unknown axis, button or key names give one error line per name and 0/false. A mouse button 0
// press or a touch begin calls OnPointerDown on the components of the object the pointerPick hook
// finds, and the release (or cancel) calls OnPointerUp on that same object.
//
// Not provided: the hit test itself (the pointerPick and screenPointOf hooks are wired by the App
// from the cameras and physics), more than one gamepad's state, text input from the keyboard,
// compass, gyroscope.
#pragma once

#include "engine/input/axis_binding.h"
#include "engine/input/gamepad_state.h"
#include "engine/input/input_event.h"
#include "engine/input/input_script.h"
#include "engine/input/input_system.h"
#include "engine/input/key_names.h"
#include "engine/input/touch.h"
#include "engine/input/touch_screen_keyboard.h"

namespace pw {

class App;
// Adds the InputSystem. Does nothing when the App already has one.
void RegisterInput(App& app);

// Short forms for game code: they read the current App's InputSystem (defaults without one).
namespace Input {
bool GetKey(std::string_view name);
bool GetKeyDown(std::string_view name);
bool GetKeyUp(std::string_view name);
bool AnyKey();
bool AnyKeyDown();
bool GetMouseButton(int button);
bool GetMouseButtonDown(int button);
bool GetMouseButtonUp(int button);
Vector3 MousePosition();
float GetAxis(std::string_view name);
float GetAxisRaw(std::string_view name);
bool GetButton(std::string_view name);
bool GetButtonDown(std::string_view name);
bool GetButtonUp(std::string_view name);
int TouchCount();
Touch GetTouch(int index);
Vector3 Acceleration();
std::vector<std::string> GetJoystickNames();
GamepadState Gamepad();
}  // namespace Input

}  // namespace pw
