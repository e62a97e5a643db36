// HeliController2: contacts (impact damage, touch-down on the landing gear, lift-off), the pad's
// charge and repair, weapon hits and the crash.
#include "engine/audio/audio_source.h"
#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "game/flight/flight_scene.h"
#include "game/flight/heli_controller2.h"

namespace pw {

// Turns contacts and weapon hits into lost life, landings and a single crash sequence.
// OnCollisionEnter and Hit both lower life and start DestroyHeli once it is no longer positive;
// destroyCheck lets only the first start go through. OnCollisionStay sets landed, directly or
// through PadLanding, and OnCollisionExit undoes it through TakeOff. The hit sound and the pad's
// charging loop share audioSource2.
void HeliFlingRotorMesh(GameObject& mesh, const Vector3& push) {
    mesh.AddComponent<BoxCollider>();
    auto& body = mesh.AddComponent<Rigidbody>();
    mesh.GetTransform().SetParent(nullptr);
    body.AddForce(push);
}

void HeliController2::OnCollisionEnter(const Collision& c) {
    float v = c.relativeVelocity.Magnitude();
    // The negated test also turns away a NaN speed, which would otherwise spoil life for good. A
    // contact at speed 12 takes 12 off life; one at exactly 1 takes nothing.
    if (!(v > 1) || !started) return;
    IFlightScene* scene = Scene();
    if (audioSource2) {
        audioSource2->clip = scene ? scene->HitClip() : nullptr;
        audioSource2->loop = false;
        audioSource2->volume = v / 10 + 1;
        audioSource2->Play();
    }
    life -= v;
    if (scene) scene->UpdateDamage(life, maxLife);
    if (life <= 0) StartCoroutine(DestroyHeli());
}

// Needs at least one contact with a non-null thisCollider, which OnCollisionStay checks first. The
// match is on the object holding the collider, so a child of a gear object does not count.
bool HeliController2::GearTouches(const Collision& c) const {
    const Collider* own = c.contacts[0].thisCollider;
    for (const auto& gear : landingGear_obj)
        if (gear && gear.Get() == &own->GetGameObject()) return true;
    return false;
}

void HeliController2::OnCollisionStay(const Collision& c) {
    // Contact reports repeat while the helicopter rests, so landed keeps the touch-down from
    // running again.
    if (c.contacts.empty() || landed || !(thrustInput < HeliController2::kLandingThrust) || !c.contacts[0].thisCollider) return;
    if (!GearTouches(c)) return;  // only the first contact point is looked at
    if (c.gameObject && c.gameObject->CompareTag("LandingZone_heli")) PadLanding();
    else landed = true;  // any ground: no charge, no repair, no report
}

void HeliController2::OnCollisionExit(const Collision& c) {
    if (landed) TakeOff();
}

void HeliController2::PadLanding() {
    Log::Debug("PAD LANDING");
    landed = true;
    batteryCharge = 6;
    danniFix = 6;
    IFlightScene* scene = Scene();
    if (GameObject* mode = scene ? scene->GameModeRoot() : nullptr) mode->SendMessage("Landed");
    if (scene) scene->UpdateDamage(life, maxLife);
    if (GameObject* table = scene ? scene->GameModeTable() : nullptr) table->SendMessage("Landed");
    HeliPlayChargingLoop(audioSource2.Get(), scene ? scene->ChargingClip() : nullptr);
}

void HeliController2::TakeOff() {
    Log::Debug("TAKE OFF!!!");
    landed = false;
    batteryCharge = 0;
    danniFix = 0;
    IFlightScene* scene = Scene();
    AudioClip* charging = scene ? scene->ChargingClip() : nullptr;
    // The clip is compared so that a hit sound playing on the same source is not cut short.
    if (audioSource2 && audioSource2->IsPlaying() && audioSource2->clip.Get() == charging) audioSource2->Stop();
}

Routine HeliController2::Hit(Damage dmg_info) {
    // With life 5, a hit of 8 leaves -3; later hits then skip the subtraction and the report.
    if (life >= 0) {
        life -= dmg_info.damage;
        if (IFlightScene* scene = Scene()) scene->UpdateDamage(life, maxLife);
    }
    if (life <= 0) {
        co_await Wait(0.1);
        StartCoroutine(DestroyHeli());
    }
}

Routine HeliController2::DestroyHeli() {
    if (destroyCheck) co_return;  // the crash runs once
    batteryEffector = 0;
    // Set before the first wait, so a second start during the waits returns at once.
    destroyCheck = true;
    if (rb_) {
        rb_->AddForce({0, -5, 0});
        rb_->AddTorque({10, -5, 5});
    }
    if (engine_) engine_->Stop();
    destroyed = true;
    struct Fling { Ref<GameObject>& mesh; Vector3 push; } flings[] = {{mainRotorMesh, {8, -15, 1}}, {secRotorMesh, {1, -3, 3}}};
    for (auto& f : flings)
        if (f.mesh) HeliFlingRotorMesh(*f.mesh, f.push);
    IFlightScene* scene = Scene();
    if (scene) scene->OnScreenMessage("CRASH !!!");
    if (GameObject* mode = scene ? scene->GameModeRoot() : nullptr) mode->SendMessage("Crash");
    co_await Wait(2);
    // The scene is looked up again after each wait, since it may have changed while the routine
    // was suspended.
    if ((scene = Scene())) scene->ShowEndWindow(crash_message, "", 0);
    co_await Wait(0.1);
    if ((scene = Scene())) scene->PauseFromWindows();
}

}  // namespace pw
