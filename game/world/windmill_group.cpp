/*
 * Spins each windmill's blades by a small rotation every frame.
 */
#include "game/world/windmill_group.h"

#include "engine/core/app.h"

namespace pw {

void WindmillGroup::Update() {
    const float dt = GetApp().GetTime().deltaTime;
    // turns_[i] goes with windmills[i], so both lists need one length before the loop.
    if (turns_.size() != windmills.size()) turns_.resize(windmills.size());
    for (size_t i = 0; i < windmills.size(); ++i) {
        Transform* blades = windmills[i].blades.Get();
        // Multiplying on the right turns the blades about their own axis, however they stand.
        if (blades) blades->SetLocalRotation(blades->LocalRotation() * turns_[i].Of({0, 0, windmills[i].rot_speed * dt}));
    }
}

}  // namespace pw
