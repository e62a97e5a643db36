// Combat: the hit convention every shot, bullet, blast and missile uses to tell the object it
// struck how hard (the Damage record, sent with the by-name message "Hit"). Receivers that take
// only a bare amount (the player's plane and its part colliders) answer "Hit" with a float and
// never see a Damage record: the engine gives a record only to a handler of that record.
//
// Owns: the Damage record and SendHit; the weapon system (WeaponController, its Weapon records
// and the aiming pointer PointerInfo), DebugWeaponCollider, and ICombatScene (what the weapon
// system reads on the scene hub). Shots, targets and turrets come here too.
// May call: the engine; common; controls (fire buttons, input), cameras (camera mode), flight;
// hud (the HUD's info lines and fire buttons).
// Registers: WeaponController, PointerInfo, DebugWeaponCollider, through RegisterCombat
// (module "combat").
#pragma once

#include "game/combat/damage.h"
#include "game/combat/i_combat_scene.h"

namespace pw {

class App;

void RegisterCombat(App& app);

}  // namespace pw
