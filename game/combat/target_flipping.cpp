/*
 * Counts down a board's resistance and then turns it over in a routine, one step a frame. Hit
 * latches `dead` before it starts Flip, so the score and the turn happen once, and `flipping` is
 * true just while the turn runs.
 */
#include "game/combat/target_flipping.h"

#include <cmath>

#include "engine/core/app.h"
#include "engine/core/transform.h"
#include "game/combat/combat_mode_links.h"

namespace pw {

void Target_flipping::Reflect(TypeBuilder<Target_flipping>& t) {
    PW_FIELD(t, targetController);
    PW_FIELD(t, isImportant);
    PW_FIELD(t, resistance);
    PW_FIELD(t, score);
    PW_FIELD(t, flipped_rot);
    PW_MESSAGE(t, Hit);
}

void Target_flipping::OnEnable() {
    if (!targetController) targetController = GetApp().FindObjectOfType<CombatModeLink>();
}

void Target_flipping::Hit(const Damage& damage) {
    if (dead) return;
    // With the default resistance of 1, a hit of 0.9 counts as 0 and the board stays up.
    resistance -= int(damage.damage);
    if (resistance > 0) return;
    dead = true;
    StartCoroutine(Flip());
}

Routine Target_flipping::Flip() {
    flipping = true;
    if (targetController) targetController->AddScore(isImportant, score);
    while (true) {
        Vector3 e = GetTransform().LocalEulerAngles();
        if (std::fabs(Mathf::DeltaAngle(e.z, flipped_rot)) < 0.01f) {
            // Writes the exact angle, so the last fraction of a degree does not remain.
            GetTransform().SetLocalEulerAngles({e.x, e.y, flipped_rot});
            break;
        }
        float k = Mathf::Clamp01(float(GetApp().GetTime().time));
        GetTransform().SetLocalEulerAngles({e.x, e.y, Mathf::Lerp(e.z, flipped_rot, k)});
        co_await NextFrame();
    }
    flipping = false;
}

}  // namespace pw
