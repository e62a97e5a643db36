/*
 * Both handlers only write to the log; neither keeps state or applies damage.
 */
#include "game/combat/debug_weapon_collider.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/physics_types.h"
#include <sstream>

namespace pw {

void DebugWeaponCollider::Reflect(TypeBuilder<DebugWeaponCollider>& t) { PW_MESSAGE(t, Hit); }

void DebugWeaponCollider::OnCollisionEnter(const Collision& c) {
    // A contact whose gameObject is null logs empty parentheses instead of reading a name through
    // it.
    Log::Info("DebugWeaponCollider.OnCollisionEnter(" + (c.gameObject ? c.gameObject->name : std::string()) + ")");
}

void DebugWeaponCollider::Hit(float dmg) {
    std::ostringstream s;
    s << "DebugWeaponCollider.Hit(dmg = " << dmg << ")";
    Log::Info(s.str());
}

}  // namespace pw
