/*
 * Flies a missile from launch to blast with a per-frame Update and several coroutines that share
 * the flags armed, exploded and burnedOut. Fire releases the body, starts the Expire timer and
 * arms the missile; until then Update and the trigger callback do nothing. Both of these can start
 * Detonate, which deals the blast and removes the object. Subclasses add their own effects through
 * the launch, burnout and detonation hooks.
 */
#include "game/combat/homing_missile.h"

#include "engine/audio/audio_source.h"
#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_api.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "game/combat/i_combat_scene.h"
#include "game/combat/look_rotation.h"
#include "game/combat/turret_controller.h"

namespace pw {

namespace {

float Clock(App& app) { return float(app.GetTime().time); }

}  // namespace

void HomingMissile::Reflect(TypeBuilder<HomingMissile>& t) {
    PW_FIELD(t, isHoming);
    PW_FIELD(t, homing_speed);
    PW_FIELD(t, power);
    PW_FIELD(t, detect_range);
    PW_FIELD(t, explosion_range);
    PW_FIELD(t, target);
    PW_FIELD(t, explosion);
    PW_FIELD(t, sceneController);
    PW_FIELD(t, thrust_power);
    PW_FIELD(t, thrust_time);
    PW_FIELD(t, power_2);
    PW_MESSAGE(t, Fire);
}

void HomingMissile::Awake() { TurretController::FindHub(GetApp(), sceneController); }

void HomingMissile::OnEnable() { TurretController::FindHub(GetApp(), sceneController); }

Routine HomingMissile::Fire(Transform* tgt) {
    TurretController::FindHub(GetApp(), sceneController);
    auto* hub = dynamic_cast<ICombatScene*>(sceneController.Get());
    target = tgt;
    GetTransform().SetParent(nullptr, true);
    if (auto* c = GetComponent<Collider>()) c->isTrigger = true;
    thrust_endTime = Clock(GetApp()) + thrust_time;
    if (auto* rb = GetComponent<Rigidbody>()) {
        rb->isKinematic = false;
        rb->useGravity = false;
        rb->AddRelativeForce({0, 0, 2 * thrust_power});
    }
    OnLaunch();
    AudioSource* audio = GetComponent<AudioSource>();
    AudioClip* start = hub ? hub->MissileStartClip() : nullptr;
    if (audio) {
        audio->volume = 3;
        if (start) audio->PlayOneShot(start);
    }
    StartCoroutine(Expire());
    co_await Wait(0.1f);
    armed = true;
    // The start clip has already played for 0.1 s, so a 1.5 s clip leaves 1.4 s to wait; without a
    // clip, or with one of 0.1 s or less, the loop follows at once.
    float rest = start ? start->Length() - 0.1f : 0.0f;
    if (rest > 0) co_await Wait(rest);
    // Fetched again from the reference because the hub may have been destroyed during the waits,
    // which would leave the earlier raw pointer dangling.
    hub = dynamic_cast<ICombatScene*>(sceneController.Get());
    if (AudioClip* loop = hub ? hub->MissileLoopClip() : nullptr; loop && audio && !exploded) {
        audio->clip = loop;
        audio->loop = true;
        audio->Play();
    }
}

Routine HomingMissile::Expire() {
    co_await Wait(kLifeSeconds);
    // After a detonation the object is left to Detonate, which destroys it after its own wait.
    if (!exploded) GetApp().Destroy(&GetGameObject());
}

void HomingMissile::Update() {
    if (!armed || exploded) return;
    App& app = GetApp();
    Rigidbody* rb = GetComponent<Rigidbody>();
    // The burn is timed from launch and not from arming, so with a thrust_time of 2 the pushes
    // here last about 1.9 s.
    if (Clock(app) < thrust_endTime) {
        if (rb) rb->AddRelativeForce({0, 0, thrust_power});
    } else if (!burnedOut) {
        // This flag makes the switch to gravity and the OnBurnout hook happen only once.
        burnedOut = true;
        if (rb) rb->useGravity = true;
        OnBurnout();
    }
    if (!target) return;
    Transform& self = GetTransform();
    Vector3 to = target->Position() - self.Position();
    if (isHoming && TryLookRotation(to, Vector3::Forward(), wantedRotation)) {
        // At 60 frames a second and a homing_speed of 1 the factor is about 0.017, a gentle turn;
        // the clamp keeps a long frame from turning past the wanted rotation.
        float k = Mathf::Clamp01(float(app.GetTime().deltaTime) * homing_speed);
        self.SetRotation(Quaternion::Lerp(self.Rotation(), wantedRotation, k));
    }
    dist = to.Magnitude();
    // This check does not depend on isHoming, so an unguided missile with a target keeps its
    // proximity fuse.
    if (dist <= detect_range) StartCoroutine(Detonate());
}

void HomingMissile::OnTriggerEnter(Collider&) {
    // Contacts before arming are ignored, so brushing the carrier just after release does not set
    // the missile off.
    if (armed && !exploded) StartCoroutine(Detonate());
}

Routine HomingMissile::Detonate() {
    // The proximity check and a trigger contact may each start this routine; whichever comes
    // second finds exploded set and leaves.
    if (exploded) co_return;
    OnDetonateStart();
    exploded = true;
    OnDetonated();
    auto* hub = dynamic_cast<ICombatScene*>(sceneController.Get());
    if (auto* audio = GetComponent<AudioSource>())
        if (AudioClip* clip = hub ? hub->ExplosionClip() : nullptr) audio->PlayOneShot(clip);
    if (explosion) explosion->Emit(60);
    Log::Info("Missile DETONATE !!!! ");
    Vector3 at = GetTransform().Position();
    colliders.clear();
    for (Collider* c : Physics::OverlapSphere(at, explosion_range, QueryFilter{LayerMask::All()})) colliders.emplace_back(c);
    Rigidbody* own = GetComponent<Rigidbody>();
    if (own) own->isKinematic = true;
    if (auto* r = GetComponent<Renderer>()) r->SetEnabled(false);
    if (auto* c = GetComponent<Collider>()) c->isTrigger = true;
    for (auto& c : colliders) {
        // The list holds references, and a hit sent earlier in this loop may have destroyed a
        // later collider.
        if (!c) continue;
        GameObject& obj = c->GetGameObject();
        Rigidbody* rb = obj.GetComponent<Rigidbody>();
        // The body must sit on the collider's own object: three colliders beside one body bring
        // three pushes and three hits, while a collider on a child without a body brings none. The
        // missile's own body is skipped.
        if (!rb || rb == own) continue;
        dmg_info = Damage(power);
        rb->AddExplosionForce(power_2, at, explosion_range, 3);
        SendHit(obj, dmg_info);
    }
    Log::Info("Missile DETONATE !!!!  ALL DONE ");
    // Body and collider go ahead of the object, which stays a little longer so that its sound and
    // particles can play out.
    if (own) GetApp().Destroy(own);
    if (auto* c = GetComponent<Collider>()) GetApp().Destroy(c);
    co_await Wait(2.0f);
    GetApp().Destroy(&GetGameObject());
}

}  // namespace pw
