// UIPanelManager: the panels of a menu (scene objects) and which of them is in. BringIn switches
// the current panel off and the named one on (its OnEnable runs before the call returns); the
// direction is kept for the panels to read. At start the panel named `startPanel` comes in (the
// first panel when that is empty) and the others go out. One per App (Instance).
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"

namespace pw {

enum class UIDirection { Forwards, Backwards };

class UIPanelManager final : public Behaviour {
public:
    std::vector<Ref<GameObject>> panels;  // scene data
    std::string startPanel;                // scene data

    static void Reflect(TypeBuilder<UIPanelManager>& t);
    static UIPanelManager* Instance(App& app);

    void Awake() override;
    void Start() override;

    // False (error line) for a name that no panel has; the panel in stays in.
    bool BringIn(const std::string& name, UIDirection direction = UIDirection::Forwards);
    bool BringInBack(const std::string& name) { return BringIn(name, UIDirection::Backwards); }
    GameObject* CurrentPanel() const { return current_.Get(); }
    GameObject* FindPanel(const std::string& name) const;
    UIDirection LastDirection() const { return lastDirection_; }
    int ChangesDone() const { return changes_; }

private:
    Ref<GameObject> current_;
    UIDirection lastDirection_ = UIDirection::Forwards;
    int changes_ = 0;
};

}  // namespace pw
