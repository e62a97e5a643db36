// BulletScript_rigid: a physical bullet, pushed once by its launcher. On its first contact it
// makes its impact effect, sends the amount hit "Hit" with `damage` to what it struck and removes
// itself; a bullet of the other player's aircraft (isRemote) only disappears. Left alone it goes
// after life_time seconds (scaled).
//
// Which object receives the hit: the struck object is the one that carries the body the struck
// collider belongs to (the collider's own object without a body). That object is the receiver when
// ignore_root is set, when it is on layer 20 or when it carries a body; otherwise its parent is
// (or itself at the top of the scene). A receiver on layer 20 or 21 gets the target hit sound.
//
// Sharp edge: the object goes at the end of the frame, and every collider it touches in the same
// physics step (or in a later step of the same frame) reports its own contact; `spent` makes the
// first contact the only one.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/reflect/type_registry.h"
#include "game/combat/damage.h"

namespace pw {

class HitEffect;
class Transform;

class BulletScript_rigid : public Behaviour {
public:
    static constexpr int kWeaponLayer = 20;
    static constexpr int kTargetLayer = 21;

    float life_time = 3.0f;             // s
    float damage = 1.0f;
    bool isRemote = false;
    Ref<GameObject> hit_effect;         // template carrying HitEffect; optional
    bool isExplosive = false;           // not read
    bool ignore_root = false;
    Damage tmp_dmg;                     // not used
    Ref<GameObject> tmp_obj;            // state: the receiver of the last hit
    Ref<Transform> tmp_tr;              // state: the parent used for the last hit
    Ref<HitEffect> hit_effect_controller;   // state: the effect made at the last contact
    Ref<GameObject> hit1;               // state: that effect's object
    Ref<AudioClip> hit_sound_target;    // effect sound when the receiver is on layer 20 or 21

    static void Reflect(TypeBuilder<BulletScript_rigid>& t);
    void Start() override;
    void OnCollisionEnter(const Collision& c) override;

    // The object that a hit on `struck` (a collider's object, or its body's) goes to.
    static GameObject& Receiver(GameObject& struck, bool ignoreRoot);

    bool Spent() const { return spent; }

private:
    Routine Expire();
    bool spent = false;   // the first contact has been handled; the object goes at the frame's end
};

}  // namespace pw
