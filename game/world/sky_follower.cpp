#include "game/world/sky_follower.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace pw {

void SkyFollower::LateUpdate() {
    if (!camera_t) return;
    Transform& me = GetTransform();
    // Without a parent the camera's world position is its local one: read so, its move this frame
    // does not have its world matrix worked out here.
    const Vector3 cam = camera_t->Parent() ? camera_t->Position() : camera_t->LocalPosition();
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
