// The persistent match controller (MultiplayerNetworkController), as far as the game scene needs
// it. Matches are not available on this platform: nothing leaves the device.
//
// Owns: the match state of a run (match id, the running two-player mode).
// May call: the engine; game_scene (the scene hub it registers with), shell (the carrier).
// Registers: MultiplayerNetworkController, through RegisterMultiplayer (module "multiplayer").
#pragma once

namespace pw {

class App;

void RegisterMultiplayer(App& app);

}  // namespace pw
