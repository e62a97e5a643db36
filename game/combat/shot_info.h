// ShotInfo: a ray shot fired later: from pos along dir, wpRange long, after a delay of dist × 0.01 s
// (the time a round takes to travel dist metres at a hundred metres a second). Its hit is a record
// carrying the shooter pl_id and, as its amount, the ray length wpRange: the record has no damage
// value of its own.
#pragma once

#include "engine/math/math.h"
#include "engine/physics/physics_types.h"
#include "engine/routines/routine.h"
#include "game/combat/damage.h"

namespace pw {

struct ShotInfo {
    Vector3 pos;
    Vector3 dir;
    float dist = 0;
    float wpRange = 0;
    RaycastHit hit;
    int pl_id = 0;
    Damage tmp_dmg;

    ShotInfo() = default;
    ShotInfo(Vector3 p, Vector3 dr, float d, float wpr, int pi) : pos(p), dir(dr), dist(d), wpRange(wpr), pl_id(pi) {}

    // Waits, casts against every layer but 10 and sends the hit; start it on the shooter.
    static Routine Shot(ShotInfo shot);
};

}  // namespace pw
