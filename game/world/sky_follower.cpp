/*
 * Keeps the sky dome centred on the followed camera in the horizontal plane and scales it evenly
 * on request.
 */
#include "game/world/sky_follower.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace pw {

// Runs late in the frame, so a camera moved during Update is followed without a frame of lag.
void SkyFollower::LateUpdate() {
    if (!camera_t) return;
    Transform& me = GetTransform();
    const Vector3 cam = camera_t->Position();
    me.SetPosition(Vector3{cam.x, me.Position().y, cam.z});
}

void SkyFollower::ResizeMe(int Scale) {
    if (Scale <= 0) {
        Log::Error("SkyFollower " + GetGameObject().Path() + ": ResizeMe(" + std::to_string(Scale) +
                   ") is no size; the dome keeps its scale");
        return;
    }
    const float s = float(Scale);
    GetTransform().SetLocalScale(Vector3{s, s, s});
}

}  // namespace pw
