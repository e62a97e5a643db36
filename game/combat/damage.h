// Damage: how hard a shot, bullet, blast or missile struck the object it hit. A new one for every
// hit, carried by the by-name message "Hit"; receivers only read it. The amount-only form leaves
// the shooter 0 and the normal and point zero.
//
// A hit is "Hit" sent to one object, never required. Its value is a Damage record (a record hit)
// or a bare float (an amount hit); on the object every component with a "Hit" handler of that
// kind runs it, and a component whose handlers take only the other kind ignores it. SendHit is
// the one way the combat code sends either.
#pragma once

#include "engine/core/game_object.h"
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

// A record hit: handlers taking a Damage run, amount-only handlers do not.
inline void SendHit(GameObject& target, const Damage& dmg) { target.SendMessage("Hit", dmg); }
// An amount hit: handlers taking a number run, record-only handlers do not.
inline void SendHit(GameObject& target, float amount) { target.SendMessage("Hit", amount); }

}  // namespace pw
