/*
 * Runs the registration function of each game folder on one App, in a fixed sequence. The App is
 * the only thing passed along, and no call reports a result. A new folder's function has to be
 * added to this list to take part.
 */
#include "game/register_game.h"

#include "engine/core/app.h"
#include "game/cameras/cameras.h"
#include "game/combat/combat.h"
#include "game/common/common.h"
#include "game/controls/controls.h"
#include "game/flight/flight.h"
#include "game/game_scene/game_scene.h"
#include "game/hud/hud.h"
#include "game/menu/menu.h"
#include "game/modes/modes.h"
#include "game/multiplayer/multiplayer.h"
#include "game/services/services.h"
#include "game/shell/shell.h"
#include "game/vr/vr.h"
#include "game/world/world.h"

namespace pw {

void RegisterGame(App& app) {
    RegisterCommon(app);
    RegisterGameServices(app);
    RegisterModes(app);
    RegisterMultiplayer(app);
    RegisterMenu(app);
    RegisterShell(app);
    RegisterControls(app);
    RegisterCameras(app);
    RegisterFlight(app);
    RegisterWorld(app);
    RegisterHud(app);
    RegisterVr(app);
    RegisterCombat(app);
    RegisterGameScene(app);
}

}  // namespace pw
