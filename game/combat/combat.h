// Combat: the hit convention every shot, bullet, blast and missile uses to tell the object it
// struck how hard (the Damage record, sent with the by-name message "Hit"). Receivers that take
// only a bare amount (the player's plane and its part colliders) answer "Hit" with a float and
// never see a Damage record: the engine gives a record only to a handler of that record.
//
// The weapon system (WeaponController, its Weapon records and the aiming pointer PointerInfo),
// DebugWeaponCollider, ICombatScene (what the weapon system reads on the scene hub), and the
// projectiles and blasts that weapons launch: tracers (BulletScript), physical bullets
// (BulletScript_rigid) with their impact effect (HitEffect), bombs (Bomb) and water buckets
// (bomb_water) with their "Setup" and "Drop" messages, the blast look (ExplosionEffect) and the
// wreck explosion of an aircraft (explosion_controller). Layer 20 holds weapons, layer 21 targets.
//
// The enemies and targets: gun turrets (TurretController, leading by InterceptPoint), the missile
// launcher (UsbTurretController) and its homing missiles (UsbMissile, PlaneMissile, on
// HomingMissile), the helicopter-combat targets (Target_flipping, Target_obj), the plane-combat
// targets (TargetController with its Target_collider parts, Target_obj_2, PlaneCombatTarget,
// the groups PlaneCombatTargetGroup), airships (ZeppelinController on ZeppelinPathNode paths)
// and spawn points (SpawnGeneral, SpawnBalloon). They report to the combat modes through the
// links the modes implement (CombatModeLink, PlaneCombatModeLink); plane-combat targets are
// numbered through ICombatTarget.
// The weapon system is the visual body's IPlaneWeapons (it hears of water, landings and the crash
// through it) and sends each trigger of a match to the peer through the match controller's
// IPlaneNetwork, which the hub hands out.
//
// Owns: the Damage record and SendHit, the weapons and the projectiles, the turrets, launchers,
// missiles, targets, airships and spawn points, and the links to the combat modes.
// May call: the engine; common; controls (fire buttons, input), cameras (camera mode), flight;
// hud (the HUD's info lines, fire buttons and red message line); vr (the water-bomb panel); modes and game_scene only
// through CombatModeLink, PlaneCombatModeLink and ICombatScene.
// Registers: WeaponController, PointerInfo, DebugWeaponCollider, TargetLockG, TurretController,
// the projectile and blast components, the launcher, missiles, targets, groups, airships, path
// nodes and spawn points, through RegisterCombat (module "combat").
#pragma once

#include "game/combat/bomb.h"
#include "game/combat/bomb_water.h"
#include "game/combat/bullet_script.h"
#include "game/combat/bullet_script_rigid.h"
#include "game/combat/damage.h"
#include "game/combat/explosion_controller.h"
#include "game/combat/explosion_effect.h"
#include "game/combat/hit_effect.h"
#include "game/combat/i_combat_scene.h"

namespace pw {

class App;

void RegisterCombat(App& app);

}  // namespace pw
