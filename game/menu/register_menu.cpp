#include "game/menu/menu.h"

#include "engine/reflect/module.h"
#include "game/menu/scene_controller_menu.h"

namespace pw {

void RegisterMenu(App& app) {
    RegisterModule(app, "menu", [](TypeRegistry& t) {
        t.Register<SceneController_menu>("SceneController_menu");
    });
}

}  // namespace pw
