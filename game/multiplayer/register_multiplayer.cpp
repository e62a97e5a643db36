#include "game/multiplayer/register_multiplayer.h"

#include "engine/core/app.h"
#include "game/multiplayer/multiplayer_network_controller.h"

namespace pw {

void RegisterMultiplayer(App& app) { app.Types().Register<MultiplayerNetworkController>("MultiplayerNetworkController"); }

}  // namespace pw
