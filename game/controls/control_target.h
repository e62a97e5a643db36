// ControlTarget: the vehicle that InputController.ControlVehicle drives with the four control
// values of the frame (thrust 0 to 1; turn, roll and elevator -1 to 1). The vehicle decides which
// of them it takes (a plane takes the turn value only in pro mode). A component class rather than
// a bare interface, so that the input controller's reference to it is scene data like any other;
// PlaneController is one. A vehicle with tilting engines also takes the engine angle from the tilt
// control (VtolInputController); the others have none and ignore it.
#pragma once

#include "engine/core/component.h"

namespace pw {

class ControlTarget : public Behaviour {
public:
    virtual void SetControlInputs(float thrust, float turn, float roll, float elevator) = 0;
    virtual bool HasTiltingEngines() const { return false; }
    // The tilt control's angle `angle`, held between `min` and `max`.
    virtual void HandleVtolEngines(float /*angle*/, float /*max*/, float /*min*/) {}
};

}  // namespace pw
