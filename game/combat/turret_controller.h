// TurretController (stand-in): a gun turret on an aircraft or in the world. Here it only holds the
// target that the aircraft's weapon system hands it (a touched "LockableTarget", or none) and its
// set-up call; aiming, intercept and firing are a later addition.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class Transform;

class TurretController : public Behaviour {
public:
    Ref<Transform> target;
    bool setUp = false;

    static void Reflect(TypeBuilder<TurretController>& t);
    void MainSetup() { setUp = true; }
};

}  // namespace pw
