#include "game/shell/shell.h"

#include "engine/reflect/module.h"
#include "game/shell/android_quit.h"
#include "game/shell/app_setup.h"
#include "game/shell/build_number_text.h"
#include "game/shell/go_to_scene.h"
#include "game/shell/main_game_setup.h"
#include "game/shell/memory_cleaner.h"
#include "game/shell/music_controller.h"
#include "game/shell/neutral_scene0.h"
#include "game/shell/persistance_controller.h"
#include "game/shell/player_prefs_wiper.h"
#include "game/shell/pre_allocator.h"
#include "game/shell/resolution_controller.h"
#include "game/shell/restart_scene.h"
#include "game/shell/simple_dont_destroy_on_load.h"
#include "game/shell/switch_graphic_mode.h"

namespace pw {

void RegisterShell(App& app) {
    RegisterModule(app, "shell", [](TypeRegistry& t) {
        t.Register<AppSetup>("AppSetup");
        t.Register<AppController>("AppController");
        t.Register<NeutralScene0>("NeutralScene0");
        t.Register<ResolutionController>("ResolutionController");
        t.Register<AASetup>("AASetup");
        t.Register<PersistanceController>("PersistanceController");
        t.Register<BuildNumberText>("BuildNumberText");
        t.Register<MainGameSetup>("MainGameSetup");
        t.Register<MemoryCleaner>("MemoryCleaner");
        t.Register<PreAllocator>("PreAllocator");
        t.Register<PlayerPrefsWiper>("PlayerPrefsWiper");
        t.Register<MusicController>("MusicController");
        t.Register<MainAudioController>("MainAudioController");
        t.Register<SimpleDontDestroyOnLoad>("SimpleDontDestroyOnLoad");
        t.Register<GoToScene>("GoToScene");
        t.Register<RestartScene>("RestartScene");
        t.Register<SwitchGraphicMode>("SwitchGraphicMode");
        t.Register<AndroidQuit>("AndroidQuit");
    });
}

}  // namespace pw
