#include "game/modes/modes.h"

#include "engine/reflect/module.h"
#include "game/modes/free_flight_controller.h"
#include "game/modes/game_mode_controller.h"

namespace pw {

void RegisterModes(App& app) {
    RegisterModule(app, "modes", [](TypeRegistry& t) {
        t.Register<GameModeController>("GameModeController");
        t.Register<FreeFlightController>("FreeFlightController");
    });
}

}  // namespace pw
