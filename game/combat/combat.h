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
// Owns: the Damage record and SendHit, the weapons and the projectiles; targets and turrets come
// here too.
// The weapon system is the visual body's IPlaneWeapons (it hears of water, landings and the crash
// through it) and sends each trigger of a match to the peer through the match controller's
// IPlaneNetwork, which the hub hands out.
//
// May call: the engine; common; controls (fire buttons, input), cameras (camera mode), flight (its
// seams); hud (the HUD's info lines and fire buttons); vr (the water-bomb panel).
// Registers: WeaponController, PointerInfo, DebugWeaponCollider, TargetLockG, TurretController and
// the projectile and blast components, through RegisterCombat (module "combat").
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
