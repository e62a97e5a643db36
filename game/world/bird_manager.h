// BirdManager: the scene's birds, for the bird catcher mode: ActivateBirds switches every bird
// object of the list on (missing entries skipped); FindAll fills both lists from the scene's
// BirdAi components, in the same order.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class BirdAi;

class BirdManager final : public Behaviour {
public:
    std::vector<Ref<GameObject>> birds;
    std::vector<Ref<BirdAi>> bird_controllers;

    static void Reflect(TypeBuilder<BirdManager>& t);

    void ActivateBirds();
    void FindAll();
};

}  // namespace pw
