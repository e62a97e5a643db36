/*
 * FindAll empties both lists before it refills them, so repeated calls leave no duplicates;
 * ActivateBirds works on whatever the object list holds, whether from the scene data or from such
 * a search.
 */
#include "game/world/bird_manager.h"

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "game/world/bird_ai.h"

namespace pw {

void BirdManager::Reflect(TypeBuilder<BirdManager>& t) {
    PW_FIELD(t, birds);
    PW_FIELD(t, bird_controllers);
    PW_MESSAGE(t, ActivateBirds);
    PW_MESSAGE(t, FindAll);
}

void BirdManager::ActivateBirds() {
    for (auto& b : birds)
        if (b) b->SetActive(true);
}

void BirdManager::FindAll() {
    bird_controllers.clear();
    birds.clear();
    for (BirdAi* b : GetApp().FindObjectsOfType<BirdAi>()) {
        bird_controllers.emplace_back(b);
        birds.emplace_back(&b->GetGameObject());
    }
}

}  // namespace pw
