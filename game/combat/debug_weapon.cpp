/*
 * Fires a copy of bullet_disp from this object's pose on a left mouse press, with fireRate as the
 * least time in seconds between shots.
 */
#include "game/combat/debug_weapon.h"

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"

namespace pw {

void DebugWeapon::Reflect(TypeBuilder<DebugWeapon>& t) {
    PW_FIELD(t, actual_bullet);
    PW_FIELD(t, bullet_disp);
    PW_FIELD(t, shootForce);
    PW_FIELD(t, fireRate);
}

void DebugWeapon::Update() {
    float clock = float(GetApp().GetTime().time);
    if (!Input::GetMouseButtonDown(0) || clock <= next_fireTime) return;
    // With fireRate 0.5, a shot at 10.0 blocks presses up to and including 10.5. The time is set
    // before the template is checked, so a press without a template also starts the wait.
    next_fireTime = clock + fireRate;
    if (!bullet_disp) return;
    actual_bullet = GetApp().Instantiate(*bullet_disp, GetTransform().Position(), GetTransform().Rotation());
    if (actual_bullet)
        if (auto* rb = actual_bullet->GetComponent<Rigidbody>()) rb->AddRelativeForce({0, 0, shootForce});
}

}  // namespace pw
