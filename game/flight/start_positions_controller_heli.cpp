/*
 * Turns a start index into calls on the scene hub, the game area first and then the vehicle's
 * position.
 */
#include "game/flight/start_positions_controller_heli.h"

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "game/flight/flight_scene.h"

namespace pw {

void StartPositionsController_heli::SetupStartPosition(int id) {
    if (id < 0 || id >= int(startPositions.size())) {
        Log::Error("StartPositionsController_heli ERROR IN SETTING UP START POSITION !!!   Start position requested not existing !!! " +
                   std::to_string(id));
        return;
    }
    const StartPosition& p = startPositions[size_t(id)];
    // Stored before the hub is looked up, so it changes even when none is found.
    actual_start_pos = p.startPos;
    IFlightScene* scene = dynamic_cast<IFlightScene*>(sceneController.Get());
    // Reached when sceneController is unset and also when it holds a behaviour that is not an
    // IFlightScene.
    if (!scene) scene = FindFlightScene(GetApp());
    if (!scene) return;
    if (areaController_active) scene->SetupStartArea(p.gameArea);
    scene->SetupVehicleStartPos(actual_start_pos.Get());
}

}  // namespace pw
