// Floor_Trigger: a trigger volume that reports its floor number and height to the scene hub when
// any collider enters it.
#pragma once

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class Collider;

class Floor_Trigger : public Behaviour {
public:
    int thisFloor = 0;
    float max_height = 0;

    static void Reflect(TypeBuilder<Floor_Trigger>& t);
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace pw
