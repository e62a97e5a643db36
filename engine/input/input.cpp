/*
 * Adds the InputSystem to an App and gives game code free functions that forward to it. Each call
 * finds the system anew through the current App and falls back to a fixed default when there is
 * none, so callers need no check of their own.
 */
#include "engine/input/input.h"

#include "engine/core/app.h"

namespace pw {

void RegisterInput(App& app) {
    // Returning early keeps the existing system along with whatever state it holds.
    if (app.GetSystem<InputSystem>()) return;
    app.AddSystem(std::make_unique<InputSystem>(app));
}

namespace Input {

namespace {
// Null in two cases, no current App or an App without input, so each function below tests it.
// Nothing is cached here, so a change of the current App takes effect at the next call.
const InputSystem* Current() {
    App* app = App::Current();
    return app ? app->GetSystem<InputSystem>() : nullptr;
}
}  // namespace

// The && stops at a null system, which makes the key read as not held.
bool GetKey(std::string_view name) { auto* s = Current(); return s && s->GetKey(name); }
bool GetKeyDown(std::string_view name) { auto* s = Current(); return s && s->GetKeyDown(name); }
bool GetKeyUp(std::string_view name) { auto* s = Current(); return s && s->GetKeyUp(name); }
bool AnyKey() { auto* s = Current(); return s && s->AnyKey(); }
bool AnyKeyDown() { auto* s = Current(); return s && s->AnyKeyDown(); }
bool GetMouseButton(int button) { auto* s = Current(); return s && s->GetMouseButton(button); }
bool GetMouseButtonDown(int button) { auto* s = Current(); return s && s->GetMouseButtonDown(button); }
bool GetMouseButtonUp(int button) { auto* s = Current(); return s && s->GetMouseButtonUp(button); }
Vector3 MousePosition() { auto* s = Current(); return s ? s->MousePosition() : Vector3{}; }
float GetAxis(std::string_view name) { auto* s = Current(); return s ? s->GetAxis(name) : 0.0f; }
float GetAxisRaw(std::string_view name) { auto* s = Current(); return s ? s->GetAxisRaw(name) : 0.0f; }
bool GetButton(std::string_view name) { auto* s = Current(); return s && s->GetButton(name); }
bool GetButtonDown(std::string_view name) { auto* s = Current(); return s && s->GetButtonDown(name); }
bool GetButtonUp(std::string_view name) { auto* s = Current(); return s && s->GetButtonUp(name); }
int TouchCount() { auto* s = Current(); return s ? s->TouchCount() : 0; }
// The index is passed on unchecked; only the case of no system is handled here.
Touch GetTouch(int index) { auto* s = Current(); return s ? s->GetTouch(index) : Touch{}; }
// The default is not zero as for MousePosition but a vector of length 1 along negative z.
Vector3 Acceleration() { auto* s = Current(); return s ? s->Acceleration() : Vector3{0, 0, -1}; }
std::vector<std::string> GetJoystickNames() { auto* s = Current(); return s ? s->GetJoystickNames() : std::vector<std::string>{}; }
// Returned by value, so the caller holds a snapshot. The default one has connected false and no
// button bits set.
GamepadState Gamepad() { auto* s = Current(); return s ? s->Gamepad() : GamepadState{}; }

}  // namespace Input

}  // namespace pw
