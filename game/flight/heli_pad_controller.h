// HeliPadController: a helipad's spinning radar dish. The pad's landing surface is a collider
// tagged "LandingZone_heli", which the helicopter reads on touch-down.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/euler_memo.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class HeliPadController : public Behaviour {
public:
    int id = 0;
    Ref<Transform> startPosition;
    Ref<Transform> radar;
    float radar_speed = 1;            // x 130 degrees per second of game time
    Ref<Behaviour> sceneController;

    static void Reflect(TypeBuilder<HeliPadController>& t) {
        PW_FIELD(t, id);
        PW_FIELD(t, startPosition);
        PW_FIELD(t, radar);
        PW_FIELD(t, radar_speed);
        PW_FIELD(t, sceneController);
    }

    void Update() override;

private:
    EulerTurn turn_;   // frames of one length turn the dish by the same rotation
};

}  // namespace pw
