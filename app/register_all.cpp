/*
 * Passes one App through the register function of each game module in a fixed sequence, so a
 * caller sets up the game with a single call.
 */
#include "app/register_all.h"

#include "engine/core/app.h"
#include "game/common/register_common.h"
#include "game/controls/controls.h"
#include "game/flight/flight.h"
#include "game/game_scene/register_game_scene.h"
#include "game/menu/register_menu.h"
#include "game/modes/register_modes.h"
#include "game/multiplayer/register_multiplayer.h"
#include "game/services/register_services.h"
#include "game/shell/register_shell.h"

namespace pw {

// The benchmarks call this after RegisterEngineModules and before an App's first frame.
void RegisterGame(App& app) {
    RegisterCommon(app);
    RegisterGameServices(app);
    RegisterModes(app);
    RegisterMultiplayer(app);
    RegisterMenu(app);
    RegisterShell(app);
    RegisterControls(app);
    RegisterFlight(app);
    RegisterGameScene(app);
}

}  // namespace pw
