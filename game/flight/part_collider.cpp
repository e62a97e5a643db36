/*
 * Relays events from one aircraft part to the object above it: water contact goes up with the part
 * number, weapon damage goes up unchanged.
 */
#include "game/flight/part_collider.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"

namespace pw {

void PartCollider::Reflect(TypeBuilder<PartCollider>& t) {
    PW_FIELD(t, v_type);
    PW_FIELD(t, part_type);
    PW_MESSAGE(t, Hit);
}

void PartCollider::Awake() {
    // The parent is read once; a part without one stays silent, because both senders test
    // root_obj.
    Transform* parent = GetTransform().Parent();
    root_obj = parent ? &parent->GetGameObject() : nullptr;
}

void PartCollider::OnTriggerEnter(Collider& other) {
    Log::Info("Plane Part trigger enter ! ");
    if (!other.GetGameObject().CompareTag("Water")) return;
    Log::Info("Plane Part             >>>>>>>>>>>>>>>WATER ! ");
    if (root_obj) root_obj->SendMessage("WaterEnter", part_type);
}

void PartCollider::Hit(float dmg) {
    if (root_obj) root_obj->SendMessage("Hit", dmg);
}

}  // namespace pw
