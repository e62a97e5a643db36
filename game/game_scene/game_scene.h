// The game scene: its hub SceneController_game (mode table, vehicle, staged start, pause, fast
// restart), the bank of shared sound clips (Stuff_holder) and the stand-in vehicle of scenes whose
// aircraft is not built yet (StandInVehicle).
//
// Owns: the life of a game scene from its load to the end of a run.
// May call: the engine; cameras (the main camera controller); controls (the input controller), flight (the plane and its scene hub
// interface), modes (the mode table), multiplayer (the match controller), services (the local
// score table), shell (the carrier and the music player), hud (the HUD and the window manager).
// Registers: SceneController_game, Stuff_holder, StandInVehicle, through RegisterGameScene
// (module "game_scene").
#pragma once

namespace pw {

class App;

void RegisterGameScene(App& app);

}  // namespace pw
