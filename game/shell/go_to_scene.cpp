/*
 * Forwards the scene name set on the component to the App.
 */
#include "game/shell/go_to_scene.h"

#include "engine/core/app.h"

namespace pw {

void GoToScene::Go() { GetApp().LoadScene(sceneName); }

}  // namespace pw
