/*
 * Gathers the objects into `items_found` first and acts in a second pass, so the search is over
 * before an object is destroyed or switched off.
 */
#include "game/shell/clear_ez_animator.h"

#include "engine/core/app.h"
#include "engine/ui/ui_tween_player.h"

namespace pw {

void ClearEzAnimator::Start() {
    App& app = GetApp();
    items_found.clear();
    for (UIAnimDriver* d : app.FindObjectsOfType<UIAnimDriver>(true)) items_found.push_back(&d->GetGameObject());
    for (auto& g : items_found) {
        if (!g) continue;
        if (destroy) app.Destroy(g.Get());
        else g->SetActive(false);
    }
}

}  // namespace pw
