/*
 * Numbers the AI waypoints at creation and hides their markers, setting `ready` last so that it
 * vouches for finished ids.
 */
#include "game/world/ai_target_controller.h"

#include "engine/core/game_object.h"
#include "engine/render/renderer.h"

namespace pw {

namespace {
void Number(std::vector<AiTargetInfo>& list) {
    for (size_t i = 0; i < list.size(); ++i) {
        list[i].id = int(i);
        // A waypoint without a transform or renderer still keeps its id.
        if (list[i].pos)
            if (auto* r = list[i].pos->GetGameObject().GetComponent<Renderer>()) r->SetEnabled(false);
    }
}
}  // namespace

void AiTargetController::Awake() {
    for (auto& area : targets) {
        for (size_t g = 0; g < area.groups.size(); ++g) {
            area.groups[g].id = int(g);
            Number(area.groups[g].trgts);
        }
        Number(area.safe_trgts);
    }
    ready = true;
}

}  // namespace pw
