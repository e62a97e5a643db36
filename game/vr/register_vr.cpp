/*
 * Registers the VR panel type VR_WaterBombUI under the module name "vr".
 */
#include "game/vr/vr.h"

#include "engine/core/app.h"
#include "engine/reflect/module.h"

namespace pw {

void RegisterVr(App& app) {
    RegisterModule(app, "vr", [&](TypeRegistry& t) { PW_TYPE(t, VR_WaterBombUI); });
}

}  // namespace pw
