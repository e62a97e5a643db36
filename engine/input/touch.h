// Touch: one finger on the screen as read in one frame. Positions are pixels, origin bottom-left.
#pragma once

#include "engine/math/math.h"

namespace pw {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = -1;           // stable while the finger is down
    Vector2 position;
    Vector2 deltaPosition;       // since the last frame
    float deltaTime = 0;         // real seconds since the touch last changed
    TouchPhase phase = TouchPhase::Canceled;
    int tapCount = 0;            // 1, or more for quick taps on the same spot
};

const char* TouchPhaseName(TouchPhase phase);

}  // namespace pw
