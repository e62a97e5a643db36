/*
 * Adds the menu's five component types to the type registry as one module named "menu"; a further
 * menu component needs its own line in the callback.
 */
#include "game/menu/menu.h"

#include "engine/reflect/module.h"
#include "game/menu/important_info_window.h"
#include "game/menu/scene_controller_menu.h"
#include "game/menu/scoreline_controller.h"
#include "game/menu/selection_panel.h"
#include "game/menu/selection_panel_track.h"

namespace pw {

void RegisterMenu(App& app) {
    RegisterModule(app, "menu", [](TypeRegistry& t) {
        PW_TYPE(t, SceneController_menu);
        PW_TYPE(t, SelectionPanel);
        PW_TYPE(t, SelectionPanelTrack);
        PW_TYPE(t, ScorelineController);
        PW_TYPE(t, ImportantInfoWindow);
    });
}

}  // namespace pw
