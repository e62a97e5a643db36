// The shell of the game: the boot objects (AppSetup, AppController), the loader of the loader
// scenes (NeutralScene0), the device profile (ResolutionController, AASetup), the carrier of a
// run's choices (PersistanceController), the catalogue (MainGameSetup), the music player and sound
// pool, the build number, scene housekeeping and the small scene switches.
//
// Owns: the road from boot through the loader scenes into the menu and the games, and what
// survives a scene load.
// May call: the engine; common (interface texts, VR switch), game_scene (the scene hub), menu (the
// menu items), services (analytics, the local score table).
// Registers: the types above, through RegisterShell (module "shell").
#pragma once

namespace pw {

class App;

void RegisterShell(App& app);

}  // namespace pw
