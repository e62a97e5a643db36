/*
 * Shows one panel of a list at a time: Start picks the first one and hides the others, then
 * BringIn swaps by name.
 */
#include "engine/ui/ui_panel_manager.h"

#include "engine/core/app.h"

namespace pw {

void UIPanelManager::Reflect(TypeBuilder<UIPanelManager>& t) {
    PW_FIELD(t, panels);
    PW_FIELD(t, startPanel);
}

UIPanelManager* UIPanelManager::Instance(App& app) { return app.Instances().Get<UIPanelManager>().Get(); }

void UIPanelManager::Awake() { GetApp().Instances().Set(this); }

void UIPanelManager::Start() {
    GameObject* first = startPanel.empty() ? nullptr : FindPanel(startPanel);
    // A startPanel that matches no panel ends here too, without an error line: the first live
    // entry is taken.
    if (!first)
        for (auto& p : panels)
            if (p) { first = p.Get(); break; }
    for (auto& p : panels)
        if (p && p.Get() != first) p->SetActive(false);
    if (first) {
        first->SetActive(true);
        current_ = first;
    }
}

GameObject* UIPanelManager::FindPanel(const std::string& name) const {
    for (auto& p : panels)
        if (p && p->name == name) return p.Get();
    return nullptr;
}

bool UIPanelManager::BringIn(const std::string& name, UIDirection direction) {
    GameObject* next = FindPanel(name);
    if (!next) {
        Log::Error("UIPanelManager: no panel named \"" + name + "\"");
        return false;
    }
    // Direction and current_ are set before the panel is activated, so its OnEnable reads the new
    // values. Bringing in the current panel again still counts as a change.
    lastDirection_ = direction;
    ++changes_;
    if (current_ && current_.Get() != next) current_->SetActive(false);
    current_ = next;
    next->SetActive(true);
    return true;
}

}  // namespace pw
