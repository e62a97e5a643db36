/*
 * Takes a plane-combat target from its intact look to settled debris. Enabling and starting it
 * both hide the wreck and the parts; HitCenter sums the hits until MyDestroy swaps the meshes,
 * launches the parts, reports, and leaves SettleParts to strip the bodies later. `destroyed` is
 * the latch between them: it lets MyDestroy act once and stops HideWreck from hiding a wreck that
 * is already out.
 */
#include "game/combat/target_controller.h"

#include <string>

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/combat/combat_mode_links.h"
#include "game/combat/plane_combat_target_group.h"

namespace pw {

void TargetController::Reflect(TypeBuilder<TargetController>& t) {
    PW_FIELD(t, id);
    PW_FIELD(t, is_group_member);
    PW_FIELD(t, group_root);
    PW_FIELD(t, has_music_mood);
    PW_FIELD(t, music_mood);
    PW_FIELD(t, parts);
    PW_FIELD(t, simple_mesh);
    PW_FIELD(t, destroyed_mesh);
    PW_FIELD(t, debug);
    PW_FIELD(t, max_damage);
    PW_FIELD(t, time_to_add);
    PW_FIELD(t, score);
}

void TargetController::HideWreck() {
    if (destroyed) return;
    if (destroyed_mesh) destroyed_mesh->SetActive(false);
    for (auto& p : parts)
        if (p) p->SetActive(false);
}

void TargetController::OnEnable() { HideWreck(); }

void TargetController::Start() { StartCoroutine(StartRoutine()); }

Routine TargetController::StartRoutine() {
    // Looked up ahead of the debug wait, so that the debug destruction has a mode to report to.
    combatModeController = GetApp().FindObjectOfType<PlaneCombatModeLink>();
    HideWreck();
    if (!debug) co_return;
    co_await Wait(2.0f);
    MyDestroy();
}

void TargetController::HitCenter(int, int, float damage_) {
    // The fraction of each hit is dropped, not carried over: two hits of 1.9 add 2, not 3.
    damage += int(damage_);
    Log::Debug("Damage : " + std::to_string(damage_));
    // The limit itself is survived: with max_damage 100, a total of 100 leaves the target standing
    // and 101 destroys it.
    if (max_damage < damage) MyDestroy();
}

void TargetController::MyDestroy() {
    if (destroyed) return;
    destroyed = true;
    if (simple_mesh) simple_mesh->SetActive(false);
    for (auto& p : parts) {
        if (!p) continue;
        p->SetActive(true);
        Rigidbody* rb = p->GetComponent<Rigidbody>();
        // A part that brings its own body keeps it, but its mass is overwritten below.
        if (!rb) rb = &p->AddComponent<Rigidbody>();
        rb->mass = 0.5f;
        rb->AddRelativeForce({0, 80, -400});
        rb->AddRelativeTorque({50, 30, 60});
        if (auto* c = p->GetComponent<Collider>()) c->isTrigger = true;
    }
    if (destroyed_mesh) {
        destroyed_mesh->SetActive(true);
        if (auto* c = destroyed_mesh->GetComponent<Collider>()) c->isTrigger = true;
    }
    // A group member passes on only its id; its own score, time and mood are used only when it
    // stands alone.
    if (is_group_member) {
        if (group_root) group_root->SendMessage("TargetDestroyed", id);
    } else {
        PlaneCombatTargetGroup::ReportAlone(combatModeController.Get(), has_music_mood, music_mood, float(time_to_add),
                                            score);
    }
    StartCoroutine(SettleParts());
}

Routine TargetController::SettleParts() {
    co_await Wait(5.0f);
    // Each part is checked again, since it may have gone during the wait. A body the part had from
    // the start is removed too.
    for (auto& p : parts)
        if (p)
            if (auto* rb = p->GetComponent<Rigidbody>()) GetApp().Destroy(rb);
}

void Target_collider::Reflect(TypeBuilder<Target_collider>& t) {
    PW_FIELD(t, points);
    PW_FIELD(t, targetController);
    t.Message("Hit", &Target_collider::HitRecord);
    t.Message("Hit", &Target_collider::HitAmount);
}

void Target_collider::HitRecord(const Damage& d) {
    if (targetController) targetController->HitCenter(0, d.player_id, d.damage);
}

void Target_collider::HitAmount(float amount) {
    if (targetController) targetController->HitCenter(0, 0, amount);
}

}  // namespace pw
