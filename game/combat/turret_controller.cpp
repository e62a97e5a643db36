/*
 * Aims and fires a gun turret, and holds the sight, damage and hub helpers that the missile
 * launcher uses too. GoLive sets `started` after the delay; from then on Update goes each frame
 * from the sight check to the lead point, the gunner error, the turn of turret_x and then
 * turret_z, and at last to FireRoutine. `started`, `dead` and `target` gate the aiming, while
 * `fire_check` spaces the shots.
 */
#include "game/combat/turret_controller.h"

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_api.h"
#include "engine/physics/rigidbody.h"
#include "game/combat/combat_mode_links.h"
#include "game/combat/i_combat_scene.h"
#include "game/combat/intercept_point.h"
#include "game/combat/look_rotation.h"
#include "game/common/scene_hub.h"

namespace pw {

namespace {

Vector3 BodyVelocity(const Rigidbody* rb) { return rb ? rb->Velocity() : Vector3::Zero(); }

// The search goes up through the parents, so a target transform that sits below its body still
// yields that body's velocity.
const Rigidbody* BodyOf(const Transform& t) { return t.GetGameObject().GetComponentInParent<Rigidbody>(); }

}  // namespace

// sceneController is not registered here; Awake and GoLive look it up.
void TurretController::Reflect(TypeBuilder<TurretController>& t) {
    PW_FIELD(t, turret_name);
    PW_FIELD(t, isIndipendent);
    PW_FIELD(t, gunner_error);
    PW_FIELD(t, bullet_prefab);
    PW_FIELD(t, shotSpeed);
    PW_FIELD(t, target_zOffset);
    PW_FIELD(t, gameArea);
    PW_FIELD(t, life);
    PW_FIELD(t, isImportant);
    PW_FIELD(t, score);
    PW_FIELD(t, start_time);
    PW_FIELD(t, ammo_type);
    PW_FIELD(t, targetController);
    PW_FIELD(t, raycaster);
    PW_FIELD(t, turret_x);
    PW_FIELD(t, x_limit);
    PW_FIELD(t, x_limits);
    PW_FIELD(t, turret_z);
    PW_FIELD(t, z_limit);
    PW_FIELD(t, z_limits);
    PW_FIELD(t, fire_rate);
    PW_FIELD(t, attackRange);
    PW_FIELD(t, shootAngleDistance);
    PW_FIELD(t, target);
    PW_FIELD(t, speed_x);
    PW_FIELD(t, speed_y);
    PW_FIELD(t, main_rigidbody);
    PW_FIELD(t, layerMask);
    PW_FIELD(t, target_speed);
    PW_FIELD(t, distanceFactor);
    PW_FIELD(t, dead);
    PW_MESSAGE(t, Hit);
    PW_MESSAGE(t, SetTarget);
    PW_MESSAGE(t, GetTarget);
    PW_MESSAGE(t, TurretOff);
}

void TurretController::FindHub(App& app, Ref<Component>& hub) {
    // A hub already held is kept, so the repeated call from GoLive only fills in one that was not
    // found at creation.
    if (!hub) hub = FindSceneHubComponent<ICombatScene>(app);
}

void TurretController::Awake() { FindHub(GetApp(), sceneController); }

void TurretController::OnEnable() { StartCoroutine(GoLive()); }

void TurretController::MainSetup() { StartCoroutine(GoLive()); }

Routine TurretController::GoLive() {
    FindHub(GetApp(), sceneController);
    co_await Wait(float(start_time));
    started = true;
}

void TurretController::GetTarget() {
    // A target assigned beforehand wins; the tag search fills only an empty one.
    if (target) return;
    if (GameObject* p = GetApp().FindWithTag("PlayerS")) target = &p->GetTransform();
}

Routine TurretController::TurretOff() {
    Log::Info(turret_name + "     Turret OFF");
    // `started` stays set during the wait, so the turret still aims and fires for these 2 s.
    co_await Wait(2.0f);
    started = false;
}

bool TurretController::CanSeeTarget(const Transform* from, const Transform* trgt, float range, LayerMask mask) {
    if (!from || !trgt) return false;
    // The cheap distance test comes first, so a line is cast only for targets in range. A target
    // at exactly `range` still counts.
    if (Vector3::Distance(from->Position(), trgt->Position()) > range) return false;
    RaycastHit h;
    // A line that hits nothing counts as not seen: the target needs a collider on the layers of
    // `mask` to be fired at.
    if (!Physics::Linecast(from->Position(), trgt->Position(), h, QueryFilter{mask})) return false;
    return h.transform == trgt;
}

Vector3 TurretController::AbilityAdjust(const Vector3& trgt) {
    Random& rnd = GetApp().GetRandom();
    // With gunner_error 0.5 each axis moves by up to 3.5 m, so the aim point is off by about 6 m
    // at most. The error is drawn anew in each aiming frame, and the gradual turn below smooths
    // it.
    float top = gunner_error * 7.0f;
    r_v = {rnd.Range(0.0f, top), rnd.Range(0.0f, top), rnd.Range(0.0f, top)};
    tmp_v = trgt + r_v;
    return tmp_v;
}

void TurretController::Update() {
    if (!started || dead || !target) return;
    if (!CanSeeTarget(raycaster.Get(), target.Get(), attackRange, layerMask)) return;
    float dt = float(GetApp().GetTime().deltaTime);
    Vector3 shooter = turret_z ? turret_z->Position() : GetTransform().Position();
    // shotSpeed is applied to the bullet as a force, so distanceFactor scales it to the speed used
    // for the lead: 3000 with a factor of 50 leads as for 60 m/s.
    float leadSpeed = shotSpeed / distanceFactor;
    targetPoint = InterceptPoint::FirstOrderIntercept(shooter, BodyVelocity(main_rigidbody.Get()), leadSpeed,
                                                      target->Position(), BodyVelocity(BodyOf(*target)));
    lock_check = 0;
    targetPoint = AbilityAdjust(targetPoint);

    if (turret_x) {
        targetDir = targetPoint - turret_x->Position();
        // Turns by a share of the remaining angle: a dt of 0.02 with speed_x 5 covers a tenth of
        // it this frame. The clamp keeps a long frame from turning past the target. Without a
        // usable rotation the part stays as it is.
        if (TryLookRotation(targetDir, turret_x->Up(), targetRotation))
            turret_x->SetRotation(Quaternion::Slerp(turret_x->Rotation(), targetRotation, Mathf::Clamp01(dt * speed_x)));
        if (x_limit) {
            Vector3 e = turret_x->LocalEulerAngles();
            e.x = Mathf::Clamp(e.x, x_limits.x, x_limits.y);
            e.z = Mathf::Clamp(e.z, x_limits.x, x_limits.y);
            turret_x->SetLocalEulerAngles(e);
        }
    }
    if (!turret_z) return;
    // Taken again from the barrel's own position; the firing test below measures against this
    // direction, not the one for turret_x.
    targetDir = targetPoint - turret_z->Position();
    if (TryLookRotation(targetDir, turret_z->Up(), targetRotation))
        turret_z->SetRotation(Quaternion::Slerp(turret_z->Rotation(), targetRotation, Mathf::Clamp01(dt * speed_y)));
    if (z_limit) {
        Vector3 e = turret_z->LocalEulerAngles();
        float a = e.x;
        if (a < z_limits.x) {
            a = Mathf::MoveTowardsAngle(a, z_limits.x, 1.0f);
            angle = a;
        }
        // A pull back, not a hard stop: at 15 degrees with an upper limit of 10 the barrel is set
        // to 14. `angle` keeps the last angle corrected this way.
        if (a > z_limits.y) {
            a = Mathf::MoveTowardsAngle(a, z_limits.y, 1.0f);
            angle = a;
        }
        turret_z->SetLocalEulerAngles({a, e.y, e.z});
    }
    // Read after the limit is applied, so the firing test judges where the barrel really points.
    forward = turret_z->Forward();
    // A shot cooling down ends the fire routine at once: it is not started for that.
    if (Vector3::Angle(forward, targetDir) < shootAngleDistance && !fire_check) StartCoroutine(FireRoutine());
}

Routine TurretController::FireRoutine() {
    if (fire_check || dead) co_return;
    fire_check = true;
    if (bullet_prefab && turret_z) {
        actual_bullet = GetApp().Instantiate(*bullet_prefab, turret_z->Position(), turret_z->Rotation());
        ++bulletsFired;
        // The copy was made with the barrel's rotation, so a push along its own z sends it where
        // the barrel points.
        if (actual_bullet)
            if (auto* rb = actual_bullet->GetComponent<Rigidbody>()) rb->AddRelativeForce({0, 0, shotSpeed});
    }
    if (auto* audio = GetComponent<AudioSource>()) {
        auto* hub = dynamic_cast<ICombatScene*>(sceneController.Get());
        // Cuts off the shot sound still playing, even when the hub has no clip to follow it.
        audio->Stop();
        if (AudioClip* clip = hub ? hub->ShotClip() : nullptr) audio->PlayOneShot(clip);
    }
    // The wait is kept even if no bullet was made, so fire_check limits attempts as well as shots.
    co_await Wait(fire_rate);
    fire_check = false;
}

void TurretController::Hit(const Damage& damage) {
    TakeHit(GetGameObject(), dead, life, targetController.Get(), isImportant, score, damage);
}

void TurretController::TakeHit(GameObject& obj, bool& dead, float& life, CombatModeLink* mode, bool isImportant,
                               int score, const Damage& damage) {
    if (dead) return;
    // Fractions count here, unlike on the targets with whole points: a hit of 0.5 takes a life of
    // 50 to 49.5.
    life -= damage.damage;
    if (life > 0) return;
    dead = true;
    if (!mode) return;   // no mode to report to: it stays where it is
    mode->AddScore(isImportant, score);
    Rigidbody* rb = obj.GetComponent<Rigidbody>();
    if (!rb) rb = &obj.AddComponent<Rigidbody>();
    // A body that was kinematic would ignore the push and the spin below.
    rb->isKinematic = false;
    rb->mass = 0.2f;
    rb->AddForceAtPosition(-damage.hit_normal * 60.0f, damage.hit_point);
    rb->AddTorque({80, 30, 40});
}

}  // namespace pw
