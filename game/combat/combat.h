// Combat: the hit convention every shot, bullet, blast and missile uses to tell the object it
// struck how hard (the Damage record, sent with the by-name message "Hit"). Receivers that take
// only a bare amount (the player's plane and its part colliders) answer "Hit" with a float and
// never see a Damage record: the engine gives a record only to a handler of that record.
//
// Owns: the Damage record; the weapons, shots, targets and turrets come here.
// May call: the engine; common; flight (the player's aircraft).
// Registers: nothing yet, through RegisterCombat (module "combat").
#pragma once

#include "game/combat/damage.h"

namespace pw {

class App;

void RegisterCombat(App& app);

}  // namespace pw
