#include "game/modes/register_modes.h"

#include "engine/core/app.h"
#include "game/modes/free_flight_controller.h"
#include "game/modes/game_mode_controller.h"

namespace pw {

void RegisterModes(App& app) {
    app.Types().Register<GameModeController>("GameModeController");
    app.Types().Register<FreeFlightController>("FreeFlightController");
}

}  // namespace pw
