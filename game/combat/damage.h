// SendHit: how the weapons deliver a Damage record (game/flight/damage.h, where the helicopter
// reads it) or a bare amount.
//
// A hit is "Hit" sent to one object, never required. Its value is a Damage record (a record hit)
// or a bare float (an amount hit); on the object every component with a "Hit" handler of that
// kind runs it, and a component whose handlers take only the other kind ignores it. SendHit is
// the one way the combat code sends either.
#pragma once

#include "engine/core/game_object.h"
#include "engine/math/math.h"
#include "game/flight/damage.h"

namespace pw {

// A record hit: handlers taking a Damage run, amount-only handlers do not.
inline void SendHit(GameObject& target, const Damage& dmg) { target.SendMessage("Hit", dmg); }
// An amount hit: handlers taking a number run, record-only handlers do not.
inline void SendHit(GameObject& target, float amount) { target.SendMessage("Hit", amount); }

}  // namespace pw
