/*
 * Hands over to the loader scene, which picks the destination.
 */
#include "game/shell/restart_scene.h"

#include "engine/core/app.h"

namespace pw {

void RestartScene::Go() { GetApp().LoadScene("NeutralScene1"); }

}  // namespace pw
