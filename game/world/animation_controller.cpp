/*
 * Start looks up the object's own animation player and copies each listed speed to the clip state
 * of that name; without a player it stops, logging an error only if speeds were listed.
 */
#include "game/world/animation_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace pw {

void AnimationController::Start() {
    this_animation = GetComponent<Animation>();
    if (!this_animation) {
        if (!anim_state_infos.empty())
            Log::Error("AnimationController " + GetGameObject().Path() + ": no animation player on the object");
        return;
    }
    for (const auto& info : anim_state_infos) (*this_animation)[info.name].speed = info.speed;
}

}  // namespace pw
