#include "game/menu/menu.h"

#include "engine/reflect/module.h"
#include "game/menu/scene_controller_menu.h"

namespace pw {

void RegisterMenu(App& app) {
    RegisterModule(app, "menu", [](TypeRegistry& t) {
        PW_TYPE(t, SceneController_menu);
    });
}

}  // namespace pw
