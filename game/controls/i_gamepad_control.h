// IGamepadControl: what the game reads from a pad, whatever its profile: four axes (Throttle,
// Heading, Pitch, Bank) and nine buttons, in slot order.
#pragma once

namespace pw {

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

}  // namespace pw
