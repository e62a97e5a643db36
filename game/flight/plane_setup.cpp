#include "game/flight/plane_setup.h"

#include "engine/core/transform.h"

namespace pw {

void PlaneSetup::Reflect(TypeBuilder<PlaneSetup>& t) {
    using S = PlaneSetup;
    t.Field("elevatorCenterSetting", &S::elevatorCenterSetting);
    t.Field("engineForce", &S::engineForce);
    t.Field("elevator", &S::elevator);
    t.Field("rudder", &S::rudder);
    t.Field("ailerons", &S::ailerons);
    t.Field("glideDrag", &S::glideDrag);
    t.Field("regDrag", &S::regDrag);
    t.Field("propellers", &S::propellers);
    t.Field("tires", &S::tires);
    t.Field("left_aileron_obj", &S::left_aileron_obj);
    t.Field("right_aileron_obj", &S::right_aileron_obj);
    t.Field("rudder_obj", &S::rudder_obj);
    t.Field("elevator_obj", &S::elevator_obj);
    t.Field("left_flap_obj", &S::left_flap_obj);
    t.Field("right_flap_obj", &S::right_flap_obj);
}

}  // namespace pw
