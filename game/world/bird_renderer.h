// BirdRenderer: on a bird's visible mesh; its renderer's visibility starts and stops the bird's
// animation (BirdAi.MyBecameVisible / MyBecameInvisible).
#pragma once

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"
#include "game/world/bird_ai.h"

namespace pw {

class BirdRenderer final : public Behaviour {
public:
    Ref<BirdAi> birdController;

    static void Reflect(TypeBuilder<BirdRenderer>& t) { PW_FIELD(t, birdController); }

    void OnBecameVisible() override {
        if (birdController) birdController->MyBecameVisible();
    }
    void OnBecameInvisible() override {
        if (birdController) birdController->MyBecameInvisible();
    }
};

}  // namespace pw
