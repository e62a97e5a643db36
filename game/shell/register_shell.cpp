/*
 * Registers the shell's component types with the App's type registry as one module named "shell".
 * RegisterModule hands the registry to the lambda, which names the types one by one; the lambda
 * captures nothing and works on that registry alone. A new shell component needs its header
 * included above and its own line in the list.
 */
#include "game/shell/shell.h"

#include "engine/reflect/module.h"
#include "game/shell/android_quit.h"
#include "game/shell/aa_setup.h"
#include "game/shell/app_controller.h"
#include "game/shell/app_setup.h"
#include "game/shell/build_number_text.h"
#include "game/shell/clear_ez_animator.h"
#include "game/shell/go_to_scene.h"
#include "game/shell/main_game_setup.h"
#include "game/shell/memory_cleaner.h"
#include "game/shell/main_audio_controller.h"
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
        // PW_TYPE is given the class itself, not a string, so a renamed class must be renamed here
        // as well.
        PW_TYPE(t, AppSetup);
        PW_TYPE(t, AppController);
        PW_TYPE(t, NeutralScene0);
        PW_TYPE(t, ResolutionController);
        PW_TYPE(t, AASetup);
        PW_TYPE(t, PersistanceController);
        PW_TYPE(t, BuildNumberText);
        PW_TYPE(t, ClearEzAnimator);
        PW_TYPE(t, MainGameSetup);
        PW_TYPE(t, MemoryCleaner);
        PW_TYPE(t, PreAllocator);
        PW_TYPE(t, PlayerPrefsWiper);
        PW_TYPE(t, MusicController);
        PW_TYPE(t, MainAudioController);
        PW_TYPE(t, SimpleDontDestroyOnLoad);
        PW_TYPE(t, GoToScene);
        PW_TYPE(t, RestartScene);
        PW_TYPE(t, SwitchGraphicMode);
        PW_TYPE(t, AndroidQuit);
    });
}

}  // namespace pw
