// Damage: how hard a shot, bullet, blast or missile struck the object it hit. A new one for every
// hit, carried by the by-name message "Hit"; receivers only read it. The amount-only form leaves
// the shooter 0 and the normal and point zero. A plain record of the lowest folder that reads it:
// the helicopter takes it here, the weapons (game/combat/damage.h) send it.
#pragma once

#include "engine/math/math.h"

namespace pw {

struct Damage {
    int player_id = 0;      // the shooting player's number (the weapon system's player_index)
    float damage = 0;
    Vector3 hit_normal;     // world space
    Vector3 hit_point;      // world space

    Damage() = default;
    Damage(int pl, float dmg, Vector3 hn, Vector3 hp) : player_id(pl), damage(dmg), hit_normal(hn), hit_point(hp) {}
    explicit Damage(float dmg) : damage(dmg) {}
};

}  // namespace pw
