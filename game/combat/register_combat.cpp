#include "game/combat/combat.h"

#include "engine/reflect/module.h"
#include "game/combat/debug_weapon.h"
#include "game/combat/debug_weapon_collider.h"
#include "game/combat/pointer_info.h"
#include "game/combat/target_lock_g.h"
#include "game/combat/turret_controller.h"
#include "game/combat/weapon_controller.h"

namespace pw {

void RegisterCombat(App& app) {
    RegisterModule(app, "combat", [](TypeRegistry& t) {
        PW_TYPE(t, WeaponController);
        PW_TYPE(t, PointerInfo);
        PW_TYPE(t, DebugWeaponCollider);
        PW_TYPE(t, DebugWeapon);
        PW_TYPE(t, TargetLockG);
        PW_TYPE(t, TurretController);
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
