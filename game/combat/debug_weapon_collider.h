// DebugWeaponCollider: a developer's hit sink. It logs every contact and every amount hit.
#pragma once

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"

namespace pw {

struct Collision;

class DebugWeaponCollider : public Behaviour {
public:
    static void Reflect(TypeBuilder<DebugWeaponCollider>& t);
    void OnCollisionEnter(const Collision& c) override;
    void Hit(float dmg);
};

}  // namespace pw
