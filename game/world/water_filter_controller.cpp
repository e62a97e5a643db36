/*
 * Scrolls a material's texture: each frame adds its share of the speed to a stored offset, wraps
 * it and writes it to the material.
 */
#include "game/world/water_filter_controller.h"

#include <cmath>

#include "engine/core/app.h"
#include "engine/core/game_object.h"

namespace pw {

float WaterFilterController::Wrap01(float v) {
    // The offset feeds back into itself, so a NaN or infinity let through would stay in it for
    // good.
    if (!std::isfinite(v)) return 0;
    // For example, -0.25 has floor -1 and gives 0.75, while 1.25 gives 0.25.
    float w = v - std::floor(v);
    // A tiny negative value rounds up to exactly 1 in float.
    return w >= 1.0f ? 0.0f : w;
}

void WaterFilterController::Start() {
    if (!this_renderer) this_renderer = GetComponent<Renderer>();
    if (!this_mat && this_renderer) this_mat = this_renderer->GetMaterialForWrite();
}

void WaterFilterController::LateUpdate() {
    const float dt = GetApp().GetTime().deltaTime;
    actualOffset_.x = Wrap01(actualOffset_.x + offset.x * dt);
    actualOffset_.y = Wrap01(actualOffset_.y + offset.y * dt);
    if (this_mat) this_mat->mainTextureOffset = actualOffset_;
}

}  // namespace pw
