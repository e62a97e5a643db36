// The menu scene, as far as the road into a game needs it: SceneController_menu (a fresh carrier
// at each menu start, the match controller, the choices of a game written into the carrier) and the
// menu items (SelectionContent); the start button (a Button_univ of the scene calling CallStart by
// name) starts the stored choice. The panels come later.
//
// Owns: the menu scene's start and its hand-over to a game.
// May call: the engine; multiplayer (the match controller), services (analytics), shell (the
// carrier, the catalogue, the music player).
// Registers: SceneController_menu, through RegisterMenu (module "menu").
#pragma once

namespace pw {

class App;

void RegisterMenu(App& app);

}  // namespace pw
