// PartCollider: on a part object of an aircraft (a wing, the tail, an engine) whose parent is the
// aircraft's root. It reports water that touches the part ("WaterEnter" with its part number) and
// passes weapon hits on the part to the root ("Hit" with the amount). Neither needs a receiver.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class Collider;
class GameObject;

class PartCollider : public Behaviour {
public:
    int v_type = 0;            // not read
    int part_type = 0;         // the part number it reports
    Ref<GameObject> root_obj;  // the parent object, taken when the part is created

    static void Reflect(TypeBuilder<PartCollider>& t);
    void Awake() override;
    void OnTriggerEnter(Collider& other) override;
    void Hit(float dmg);
};

}  // namespace pw
