#include "game/controls/accelerometer_disp.h"

#include "engine/core/app.h"
#include "engine/core/transform.h"
#include "game/controls/accelerometer_controller.h"

namespace pw {

void AccelerometerDisp::Reflect(TypeBuilder<AccelerometerDisp>& t) {
    t.Field("display", &AccelerometerDisp::display);
    t.Field("square_side", &AccelerometerDisp::square_side);
    t.Field("center_pos", &AccelerometerDisp::center_pos);
    t.Field("accelControl", &AccelerometerDisp::accelControl);
    t.Field("stop", &AccelerometerDisp::stop);
}

void AccelerometerDisp::OnEnable() {
    if (!accelControl) accelControl = GetApp().FindObjectOfType<AccelerometerController>();
}

void AccelerometerDisp::Start() { accelControl = GetApp().FindObjectOfType<AccelerometerController>(); }

void AccelerometerDisp::Update() {
    if (stop || !display || !accelControl) return;
    Vector3 p = display->LocalPosition();
    display->SetLocalPosition({center_pos.x - accelControl->ySmooth * square_side,
                               center_pos.y - accelControl->zSmooth * square_side, p.z});
}

}  // namespace pw
