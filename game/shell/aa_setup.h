// AASetup: applies a device profile's quality level when the profile is set up.
#pragma once

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"
#include "game/shell/resolution_controller.h"

namespace pw {

class AASetup final : public Behaviour {
public:
    int aa_level = 0;

    static void Reflect(TypeBuilder<AASetup>& t) {
        PW_FIELD(t, aa_level);
        PW_MESSAGE(t, SetupResolution);
    }
    void SetupResolution(const DeviceInfo& dev);
};

}  // namespace pw
