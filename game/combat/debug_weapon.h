// DebugWeapon: a developer's gun. Each click (mouse button 0 going down), at most once per
// `fireRate` seconds of game clock, it launches a copy of `bullet_disp` from its own position and
// rotation with `shootForce` along its own forward axis.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class GameObject;

class DebugWeapon : public Behaviour {
public:
    Ref<GameObject> actual_bullet;
    Ref<GameObject> bullet_disp;
    float shootForce = 0;
    float fireRate = 0;

    static void Reflect(TypeBuilder<DebugWeapon>& t);
    void Update() override;

private:
    float next_fireTime = 0;
};

}  // namespace pw
