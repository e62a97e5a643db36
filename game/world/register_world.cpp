#include "game/world/world.h"

#include "engine/core/app.h"
#include "engine/reflect/module.h"

namespace pw {

void RegisterWorld(App& app) {
    RegisterModule(app, "world", [&](TypeRegistry& t) { PW_TYPE(t, GameMapController); });
}

}  // namespace pw
