// TargetController: a plane-combat target whose intact look gives way to a wreck while its parts
// fly off. Hits arrive through its Target_collider parts (HitCenter): each adds its amount,
// truncated to whole points, to `damage`; above max_damage it is destroyed, once: the parts show
// and fly (bodies of 0.5, pushed and spun in their own axes, colliders turned to triggers), the
// wreck shows, and it reports: a group member sends "TargetDestroyed" with its id to group_root,
// a target alone reports to the plane combat mode (its mood, then NextTarget). 5 s later the
// parts lose their bodies and stay where they lie.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"
#include "engine/routines/routine.h"
#include "game/combat/damage.h"
#include "game/combat/i_combat_target.h"

namespace pw {

class PlaneCombatModeLink;

class TargetController : public Behaviour, public ICombatTarget {
public:
    int id = 0;
    bool is_group_member = false;
    Ref<GameObject> group_root;
    Ref<PlaneCombatModeLink> combatModeController;   // found by type at start
    bool has_music_mood = false;
    int music_mood = 0;
    std::vector<Ref<GameObject>> parts;
    Ref<GameObject> simple_mesh;
    Ref<GameObject> destroyed_mesh;
    bool debug = false;                 // destroys itself 2 s after start
    bool destroyed = false;
    int max_damage = 0;
    int damage = 0;
    int time_to_add = 0;
    int score = 0;

    static void Reflect(TypeBuilder<TargetController>& t);
    void OnEnable() override;
    void Start() override;
    void SetId(int i) override { id = i; }
    void HitCenter(int score_, int player_id, float damage_);
    void MyDestroy();

private:
    Routine StartRoutine();
    Routine SettleParts();
    void HideWreck();
};

// Target_collider: a collider part of a TargetController; record and amount hits go to its
// HitCenter with their amount.
class Target_collider : public Behaviour {
public:
    int points = 0;                     // not read
    Ref<TargetController> targetController;

    static void Reflect(TypeBuilder<Target_collider>& t);
    void HitRecord(const Damage& d);
    void HitAmount(float amount);
};

}  // namespace pw
