/*
 * Swaps the preview copy shown under a panel for a copy of another prefab, or for nothing.
 */
#include "game/menu/display_panel.h"

#include "engine/core/app.h"

namespace pw {

void DisplayPanel::Show(App& app, const GameObject* prefab, Transform& panel) {
    if (actual_prefab) app.DestroyImmediate(actual_prefab.Get());
    // Cleared before the early returns, so a missing prefab or a failed copy leaves no reference
    // to the destroyed one.
    actual_prefab = nullptr;
    if (!prefab) return;
    const Vector3 at = central_holder ? central_holder->Position() : panel.Position();
    GameObject* copy = app.Instantiate(*prefab, at, Quaternion::Identity(), &panel);
    if (!copy) return;
    copy->SetActive(true);
    copy->GetTransform().SetLocalScale({1, 1, 1});
    copy->GetTransform().SetLocalRotation(Quaternion::Identity());
    actual_prefab = copy;
}

}  // namespace pw
