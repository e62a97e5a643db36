// The world of a game scene. So far only the full-screen map's switch: GameMapController shows
// and hides the map when the pause menu opens and closes.
//
// Does not (yet): draw the map, its markers, the game areas, fans, birds or levels of detail.
//
// Owns: the map's shown state.
// May call: the engine.
// Registers: the types below through RegisterWorld (module "world").
#pragma once

#include "game/world/game_map_controller.h"

namespace pw {

class App;

void RegisterWorld(App& app);

}  // namespace pw
