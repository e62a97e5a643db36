/*
 * Registers the authoring values and part references of PlaneSetup with the type registry, and
 * does nothing else; the defaults themselves stand in the class and are not repeated here.
 */
#include "game/flight/plane_setup.h"

#include "engine/core/transform.h"

namespace pw {

void PlaneSetup::Reflect(TypeBuilder<PlaneSetup>& t) {
    PW_FIELD(t, elevatorCenterSetting);
    PW_FIELD(t, engineForce);
    PW_FIELD(t, elevator);
    PW_FIELD(t, rudder);
    PW_FIELD(t, ailerons);
    PW_FIELD(t, glideDrag);
    PW_FIELD(t, regDrag);
    PW_FIELD(t, propellers);
    PW_FIELD(t, tires);
    PW_FIELD(t, left_aileron_obj);
    PW_FIELD(t, right_aileron_obj);
    PW_FIELD(t, rudder_obj);
    PW_FIELD(t, elevator_obj);
    PW_FIELD(t, left_flap_obj);
    PW_FIELD(t, right_flap_obj);
}

}  // namespace pw
