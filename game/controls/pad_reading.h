// PadReading: what a gamepad profile reads from the platform's current pad in one frame.
#pragma once

#include "engine/math/math.h"

namespace pw {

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

}  // namespace pw
