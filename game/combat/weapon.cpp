/*
 * Registers the weapon record's data members by name with the reflection builder, which is how
 * template values reach them. A member added to the struct stays out of that table until it gets
 * its own PW_FIELD line in this function.
 */
#include "game/combat/weapon.h"

#include "engine/core/game_object.h"

namespace pw {

void Weapon::Reflect(TypeBuilder<Weapon>& t) {
    PW_FIELD(t, weapon_name);
    PW_FIELD(t, is_active);
    PW_FIELD(t, isBomb);
    PW_FIELD(t, isWater);
    PW_FIELD(t, range);
    PW_FIELD(t, damage);
    PW_FIELD(t, type_);
    PW_FIELD(t, burstMode);
    PW_FIELD(t, burst_ratio);
    PW_FIELD(t, burst_shots);
    PW_FIELD(t, fire_ratio);
    PW_FIELD(t, range_affected);
    PW_FIELD(t, bullets);
    PW_FIELD(t, bullets_left);
    PW_FIELD(t, max_bullets);
    PW_FIELD(t, water_tank);
    PW_FIELD(t, handleFireButtons);
    PW_FIELD(t, weapon_disp);
    PW_FIELD(t, isRigid_bullet);
    PW_FIELD(t, shoot_force);
    PW_FIELD(t, bullet_disp);
    PW_FIELD(t, water_disp);
    PW_FIELD(t, active_bullet);
    PW_FIELD(t, autoFire);
}

}  // namespace pw
