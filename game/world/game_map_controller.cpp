#include "game/world/game_map_controller.h"

namespace pw {

void GameMapController::ShowMap() { shown = true; }

void GameMapController::HideMap() { shown = false; }

}  // namespace pw
