/*
 * Gives an object two ways to be hit, which share `life`, `dead` and Report but end differently.
 * HitAmount is a routine that smokes, drops and finally removes the object; HitRecord throws it
 * with Target_obj's knock and schedules no removal. Whichever brings life to 0 first sets `dead`,
 * so one report goes out.
 */
#include "game/combat/target_obj_2.h"

#include "engine/audio/audio_source.h"
#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "game/combat/combat_mode_links.h"
#include "game/combat/plane_combat_target_group.h"
#include "game/combat/target_obj.h"
#include "game/common/particle_system_extensions.h"

namespace pw {

void Target_obj_2::Reflect(TypeBuilder<Target_obj_2>& t) {
    PW_FIELD(t, id);
    PW_FIELD(t, is_group_member);
    PW_FIELD(t, combatModeController);
    PW_FIELD(t, has_music_mood);
    PW_FIELD(t, music_mood);
    PW_FIELD(t, explosionEffect);
    PW_FIELD(t, smokeEffect);
    PW_FIELD(t, isImportant);
    PW_FIELD(t, life);
    PW_FIELD(t, max_life);
    PW_FIELD(t, score);
    PW_FIELD(t, dieTime);
    PW_FIELD(t, time_to_add);
    t.Message("Hit", &Target_obj_2::HitAmount);
    t.Message("Hit", &Target_obj_2::HitRecord);
}

void Target_obj_2::OnEnable() {
    if (!combatModeController) combatModeController = GetApp().FindObjectOfType<PlaneCombatModeLink>();
}

Routine Target_obj_2::HitAmount(float amount) {
    if (dead) co_return;
    life -= int(amount);
    if (life > 0) {
        // With max_life 100 the smoke starts at a life of 75, and each further hit that it
        // survives asks for it again.
        if (0.75f * float(max_life) >= float(life) && smokeEffect) ParticleSystemExtensions::Emit(smokeEffect.Get(), true);
        co_return;
    }
    // Set before the wait below, so amount hits during dieTime are ignored and only one removal is
    // scheduled.
    dead = true;
    Rigidbody* rb = GetComponent<Rigidbody>();
    if (!rb) rb = &GetGameObject().AddComponent<Rigidbody>();
    // A kinematic body does not answer to forces, so this has to come before the push.
    rb->isKinematic = false;
    rb->useGravity = true;
    rb->AddForce({0, 10, 0});
    rb->AddTorque({80, 60, 80});
    if (explosionEffect) {
        explosionEffect->Emit(30);
        if (auto* audio = GetComponent<AudioSource>()) audio->Play();
    }
    // Reported before the wait, so the group or mode learns of the death at once and not dieTime
    // later.
    Report();
    co_await Wait(dieTime);
    GetApp().Destroy(&GetGameObject());
}

void Target_obj_2::HitRecord(const Damage& damage) {
    if (dead) {
        // This also knocks an object that an amount hit has killed and that is still waiting out
        // its dieTime.
        if (auto* rb = GetComponent<Rigidbody>()) Target_obj::Knock(*rb, damage);
        return;
    }
    life -= int(damage.damage);
    if (life > 0) return;
    dead = true;
    Rigidbody* rb = GetComponent<Rigidbody>();
    if (!rb) rb = &GetGameObject().AddComponent<Rigidbody>();
    Target_obj::Knock(*rb, damage);
    Report();
}

void Target_obj_2::Report() {
    if (is_group_member) {
        if (auto* group = PlaneCombatTargetGroup::Of(GetGameObject())) group->TargetDestroyed(id);
        return;
    }
    PlaneCombatTargetGroup::ReportAlone(combatModeController.Get(), has_music_mood, music_mood, float(time_to_add),
                                        score);
}

}  // namespace pw
