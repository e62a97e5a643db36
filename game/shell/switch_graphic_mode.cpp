/*
 * Steps through the listed quality levels on request and reports the new index through the scene
 * hub that Start looked up.
 */
#include "game/shell/switch_graphic_mode.h"

#include "engine/core/app.h"
#include "engine/render/render_system.h"
#include "game/common/scene_hub.h"
#include "game/shell/shell_scene.h"

namespace pw {

void SwitchGraphicMode::Start() {
    sceneController = FindSceneHubComponent<IShellScene>(GetApp());
}

void SwitchGraphicMode::ChangeQualityLevel() {
    if (locked) return;
    if (quality_levels.empty()) {
        Log::Error("SwitchGraphicMode: quality_levels is empty");
        return;
    }
    locked = true;
    actual += 1;
    // With three levels, index 2 steps to 3 and wraps to 0; an authored index below -1 also
    // becomes 0.
    if (actual >= int(quality_levels.size()) || actual < 0) actual = 0;
    if (auto* render = GetApp().GetSystem<RenderSystem>())
        render->Quality().SetQualityLevel(quality_levels[size_t(actual)], true);
    if (auto* scene = dynamic_cast<IShellScene*>(sceneController.Get())) scene->OnScreenMessage("ChangeQualityLevel() :  " + std::to_string(actual));
    locked = false;
}

}  // namespace pw
