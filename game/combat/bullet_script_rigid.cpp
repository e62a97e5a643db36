/*
 * Settles a physical bullet's first contact and then removes the bullet. OnCollisionEnter makes
 * the effect, asks Receiver which object takes the hit, and sends the damage there. Expire runs
 * beside it from Start and removes a bullet that has struck nothing.
 */
#include "game/combat/bullet_script_rigid.h"

#include "engine/core/app.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/rigidbody.h"
#include "game/combat/hit_effect.h"

namespace pw {

void BulletScript_rigid::Reflect(TypeBuilder<BulletScript_rigid>& t) {
    PW_FIELD(t, life_time);
    PW_FIELD(t, damage);
    PW_FIELD(t, isRemote);
    PW_FIELD(t, hit_effect);
    PW_FIELD(t, isExplosive);
    PW_FIELD(t, ignore_root);
    PW_FIELD(t, hit_sound_target);
}

void BulletScript_rigid::Start() { StartCoroutine(Expire()); }

Routine BulletScript_rigid::Expire() {
    co_await Wait(life_time);
    GetApp().Destroy(&GetGameObject());
}

// Climbs one level at most. A plain part without a body, on layer 0 and under a parent, passes the
// hit to that parent; the same part on layer 20 keeps it, and so does one on layer 21 if it has a
// body.
GameObject& BulletScript_rigid::Receiver(GameObject& struck, bool ignoreRoot) {
    if (ignoreRoot || struck.Layer() == kWeaponLayer || struck.GetComponent<Rigidbody>()) return struck;
    Transform* parent = struck.GetTransform().Parent();
    return parent ? parent->GetGameObject() : struck;
}

void BulletScript_rigid::OnCollisionEnter(const Collision& c) {
    // A contact without a collider returns before spent is set, so it does not use up the bullet's
    // one hit.
    if (spent || !c.collider) return;
    spent = true;
    if (!isRemote) {
        if (hit_effect) {
            hit1 = GetApp().Instantiate(*hit_effect, GetTransform().Position(), Quaternion::Identity());
            hit_effect_controller = hit1 ? hit1->GetComponent<HitEffect>() : nullptr;
        }
        GameObject& struck = c.rigidbody ? c.rigidbody->GetGameObject() : c.collider->GetGameObject();
        GameObject& receiver = Receiver(struck, ignore_root);
        // Stays null when the struck object takes the hit itself, so a set value means the parent
        // took it.
        tmp_tr = &receiver != &struck ? &receiver.GetTransform() : nullptr;
        tmp_obj = &receiver;
        // The receiver's layer decides the sound, not the struck part's: a part on layer 0 whose
        // parent is on layer 21 still gets the target sound.
        int layer = receiver.Layer();
        if ((layer == kWeaponLayer || layer == kTargetLayer) && hit_effect_controller)
            hit_effect_controller->sound_effect = hit_sound_target;
        receiver.SendMessage("Hit", damage);
    }
    GetApp().Destroy(&GetGameObject());
}

}  // namespace pw
