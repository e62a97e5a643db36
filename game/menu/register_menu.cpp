#include "game/menu/register_menu.h"

#include "engine/core/app.h"
#include "game/menu/scene_controller_menu.h"

namespace pw {

void RegisterMenu(App& app) { app.Types().Register<SceneController_menu>("SceneController_menu"); }

}  // namespace pw
