/*
 * Wears down an object's resistance, then scores it and throws it about as a physical body. `dead`
 * splits Hit in two: before it is set, hits only count down; afterwards they only push, without
 * scoring again.
 */
#include "game/combat/target_obj.h"

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"
#include "game/combat/combat_mode_links.h"

namespace pw {

void Target_obj::Reflect(TypeBuilder<Target_obj>& t) {
    PW_FIELD(t, targetController);
    PW_FIELD(t, isImportant);
    PW_FIELD(t, resistance);
    PW_FIELD(t, score);
    PW_MESSAGE(t, Hit);
}

void Target_obj::OnEnable() {
    if (!targetController) targetController = GetApp().FindObjectOfType<CombatModeLink>();
}

void Target_obj::Knock(Rigidbody& rb, const Damage& damage) {
    rb.mass = 0.2f;
    rb.AddForceAtPosition(-damage.hit_normal * 80.0f, damage.hit_point);
    rb.AddTorque({80, 60, 80});
}

void Target_obj::Hit(const Damage& damage) {
    if (dead) {
        if (auto* rb = GetComponent<Rigidbody>()) Knock(*rb, damage);
        return;
    }
    // Whole points only: a hit of 2.7 on a resistance of 3 leaves 1.
    resistance -= int(damage.damage);
    if (resistance > 0) return;
    dead = true;
    if (targetController) targetController->AddScore(isImportant, score);
    Rigidbody* rb = GetComponent<Rigidbody>();
    if (!rb) rb = &GetGameObject().AddComponent<Rigidbody>();
    Knock(*rb, damage);
}

}  // namespace pw
