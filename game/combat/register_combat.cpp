/*
 * Enters the combat component types into the type registry as one module named "combat". A
 * component class added to this module needs its own PW_TYPE line in the list, and its definition
 * must be reachable through the includes above. Some listed types, such as HitEffect and Bomb,
 * have no include of their own here and arrive through the other headers.
 */
#include "game/combat/combat.h"

#include "engine/reflect/module.h"
#include "game/combat/debug_weapon.h"
#include "game/combat/debug_weapon_collider.h"
#include "game/combat/plane_combat_target.h"
#include "game/combat/plane_combat_target_group.h"
#include "game/combat/plane_missile.h"
#include "game/combat/spawn_general.h"
#include "game/combat/target_controller.h"
#include "game/combat/target_flipping.h"
#include "game/combat/target_obj.h"
#include "game/combat/target_obj_2.h"
#include "game/combat/usb_missile.h"
#include "game/combat/usb_turret_controller.h"
#include "game/combat/zeppelin_controller.h"
#include "game/combat/zeppelin_path_node.h"
#include "game/combat/pointer_info.h"
#include "game/combat/target_lock_g.h"
#include "game/combat/turret_controller.h"
#include "game/combat/weapon_controller.h"

namespace pw {

void RegisterCombat(App& app) {
    // The lambda captures nothing, so the list depends only on the registry handed to it.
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
        PW_TYPE(t, UsbTurretController);
        // HomingMissile has no entry of its own: its shared fields and the Fire message reach
        // PlaneMissile through the Base call in that class's Reflect.
        PW_TYPE(t, UsbMissile);
        PW_TYPE(t, PlaneMissile);
        PW_TYPE(t, TargetController);
        PW_TYPE(t, Target_collider);
        PW_TYPE(t, Target_flipping);
        PW_TYPE(t, Target_obj);
        PW_TYPE(t, Target_obj_2);
        PW_TYPE(t, PlaneCombatTarget);
        PW_TYPE(t, PlaneCombatTargetGroup);
        PW_TYPE(t, SpawnGeneral);
        PW_TYPE(t, SpawnBalloon);
        PW_TYPE(t, ZeppelinController);
        PW_TYPE(t, ZeppelinPathNode);
    });
}

}  // namespace pw
