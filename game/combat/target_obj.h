// Target_obj: a helicopter-combat target that is knocked away. Record hits take `resistance`
// (each amount truncated to whole points); at 0 or below it is dead, reports AddScore(isImportant,
// score) to the helicopter combat mode once, takes a rigid body if it has none and is knocked;
// a dead one with a body is knocked again by every later record hit.
#pragma once

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"
#include "game/combat/damage.h"

namespace pw {

class CombatModeLink;
class Rigidbody;

class Target_obj : public Behaviour {
public:
    Ref<CombatModeLink> targetController;   // found by type when empty
    bool dead = false;
    bool isImportant = false;
    int resistance = 1;
    int score = 0;

    static void Reflect(TypeBuilder<Target_obj>& t);
    void OnEnable() override;
    void Hit(const Damage& damage);

    // The knock of a struck object: mass 0.2, a push against the hit normal at the hit point and
    // a spin in world axes. Shared with Target_obj_2.
    static void Knock(Rigidbody& rb, const Damage& damage);
};

}  // namespace pw
