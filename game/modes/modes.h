// The game modes, as far as the game scene needs them now: the mode table (GameModeController
// and its GameMode rows) and the free-flight mode's staged start.
//
// Owns: what a mode adds to a run (its countdown, its start).
// May call: the engine; game_scene (the scene hub a mode runs in).
// Registers: GameModeController, FreeFlightController, through RegisterModes (module "modes").
#pragma once

namespace pw {

class App;

void RegisterModes(App& app);

}  // namespace pw
