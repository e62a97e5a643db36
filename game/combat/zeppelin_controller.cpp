/*
 * Steers an airship from node to node and carries it from damage to removal. Update moves it
 * toward actual_move_target, and the NextPathTarget message hides that node and shows the next
 * one. Hit lowers health and, once none is left, starts the Death coroutine, which spreads the
 * shutdown, the report, the fall and the removal over several seconds. The dead flag ties these
 * together: once it is set, later hits are ignored.
 */
#include "game/combat/zeppelin_controller.h"

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "game/combat/combat_mode_links.h"
#include "game/combat/look_rotation.h"
#include "game/combat/plane_combat_target_group.h"
#include "game/combat/turret_controller.h"
#include "game/combat/weapon_controller.h"
#include "game/common/particle_system_extensions.h"

namespace pw {

void ZeppelinController::Reflect(TypeBuilder<ZeppelinController>& t) {
    PW_FIELD(t, zeppelin_name);
    PW_FIELD(t, reportKill);
    PW_FIELD(t, time_to_add);
    PW_FIELD(t, score);
    PW_FIELD(t, group_id);
    PW_FIELD(t, is_group_member);
    PW_FIELD(t, path_tr);
    PW_FIELD(t, canMove);
    PW_FIELD(t, propellers);
    PW_FIELD(t, propeller_speed);
    PW_FIELD(t, vehicle_speed);
    PW_FIELD(t, turn_speed);
    PW_FIELD(t, climb_speed);
    PW_FIELD(t, health);
    PW_FIELD(t, max_health);
    PW_FIELD(t, die_time);
    PW_FIELD(t, turrets);
    PW_FIELD(t, fire_effect);
    PW_FIELD(t, smokeEffect);
    PW_MESSAGE(t, NextPathTarget);
    PW_MESSAGE(t, SetTarget);
    PW_MESSAGE(t, Hit);
}

void ZeppelinController::Start() {
    thisTransform = &GetTransform();
    // Hide every node first, so that SetPathMovTarget leaves just node 0 showing.
    if (!path_tr.empty()) {
        for (auto& n : path_tr)
            if (n) n->GetGameObject().SetActive(false);
        SetPathMovTarget(0);
    }
    combatModeController = GetApp().FindObjectOfType<PlaneCombatModeLink>();
}

void ZeppelinController::Update() {
    float dt = float(GetApp().GetTime().deltaTime);
    if (canMove) Move(dt);
    for (auto& p : propellers) {
        if (!p) continue;
        Vector3 e = p->LocalEulerAngles();
        // Degrees per second: propeller_speed 1 gives 1080, and 0 still turns the blades at 360.
        e.z += dt * (propeller_speed * 720.0f + 360.0f);
        p->SetLocalEulerAngles(e);
    }
}

void ZeppelinController::Move(float dt) {
    if (!actual_move_target) return;
    Transform& self = GetTransform();
    targetDir = actual_move_target->Position() - self.Position();
    // The turn eases out, closing a fraction of the remaining angle each frame: turn_speed 0.5 at
    // dt 0.02 closes 1 %. The clamp stops a long frame from overshooting the node.
    if (TryLookRotation(targetDir, Vector3::Up(), targetRotation))
        self.SetRotation(Quaternion::Slerp(self.Rotation(), targetRotation, Mathf::Clamp01(dt * turn_speed)));
    self.SetPosition(self.Position() + self.Forward() * (vehicle_speed * dt));
}

void ZeppelinController::SetPathMovTarget(int i) {
    if (i < 0 || i >= int(path_tr.size())) return;
    actual_move_target_id = i;
    Transform* node = path_tr[size_t(i)].Get();
    // An empty path entry still becomes the current target. Move then returns early, so the
    // airship hangs still until the next NextPathTarget.
    if (node) node->GetGameObject().SetActive(true);
    actual_move_target = node;
}

void ZeppelinController::NextPathTarget() {
    if (path_tr.empty()) return;
    // Hide before showing: on a path of one node the next node is this same one, and the reverse
    // order would leave it hidden.
    if (actual_move_target) actual_move_target->GetGameObject().SetActive(false);
    int next = actual_move_target_id + 1;
    if (next >= int(path_tr.size())) next = 0;
    SetPathMovTarget(next);
}

void ZeppelinController::SetTarget(Transform* trgt) {
    main_target = trgt;
    for (auto& t : turrets)
        if (t) t->target = trgt;
}

void ZeppelinController::Hit(float amount) {
    if (dead) return;
    health -= amount;
    if (health <= 0) {
        StartCoroutine(Death());
        return;
    }
    if (0.5f * max_health >= health && smokeEffect) ParticleSystemExtensions::Emit(smokeEffect.Get(), true);
}

Routine ZeppelinController::Death() {
    // Guards against a second run of this routine, which would report the kill twice.
    if (dead) co_return;
    if (auto* c = GetComponent<Collider>()) c->isTrigger = true;
    GetGameObject().SetLayer(0);
    dead = true;
    for (auto& t : turrets)
        if (t) t->dead = true;
    if (fire_effect) ParticleSystemExtensions::Emit(fire_effect.Get(), true);
    // The lock is released before the first wait, so the player's weapons don't hold a burning
    // target.
    if (combatModeController)
        if (WeaponController* w = combatModeController->PlayerWeaponController()) w->UnlockTarget(&GetTransform());
    co_await Wait(2.0f);
    if (reportKill) {
        // A group member reports to its group by group_id; a lone airship reports its own time and
        // score.
        if (is_group_member) {
            if (auto* group = PlaneCombatTargetGroup::Of(GetGameObject())) group->TargetDestroyed(group_id);
        } else {
            PlaneCombatTargetGroup::ReportAlone(combatModeController.Get(), false, 0, time_to_add, int(score));
        }
    }
    // The body must stop being kinematic for gravity to pull it down.
    if (auto* rb = GetComponent<Rigidbody>()) {
        rb->useGravity = true;
        rb->isKinematic = false;
    }
    co_await Wait(die_time);
    GetApp().Destroy(&GetGameObject());   // at the frame's end: this routine runs on it
}

}  // namespace pw
