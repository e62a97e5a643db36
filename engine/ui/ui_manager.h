// UIManager: the kit's input manager. While `blockInput` is set, the kit's buttons ignore presses.
// One per App (Instance); no manager blocks nothing.
#pragma once

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class UIManager final : public Behaviour {
public:
    bool blockInput = false;

    static void Reflect(TypeBuilder<UIManager>& t) { PW_FIELD(t, blockInput); }
    void Awake() override;
    void LockInput() { blockInput = true; }
    void UnlockInput() { blockInput = false; }
    static bool InputBlocked(App& app);
};

}  // namespace pw
