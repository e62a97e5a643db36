// PlaneCombatTarget: an inert plane-combat placeholder: it hides its parts at start and ignores
// record hits.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"
#include "game/combat/damage.h"

namespace pw {

class PlaneCombatModeLink;

class PlaneCombatTarget : public Behaviour {
public:
    int id = 0;
    bool is_group_member = false;
    Ref<GameObject> group_root;
    Ref<PlaneCombatModeLink> combatModeController;
    float actual_life = 0, max_life = 0;
    std::vector<Ref<GameObject>> parts;
    Ref<GameObject> simple_mesh;
    bool destroyed = false;

    static void Reflect(TypeBuilder<PlaneCombatTarget>& t);
    void Start() override;
    void Hit(const Damage&) {}
};

}  // namespace pw
