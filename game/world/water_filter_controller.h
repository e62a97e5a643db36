// WaterFilterController: scrolls the main texture of a water surface. At start it takes its own
// renderer and that renderer's own material when none is given; late in each frame the offset
// moves by `offset` per second of scaled time and wraps into [0, 1) on each axis (with floor, so
// a negative scroll wraps as well as a positive one).
#pragma once

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/reflect/type_registry.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"

namespace pw {

class WaterFilterController final : public Behaviour {
public:
    float waterSpeed = 0;  // not read
    int selector = 0;      // not read
    Ref<Renderer> this_renderer;
    Ref<Material> this_mat;
    Vector2 offset;        // texture widths per second

    static void Reflect(TypeBuilder<WaterFilterController>& t) {
        PW_FIELD(t, waterSpeed);
        PW_FIELD(t, selector);
        PW_FIELD(t, this_renderer);
        PW_FIELD(t, this_mat);
        PW_FIELD(t, offset);
    }

    void Start() override;
    void LateUpdate() override;

    Vector2 ActualOffset() const { return actualOffset_; }

    // `v` wrapped into [0, 1); a value that is not finite gives 0.
    static float Wrap01(float v);

private:
    Vector2 actualOffset_;
};

}  // namespace pw
