// ZeppelinController: an airship that flies a looping path of nodes (path_tr), carries gun
// turrets and falls when its health is gone. Only the node it flies to is shown; a node that the
// airship enters sends it "NextPathTarget", and it goes on to the next, back to 0 after the last.
// Each frame it turns toward its node (spherical, frame time x turn_speed; a node straight above
// or below keeps its heading) and moves vehicle_speed m/s along its own forward axis. "SetTarget"
// hands its turrets a target. Amount hits take health (record hits, ray shots and missiles, do
// nothing); at 50 % it smokes; at 0 it burns: trigger collider, layer 0, its turrets silenced,
// the player's lock on it dropped; 2 s later it reports (with reportKill) and falls; die_time s
// after that it is removed. Each link of that chain (collider, body, mode, weapon system, effects)
// may be missing and is skipped.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/reflect/type_registry.h"
#include "engine/routines/routine.h"
#include "game/combat/i_combat_target.h"

namespace pw {

class ParticleSystem;
class PlaneCombatModeLink;
class Transform;
class TurretController;

class ZeppelinController : public Behaviour, public ICombatTarget {
public:
    std::string zeppelin_name;          // not read
    bool reportKill = true;
    float time_to_add = 0;
    float score = 0;
    int group_id = 0;
    bool is_group_member = false;
    Ref<PlaneCombatModeLink> combatModeController;   // found by type at start
    std::vector<Ref<Transform>> path_tr;
    bool canMove = true;
    std::vector<Ref<Transform>> propellers;
    float propeller_speed = 1;
    float vehicle_speed = 5;            // m/s
    float turn_speed = 0.5f;            // per second
    float climb_speed = 0;              // not read
    float health = 100, max_health = 100;
    float die_time = 10;                // s, scaled
    Ref<Transform> main_target;
    std::vector<Ref<TurretController>> turrets;
    Ref<ParticleSystem> fire_effect;
    Ref<ParticleSystem> smokeEffect;    // optional
    Ref<Transform> actual_move_target;

    static void Reflect(TypeBuilder<ZeppelinController>& t);
    void Start() override;
    void Update() override;

    void SetId(int id) override { group_id = id; }
    void NextPathTarget();
    void SetTarget(Transform* trgt);
    void Hit(float amount);
    bool Dead() const { return dead; }
    int ActualMoveTargetId() const { return actual_move_target_id; }

private:
    void Move(float dt);
    void SetPathMovTarget(int i);
    Routine Death();

    Ref<Transform> thisTransform;
    bool dead = false;
    int actual_move_target_id = 0;
    Vector3 targetDir;
    Quaternion targetRotation;
};

}  // namespace pw
