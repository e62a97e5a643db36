/*
 * Carries target data for content to fill in; the one active step is Start, which switches off the
 * non-null parts. Hit is registered but leaves actual_life unchanged.
 */
#include "game/combat/plane_combat_target.h"

#include "engine/core/game_object.h"
#include "game/combat/combat_mode_links.h"

namespace pw {

void PlaneCombatTarget::Reflect(TypeBuilder<PlaneCombatTarget>& t) {
    PW_FIELD(t, id);
    PW_FIELD(t, is_group_member);
    PW_FIELD(t, group_root);
    PW_FIELD(t, actual_life);
    PW_FIELD(t, max_life);
    PW_FIELD(t, parts);
    PW_FIELD(t, simple_mesh);
    PW_MESSAGE(t, Hit);
}

void PlaneCombatTarget::Start() {
    for (auto& p : parts)
        if (p) p->SetActive(false);
}

}  // namespace pw
