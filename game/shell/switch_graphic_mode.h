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
        t.Field("quality_levels", &SwitchGraphicMode::quality_levels);
        t.Field("actual", &SwitchGraphicMode::actual);
        t.Message("ChangeQualityLevel", &SwitchGraphicMode::ChangeQualityLevel);
    }
    void Start() override;
    void ChangeQualityLevel();

    Ref<Component> sceneController;  // the scene hub, an IShellScene (run-time)
};

}  // namespace pw
