/*
 * Each frame the marker is placed from the controller's smoothed roll and pitch, unless stop is
 * set or a reference is empty. OnEnable looks the controller up only when none is set, while Start
 * looks it up regardless.
 */
#include "game/controls/accelerometer_disp.h"

#include "engine/core/app.h"
#include "engine/core/transform.h"
#include "game/controls/accelerometer_controller.h"

namespace pw {

void AccelerometerDisp::Reflect(TypeBuilder<AccelerometerDisp>& t) {
    PW_FIELD(t, display);
    PW_FIELD(t, square_side);
    PW_FIELD(t, center_pos);
    PW_FIELD(t, accelControl);
    PW_FIELD(t, stop);
}

void AccelerometerDisp::OnEnable() {
    if (!accelControl) accelControl = GetApp().FindObjectOfType<AccelerometerController>();
}

void AccelerometerDisp::Start() { accelControl = GetApp().FindObjectOfType<AccelerometerController>(); }

void AccelerometerDisp::Update() {
    if (stop || !display || !accelControl) return;
    Vector3 p = display->LocalPosition();
    // With center_pos.x 0 and square_side 50, a roll of 0.5 puts the marker at x -25.
    display->SetLocalPosition({center_pos.x - accelControl->ySmooth * square_side,
                               center_pos.y - accelControl->zSmooth * square_side, p.z});
}

}  // namespace pw
