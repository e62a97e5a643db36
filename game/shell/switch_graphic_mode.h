// SwitchGraphicMode: cycles the quality level through `quality_levels` from an interface control
// and shows the new index on the HUD (an empty list does nothing, with an error).
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class SwitchGraphicMode final : public Behaviour {
public:
    std::vector<int> quality_levels;
    int actual = 0;
    bool locked = false;

    static void Reflect(TypeBuilder<SwitchGraphicMode>& t) {
        PW_FIELD(t, quality_levels);
        PW_FIELD(t, actual);
        PW_MESSAGE(t, ChangeQualityLevel);
    }
    void Start() override;
    void ChangeQualityLevel();

    Ref<Component> sceneController;  // the scene hub, an IShellScene (run-time)
};

}  // namespace pw
