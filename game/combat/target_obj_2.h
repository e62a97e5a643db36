// Target_obj_2: a plane-combat object with life. An amount hit takes life (truncated to whole
// points) and smokes it from 75 % of max_life down; at 0 or below it dies: its body falls under
// gravity, pushed up and spun once, its explosion bursts (30 particles, and its sound), it
// reports and goes dieTime s later. A record hit takes life without smoke; at 0 or below it dies
// by a knock (a body added when it has none) and reports; a dead one with a body is knocked again.
// It reports to the group on itself or its nearest parent (TargetDestroyed(id), nothing when
// there is none) or, alone, to the plane combat mode. An object without a body gets one to fall.
#pragma once

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"
#include "engine/routines/routine.h"
#include "game/combat/damage.h"

namespace pw {

class ParticleSystem;
class PlaneCombatModeLink;

class Target_obj_2 : public Behaviour {
public:
    int id = 0;
    bool is_group_member = false;
    Ref<PlaneCombatModeLink> combatModeController;   // found by type when empty
    bool has_music_mood = false;
    int music_mood = 0;
    Ref<ParticleSystem> explosionEffect;   // optional
    Ref<ParticleSystem> smokeEffect;       // optional
    bool isImportant = false;              // not read
    int life = 100, max_life = 100;
    int score = 0;
    bool dead = false;
    float dieTime = 3;                     // s, scaled
    int time_to_add = 0;

    static void Reflect(TypeBuilder<Target_obj_2>& t);
    void OnEnable() override;
    void SetId(int i) { id = i; }
    Routine HitAmount(float amount);
    void HitRecord(const Damage& damage);

private:
    void Report();
};

}  // namespace pw
