// TouchOrbit: an orbit camera around a target, turned by one finger (more than 5 pixels a frame)
// or, with mouse_mov, by the mouse with its left button held. Without input it holds its place.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/input/touch.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class TouchOrbit : public Behaviour {
public:
    Ref<Transform> target;
    float distance = 10;
    float xSpeed = 250, ySpeed = 120;
    int yMinLimit = -20, yMaxLimit = 80, xMinLimit = -20, xMaxLimit = 80;  // degrees
    float x = 0, y = 0;          // yaw and pitch, degrees
    float o_speed = 5;           // smoothing rate, per second
    bool mouse_mov = false;
    Touch touch;
    bool canMove = false;

    static void Reflect(TypeBuilder<TouchOrbit>& t);
    void Start() override;
    void LateUpdate() override;
};

}  // namespace pw
