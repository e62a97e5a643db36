#include "game/game_scene/game_scene.h"

#include "engine/reflect/module.h"
#include "game/game_scene/scene_controller_game.h"
#include "game/game_scene/stand_in_vehicle.h"
#include "game/game_scene/stuff_holder.h"

namespace pw {

void RegisterGameScene(App& app) {
    RegisterModule(app, "game_scene", [](TypeRegistry& t) {
        PW_TYPE(t, SceneController_game);
        PW_TYPE(t, Stuff_holder);
        PW_TYPE(t, StandInVehicle);
    });
}

}  // namespace pw
