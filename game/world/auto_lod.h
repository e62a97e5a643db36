// AutoLOD: switches the renderers on its object and below it (hidden ones too) on within 2000 m of
// the main camera and off beyond, checking ceil(n / 10) of them per frame in turn, so a full pass
// takes at most 10 frames. A renderer's state is changed only when it differs.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class Renderer;

class AutoLOD final : public Behaviour {
public:
    static constexpr float minDist = 2000.0f;           // m
    static constexpr float minSqrDist = 4000000.0f;     // m^2

    Ref<GameObject> mainCamTfm;           // the main camera's object, found at creation
    std::vector<Ref<Renderer>> renderers;  // found at creation
    int index = 0;                         // the next renderer to check

    static void Reflect(TypeBuilder<AutoLOD>& t) { PW_FIELD(t, mainCamTfm); }

    void Awake() override;
    void Update() override;
};

}  // namespace pw
