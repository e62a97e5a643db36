/*
 * Registers the part lists, rest rotations and deflection settings of PlaneParts with the type
 * registry; a field added to the struct needs its own entry here before reflection can see it.
 */
#include "game/flight/plane_parts.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/flight/plane_controller.h"

namespace pw {

void PlaneParts::Reflect(TypeBuilder<PlaneParts>& t) {
    PW_FIELD(t, planeController);
    PW_FIELD(t, propellers);
    PW_FIELD(t, ailerons);
    PW_FIELD(t, rudder);
    PW_FIELD(t, elevator);
    PW_FIELD(t, breackable_parts);
    PW_FIELD(t, broken_parts);
    PW_FIELD(t, start_rot_aileron);
    PW_FIELD(t, start_rot_rudder);
    PW_FIELD(t, start_rot_elevator);
    PW_FIELD(t, elevator_mult);
    PW_FIELD(t, aileronMultiplier);
    PW_FIELD(t, doubleRudderInverter);
}

}  // namespace pw
