// AccelerometerDisp: a marker that shows the current tilt of the tilt controller.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class AccelerometerController;

class AccelerometerDisp : public Behaviour {
public:
    Ref<Transform> display;
    float square_side = 0;
    Vector3 center_pos;
    Ref<AccelerometerController> accelControl;
    bool stop = false;
    Vector3 moved_pos;

    static void Reflect(TypeBuilder<AccelerometerDisp>& t);
    void OnEnable() override;
    void Start() override;
    void Update() override;
};

}  // namespace pw
