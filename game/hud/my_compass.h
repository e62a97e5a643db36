// MyCompass: the compass strip of the HUD: a texture scrolled by the aircraft's heading. It binds
// to the aircraft's visual body at start1; from then MainGui drives it each frame.
//
// Guarantees: the strip's material (its renderer's own copy) takes the main texture offset x =
// heading x 0.0027, the heading being the visual body's world rotation about the vertical in
// degrees (0 to 360); the offset's y is kept. Before start1, or without a strip, nothing moves.
#pragma once

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class Renderer;

class MyCompass final : public Behaviour {
public:
    Ref<Transform> target;          // the aircraft's visual body, taken at start1
    Ref<Transform> compassDisplay;  // the strip; its renderer's material is scrolled
    float heading = 0;              // degrees
    float offsetCalc = 0;           // texture offset
    bool start = false;             // the compass has its target

    static void Reflect(TypeBuilder<MyCompass>& t);

    void Start() override;
    void MyUpdate();

    static float OffsetFor(float headingDegrees) { return headingDegrees * 0.0027f; }

private:
    Routine StartCR();
    // The strip's renderer, found again only when the strip or its components change.
    Renderer* Strip();

    Ref<GameObject> stripObject_;
    uint64_t stripVersion_ = 0;
    Ref<Renderer> strip_;
};

}  // namespace pw
