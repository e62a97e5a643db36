#include "game/game_scene/register_game_scene.h"

#include "engine/core/app.h"
#include "game/game_scene/scene_controller_game.h"
#include "game/game_scene/stand_in_vehicle.h"
#include "game/game_scene/stuff_holder.h"

namespace pw {

void RegisterGameScene(App& app) {
    app.Types().Register<SceneController_game>("SceneController_game");
    app.Types().Register<Stuff_holder>("Stuff_holder");
    app.Types().Register<StandInVehicle>("StandInVehicle");
}

}  // namespace pw
