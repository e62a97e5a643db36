/*
 * Looks up the input or render system on the App anew at each call and turns the result into plain
 * values. Nothing is kept between calls, and no system pointer is handed out, so callers need no
 * null checks of their own. Pad copies the gamepad state into a PadReading, which lets the
 * profiles work without knowing the engine's button names.
 */
#include "game/controls/device_input.h"

#include "engine/core/app.h"
#include "engine/input/input_system.h"
#include "engine/render/render_system.h"

namespace pw {
namespace DeviceInput {

static InputSystem* In(App& app) { return app.GetSystem<InputSystem>(); }

Vector3 Acceleration(App& app) {
    InputSystem* in = In(app);
    // The fallback is a unit vector, not zero, so code that normalises it still gets a direction.
    return in ? in->Acceleration() : Vector3{0, 0, -1};
}

float Axis(App& app, std::string_view name) {
    InputSystem* in = In(app);
    return in ? in->GetAxis(name) : 0.0f;
}

bool KeyDown(App& app, std::string_view key) {
    InputSystem* in = In(app);
    return in && in->GetKeyDown(key);
}

bool Key(App& app, std::string_view key) {
    InputSystem* in = In(app);
    return in && in->GetKey(key);
}

std::vector<std::string> JoystickNames(App& app) {
    InputSystem* in = In(app);
    return in ? in->GetJoystickNames() : std::vector<std::string>{};
}

PadReading Pad(App& app) {
    InputSystem* in = In(app);
    if (!in) return {};
    const GamepadState& g = in->Gamepad();
    PadReading r;
    r.leftStick = g.leftStick;
    r.rightStick = g.rightStick;
    r.rightTrigger = g.rightTrigger;
    // These five are true for the frame of the press; the d-pad below is read as held and stays
    // true while it is down.
    r.southPressed = g.Pressed("A");
    r.northPressed = g.Pressed("Y");
    r.westPressed = g.Pressed("X");
    r.startPressed = g.Pressed("Start");
    r.selectPressed = g.Pressed("Back");
    r.dpadUpHeld = g.Held("DpadUp");
    r.dpadDownHeld = g.Held("DpadDown");
    return r;
}

void Touches(App& app, std::vector<Touch>& out) {
    // Cleared before the system check, so a vector reused from frame to frame cannot keep old
    // touches.
    out.clear();
    InputSystem* in = In(app);
    if (!in) return;
    for (int i = 0; i < in->TouchCount(); ++i) out.push_back(in->GetTouch(i));
}

Vector2 ScreenSize(App& app) {
    if (RenderSystem* r = app.GetSystem<RenderSystem>()) {
        const Screen& s = r->GetScreen();
        return {float(s.width), float(s.height)};
    }
    // Non-zero on both axes, so a caller may divide by it.
    return {1920, 1080};
}

}  // namespace DeviceInput
}  // namespace pw
