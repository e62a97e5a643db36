#include "game/flight/plane_parts.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/flight/plane_controller.h"

namespace pw {

void PlaneParts::Reflect(TypeBuilder<PlaneParts>& t) {
    using P = PlaneParts;
    t.Field("planeController", &P::planeController);
    t.Field("propellers", &P::propellers);
    t.Field("ailerons", &P::ailerons);
    t.Field("rudder", &P::rudder);
    t.Field("elevator", &P::elevator);
    t.Field("breackable_parts", &P::breackable_parts);
    t.Field("broken_parts", &P::broken_parts);
    t.Field("start_rot_aileron", &P::start_rot_aileron);
    t.Field("start_rot_rudder", &P::start_rot_rudder);
    t.Field("start_rot_elevator", &P::start_rot_elevator);
    t.Field("elevator_mult", &P::elevator_mult);
    t.Field("aileronMultiplier", &P::aileronMultiplier);
    t.Field("doubleRudderInverter", &P::doubleRudderInverter);
}

}  // namespace pw
