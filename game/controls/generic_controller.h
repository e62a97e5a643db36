// GenericController: the gamepad profile that reads the platform's current pad; the other
// profiles derive from it.
#pragma once

#include "game/controls/i_gamepad_control.h"
#include "game/controls/pad_reading.h"

namespace pw {

class App;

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

}  // namespace pw
