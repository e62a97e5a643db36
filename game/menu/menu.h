// The menu scene: SceneController_menu (the hub: catalogue to panel lists, the back list, the
// camera moves, the notice, the quit dialog and the game or lesson start into a fresh carrier),
// the carousel panels SelectionPanel (scenario, mode, vehicle) and SelectionPanelTrack (tracks
// with their local score lists, ScorelineController lines), and the notice window's stand-in
// ImportantInfoWindow. The panels run on the engine's menu kit (engine/ui): panel manager, bound
// buttons, change-panel buttons, scroll lists, the input manager and the camera's tween player.
//
// Owns: the menu scene and its hand-over to a game.
// May call: the engine; multiplayer (the match controller), hud (the loading screen), services
// (analytics, local score tables), shell (the carrier, the catalogue, the music player), flight
// (the vehicle template's drone flag), cameras (the touch orbit), common.
// Registers: the types above, through RegisterMenu (module "menu").
#pragma once

namespace pw {

class App;

void RegisterMenu(App& app);

}  // namespace pw
