/*
 * Spins a radar transform about its local y axis by frame time, doing nothing when none is set.
 */
#include "game/flight/heli_pad_controller.h"

#include "engine/core/app.h"
#include "engine/core/transform.h"

namespace pw {

void HeliPadController::Update() {
    if (!radar) return;
    float degrees = float(GetApp().GetTime().deltaTime) * 130 * radar_speed;
    radar->SetLocalRotation(radar->LocalRotation() * turn_.Of({0, degrees, 0}));
}

}  // namespace pw
