#include "game/combat/combat.h"

#include "engine/reflect/module.h"

namespace pw {

void RegisterCombat(App& app) {
    RegisterModule(app, "combat", [](TypeRegistry&) {});
}

}  // namespace pw
