#include "game/flight/heli_pad_controller.h"

#include "engine/core/app.h"
#include "engine/core/transform.h"

namespace pw {

void HeliPadController::Update() {
    if (!radar) return;
    float degrees = float(GetApp().GetTime().deltaTime) * 130 * radar_speed;
    if (degrees != turnDegrees_) {
        turnDegrees_ = degrees;
        turn_ = Quaternion::Euler(0, degrees, 0);
    }
    radar->SetLocalRotation(radar->LocalRotation() * turn_);
}

}  // namespace pw
