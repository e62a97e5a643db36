// Helpers shared by the HUD's instruments and toggles: a mesh filter made to show a given look,
// and the aircraft's visual body once the scene hub has reached start1.
#pragma once

#include <vector>

#include "engine/core/app.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "game/common/scene_hub.h"
#include "game/hud/hud_scene.h"

namespace pw {

// `holder` shows `look` (a mesh given, not a primitive by name). A missing filter or look: nothing.
inline void ShowLook(MeshFilter* holder, Mesh* look) {
    if (!holder || !look) return;
    holder->SetSharedMesh(look);
}
inline void ShowLook(MeshFilter* holder, const std::vector<Ref<Mesh>>& looks, int index) {
    if (index < 0 || index >= int(looks.size())) return;
    ShowLook(holder, looks[size_t(index)].Get());
}

// True once the game scene's hub reports start1 (false while there is none).
inline bool HudStart1(App& app) {
    IHudScene* hub = FindSceneHub<IHudScene>(app);
    return hub && hub->Start1();
}

// The aircraft's visual body as the hub knows it at start1 (null when there is no hub).
inline Transform* HudSmoothedTarget(App& app) {
    IHudScene* hub = FindSceneHub<IHudScene>(app);
    return hub ? hub->SmoothedTarget() : nullptr;
}

}  // namespace pw
