/*
 * Takes a bomb from hanging to blast through two coroutines joined by the flag activated. Setup
 * keeps the aircraft's body, Drop copies the motion from it and raises the flag after a short
 * wait, and a contact starts Explode only while the flag is up. Setup therefore has to come before
 * Drop for the bomb to inherit any speed.
 */
#include "game/combat/bomb.h"

#include "engine/audio/audio_source.h"
#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/joints.h"
#include "engine/physics/physics_api.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "game/combat/explosion_effect.h"
#include "game/common/particle_system_extensions.h"

namespace pw {

void Bomb::Reflect(TypeBuilder<Bomb>& t) {
    PW_FIELD(t, emitter);
    PW_FIELD(t, power);
    PW_FIELD(t, explosion_range);
    PW_FIELD(t, notWater);
    PW_FIELD(t, joint);
    PW_FIELD(t, explosion_effect);
    PW_FIELD(t, layerMask);
    // The weapon system hands over its body as it holds it (a Ref) or as a plain pointer.
    t.Message("Setup", &Bomb::Setup);
    t.Message("Setup", &Bomb::SetupBody);
    PW_MESSAGE(t, Drop);
}

void Bomb::Setup(Ref<Rigidbody> rigid) {
    Log::Info("Bomb        Setup()");
    origin_rigidbody = rigid;
}

void Bomb::SetupBody(Rigidbody* body) { Setup(Ref<Rigidbody>(body)); }

Routine Bomb::Drop() {
    Rigidbody* rb = GetComponent<Rigidbody>();
    // A body is added only if the bomb has none, so the velocity calls below have one to act on.
    if (!rb) rb = &GetGameObject().AddComponent<Rigidbody>();
    rb->interpolation = RigidbodyInterpolation::Interpolate;
    if (origin_rigidbody) {
        rb->SetVelocity(origin_rigidbody->Velocity());
        rb->SetAngularVelocity(origin_rigidbody->AngularVelocity());
        rb->AddForce(origin_rigidbody->Velocity());
    } else {
        Log::Warning("Bomb: dropped with no aircraft body, it falls from rest");
    }
    GetTransform().SetParent(nullptr);
    rb->mass = 1;
    rb->drag = 0;
    rb->angularDrag = 1;
    // A trigger collider gets no collision contacts, so OnCollisionEnter depends on the collider
    // being solid from here on.
    if (auto* col = GetComponent<Collider>()) col->isTrigger = false;
    if (emitter) ParticleSystemExtensions::Emit(emitter.Get(), true);
    co_await Wait(0.1);
    activated = true;
}

void Bomb::OnCollisionEnter(const Collision&) {
    if (!activated) return;
    StartCoroutine(Explode());
}

Routine Bomb::Explode() {
    activated = false;   // a bomb explodes once
    if (auto* r = GetComponent<Renderer>()) r->SetEnabled(false);
    if (auto* audio = GetComponent<AudioSource>()) audio->Play();
    // As a trigger again, the hidden bomb blocks nothing while it waits to be removed.
    if (auto* col = GetComponent<Collider>()) col->isTrigger = true;
    if (explosion_effect) explosion_effect->Explode();
    if (auto* rb = GetComponent<Rigidbody>()) GetApp().Destroy(rb);

    colliders.clear();
    // The whole list is gathered before the first hit goes out, so what the receivers do cannot
    // disturb the search; each entry is tested again just before its hit.
    for (Collider* c : Physics::OverlapSphere(GetTransform().Position(), explosion_range, QueryFilter{layerMask}))
        colliders.emplace_back(c);
    // The message carries a bare float, the form of an amount hit: power 10 goes out as 10.0, the
    // same at any distance within the range.
    float amount = float(power);
    for (auto& c : colliders)
        if (c) c->GetGameObject().SendMessage("Hit", amount);

    // The audio source sits on this object, so removing it at once would cut the sound off.
    co_await Wait(3.0);
    GetApp().Destroy(&GetGameObject());
}

}  // namespace pw
