/*
 * Enters the multiplayer controller in the App's type registry, as the module "multiplayer".
 */
#include "game/multiplayer/multiplayer.h"

#include "engine/reflect/module.h"
#include "game/multiplayer/multiplayer_network_controller.h"

namespace pw {

void RegisterMultiplayer(App& app) {
    RegisterModule(app, "multiplayer", [](TypeRegistry& t) {
        PW_TYPE(t, MultiplayerNetworkController);
    });
}

}  // namespace pw
