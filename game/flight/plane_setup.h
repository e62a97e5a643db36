// PlaneSetup: authoring defaults and part references of a plane, kept on some templates. No
// operation reads it: the flight values in use are PlaneController's.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class PlaneSetup final : public Behaviour {
public:
    float elevatorCenterSetting = -0.1f;
    float engineForce = 23;
    float elevator = 2.3f;
    float rudder = 6.5f;
    float ailerons = 3.7f;
    Vector3 glideDrag;
    Vector3 regDrag;
    std::vector<Ref<Transform>> propellers;
    std::vector<Ref<Transform>> tires;
    Ref<Transform> left_aileron_obj, right_aileron_obj, rudder_obj, elevator_obj, left_flap_obj, right_flap_obj;

    static void Reflect(TypeBuilder<PlaneSetup>& t);
};

}  // namespace pw
