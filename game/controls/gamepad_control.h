// Gamepad profiles: the four axes (Throttle, Heading, Pitch, Bank) and nine buttons the game reads
// from a pad, and the probe that picks a profile from the connected joystick names.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math/math.h"

namespace pw {

class App;

// What a profile reads from the platform's current pad in one frame.
struct PadReading {
    Vector2 leftStick;
    Vector2 rightStick;
    float rightTrigger = 0;
    bool southPressed = false;   // A, this frame
    bool northPressed = false;   // Y, this frame
    bool westPressed = false;    // X, this frame
    bool startPressed = false;
    bool selectPressed = false;
    bool dpadUpHeld = false;
    bool dpadDownHeld = false;
};

class IGamepadControl {
public:
    virtual ~IGamepadControl() = default;
    virtual float Throttle() const = 0;
    virtual float Heading() const = 0;
    virtual float Pitch() const = 0;
    virtual float Bank() const = 0;
    virtual bool Fire() const = 0;
    virtual bool CargoBayDoor() const = 0;
    virtual bool ReleaseCargo() const = 0;
    virtual bool Pause() const = 0;
    virtual bool Submit() const = 0;
    virtual bool ChangeCamera() const = 0;
    virtual bool RunwayOpsButton() const = 0;
    virtual bool VtolEngineForward() const = 0;
    virtual bool VtolEngineBackward() const = 0;
};

// Reads the pad of the App it was made for. The inner half of each stick's travel is dead.
class GenericController : public IGamepadControl {
public:
    static constexpr float deadZone = 0.5f;
    explicit GenericController(App* app) : app_(app) {}

    static float ApplyDeadZone(float value);

    float Throttle() const override { return ApplyDeadZone(Read().leftStick.y); }
    float Heading() const override { return ApplyDeadZone(Read().leftStick.x); }
    float Pitch() const override { return ApplyDeadZone(Read().rightStick.y); }
    float Bank() const override { return ApplyDeadZone(Read().rightStick.x); }
    bool Fire() const override { return Read().rightTrigger > 0.5f; }
    bool CargoBayDoor() const override { return Read().southPressed; }
    bool ReleaseCargo() const override { return Fire(); }
    bool Pause() const override { return Read().startPressed; }
    bool Submit() const override { return Read().southPressed; }
    bool ChangeCamera() const override { return Read().northPressed || Read().selectPressed; }
    bool RunwayOpsButton() const override { return Read().westPressed; }
    bool VtolEngineForward() const override { return Read().dpadUpHeld; }
    bool VtolEngineBackward() const override { return Read().dpadDownHeld; }

    virtual const char* ProfileName() const { return "Generic"; }

protected:
    // The pad as the input system reports it this frame (all zero without an input system).
    virtual PadReading Read() const;

private:
    App* app_;
};

class XboxController final : public GenericController {
public:
    using GenericController::GenericController;
    const char* ProfileName() const override { return "Xbox"; }
};

class LogitechController final : public GenericController {
public:
    using GenericController::GenericController;
    const char* ProfileName() const override { return "Logitech"; }
};

namespace GamepadHelper {
// Picks the profile for the first recognised name ("xbox"; "f310" or "f710"), case-insensitive;
// every unrecognised name is logged as an error line. None for an empty list or no match.
std::unique_ptr<GenericController> GetGamepad(App* app, const std::vector<std::string>& joystickNames);
// The same, from the joystick names the input system reports.
std::unique_ptr<GenericController> GetGamepad(App& app);
}  // namespace GamepadHelper

}  // namespace pw
