// PropellerCollider: on a propeller's collider. The first contact it makes (on enter, or on a
// step while in contact) is a strike of 100 on its part of the plane; later ones do nothing.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class PlaneController;

class PropellerCollider : public Behaviour {
public:
    int partType = 0;                    // the part number it reports
    Ref<PlaneController> planeController;
    bool hitted = false;                 // it has reported its strike

    static void Reflect(TypeBuilder<PropellerCollider>& t);
    void OnCollisionEnter(const Collision& c) override { Strike(); }
    void OnCollisionStay(const Collision& c) override { Strike(); }

private:
    void Strike();
};

}  // namespace pw
