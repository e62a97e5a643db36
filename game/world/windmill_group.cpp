#include "game/world/windmill_group.h"

#include "engine/core/app.h"

namespace pw {

void WindmillGroup::Update() {
    const float dt = GetApp().GetTime().deltaTime;
    for (auto& w : windmills)
        if (w.blades) w.blades->Rotate(Vector3{0, 0, w.rot_speed * dt}, Space::Self);
}

}  // namespace pw
