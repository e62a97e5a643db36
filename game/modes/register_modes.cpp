/*
 * Enters the component types of the game modes in the type registry under one module name; a new
 * mode component needs its include and its line in the list.
 */
#include "game/modes/modes.h"

#include "engine/reflect/module.h"
#include "game/modes/airbus_mode_controller.h"
#include "game/modes/cargo_crate.h"
#include "game/modes/cargo_crate_plane.h"
#include "game/modes/combat_mode_controller.h"
#include "game/modes/combat_mode_controller_plane.h"
#include "game/modes/free_flight_controller.h"
#include "game/modes/game_mode_controller.h"

namespace pw {

void RegisterModes(App& app) {
    RegisterModule(app, "modes", [](TypeRegistry& t) {
        // GameMode has no line of its own: it is the row type of this controller's gameModes
        // field.
        PW_TYPE(t, GameModeController);
        PW_TYPE(t, FreeFlightController);
        PW_TYPE(t, AirbusModeController);
        PW_TYPE(t, CombatModeController);
        PW_TYPE(t, CombatModeController_plane);
        PW_TYPE(t, CargoCrate);
        PW_TYPE(t, CargoCratePlane);
    });
}

}  // namespace pw
