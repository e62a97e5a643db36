/*
 * Shows or hides the panel through an instance that Awake registers with the App, so callers need
 * no reference to the component.
 */
#include "game/vr/vr_water_bomb_ui.h"

#include "engine/core/app.h"
#include "engine/core/game_object.h"

namespace pw {

void VR_WaterBombUI::Awake() {
    GetApp().Instances().Set(this);
    if (canvas) canvas->SetActive(false);
}

VR_WaterBombUI* VR_WaterBombUI::Instance(App& app) { return app.Instances().Get<VR_WaterBombUI>().Get(); }

void VR_WaterBombUI::SetActive(App& app, bool active) {
    VR_WaterBombUI* ui = Instance(app);
    if (ui && ui->canvas) ui->canvas->SetActive(active);
}

}  // namespace pw
