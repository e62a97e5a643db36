// PlaneParts: the record of a plane's moving and breakable parts, held by its visual body. All
// values come from the aircraft template; the visual body drives the parts from the plane's
// control values.
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class GameObject;
class PlaneController;
class Transform;

struct PlaneParts {
    Ref<PlaneController> planeController;
    std::vector<Ref<Transform>> propellers;
    std::vector<Ref<Transform>> ailerons;
    std::vector<Ref<Transform>> rudder;
    std::vector<Ref<Transform>> elevator;
    std::vector<Ref<GameObject>> breackable_parts;
    std::vector<int> broken_parts;   // 0 or 1 per breakable part (the reflection has no vector<bool>)
    std::vector<Quaternion> start_rot_aileron;
    std::vector<Quaternion> start_rot_rudder;
    std::vector<Quaternion> start_rot_elevator;
    float elevator_mult = 1;
    float aileronMultiplier = 1;
    bool doubleRudderInverter = false;

    static void Reflect(TypeBuilder<PlaneParts>& t);
};

}  // namespace pw
