/*
 * Awake enters the manager in its App's instances, where InputBlocked looks it up.
 */
#include "engine/ui/ui_manager.h"

#include "engine/core/app.h"

namespace pw {

void UIManager::Awake() { GetApp().Instances().Set(this); }

bool UIManager::InputBlocked(App& app) {
    UIManager* m = app.Instances().Get<UIManager>().Get();
    return m && m->blockInput;
}

}  // namespace pw
