/*
 * Casts its ray after the delay, so it strikes what is in line by then, though from the origin and
 * direction fixed at firing.
 */
#include "game/combat/shot_info.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_api.h"

namespace pw {

// Taken by value, so the coroutine keeps its own copy across the wait; a dist of 50 waits 0.5 s.
Routine ShotInfo::Shot(ShotInfo shot) {
    co_await Wait(shot.dist * 0.01);
    QueryFilter filter{LayerMask{~LayerMask::Of(10).value}};
    if (!Physics::Raycast(shot.pos, shot.dir, shot.hit, shot.wpRange, filter) || !shot.hit.collider) co_return;
    shot.tmp_dmg = Damage(shot.pl_id, shot.wpRange, shot.hit.normal, shot.hit.point);
    SendHit(shot.hit.collider->GetGameObject(), shot.tmp_dmg);
}

}  // namespace pw
