/*
 * Makes one registration at start, choosing the call by the helicopter flag; without a
 * SceneController_game in the scene it does nothing.
 */
#include "game/game_scene/stand_in_vehicle.h"

#include "engine/core/app.h"
#include "game/game_scene/scene_controller_game.h"

namespace pw {

void StandInVehicle::Start() {
    auto* sc = GetApp().FindObjectOfType<SceneController_game>();
    if (!sc) return;
    if (helicopter) sc->RegisterHelicopter(*this, vehicleType);
    else sc->RegisterPlane(*this, waterOnly, canLandOnWater);
}

}  // namespace pw
