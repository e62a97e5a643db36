#include "game/combat/combat.h"

#include "engine/reflect/module.h"

namespace pw {

void RegisterCombat(App& app) {
    RegisterModule(app, "combat", [](TypeRegistry& t) {
        PW_TYPE(t, BulletScript);
        PW_TYPE(t, BulletScript_rigid);
        PW_TYPE(t, HitEffect);
        PW_TYPE(t, Bomb);
        PW_TYPE(t, bomb_water);
        PW_TYPE(t, ExplosionEffect);
        PW_TYPE(t, explosion_controller);
    });
}

}  // namespace pw
