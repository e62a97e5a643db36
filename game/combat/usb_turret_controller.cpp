/*
 * Aims a launcher at its target and fires the rockets in its holders one after another, in list
 * order. StartRoutine waits for the hub and then for start_time before Update may act.
 * `used_missiles` is the index of the next holder: once it is past the end, the launcher either
 * arms a reload or switches off, depending on canReload. ReloadMissiles sets the index back to 0
 * and refills the empty holders, while `fire_check`, `relCheck` and `switchingOff` keep a running
 * routine from being started again.
 */
#include "game/combat/usb_turret_controller.h"

#include <string>

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "game/combat/combat_mode_links.h"
#include "game/combat/i_combat_scene.h"
#include "game/combat/look_rotation.h"
#include "game/combat/turret_controller.h"

namespace pw {

namespace {

float Clock(App& app) { return float(app.GetTime().time); }

}  // namespace

void UsbTurretSetup::Reflect(TypeBuilder<UsbTurretSetup>& t) {
    PW_FIELD(t, score);
    PW_FIELD(t, start_time);
    PW_FIELD(t, fire_rate);
    PW_FIELD(t, gameArea);
    PW_FIELD(t, ammo_type);
    PW_FIELD(t, life);
    PW_FIELD(t, attack_range);
    PW_FIELD(t, shootAngleDistance);
    PW_FIELD(t, reloadTime);
    PW_FIELD(t, isImportant);
    PW_FIELD(t, canReload);
    PW_FIELD(t, turret_speed);
}

void MissileHolder::Reflect(TypeBuilder<MissileHolder>& t) {
    PW_FIELD(t, obj);
    PW_FIELD(t, holder);
    PW_FIELD(t, loaded);
}

void UsbTurretController::Reflect(TypeBuilder<UsbTurretController>& t) {
    PW_FIELD(t, canReload);
    PW_FIELD(t, isImportant);
    PW_FIELD(t, missiles_prefabs);
    PW_FIELD(t, gameArea);
    PW_FIELD(t, score);
    PW_FIELD(t, start_time);
    PW_FIELD(t, ammo_type);
    PW_FIELD(t, life);
    PW_FIELD(t, reloadTime);
    PW_FIELD(t, fire_rate);
    PW_FIELD(t, attackRange);
    PW_FIELD(t, shootAngleDistance);
    PW_FIELD(t, speed_x);
    PW_FIELD(t, speed_y);
    PW_FIELD(t, targetController);
    PW_FIELD(t, raycaster);
    PW_FIELD(t, turret_x);
    PW_FIELD(t, turret_y);
    PW_FIELD(t, target);
    PW_FIELD(t, missiles_parent);
    PW_FIELD(t, missiles_comp);
    PW_FIELD(t, missiles);
    PW_FIELD(t, layerMask);
    PW_MESSAGE(t, Hit);
    PW_MESSAGE(t, ExternalSetup);
}

// Fills only what is still empty. It runs at creation and at each enabling, so a mode or player
// that appeared in between is picked up.
void UsbTurretController::FindReferences() {
    App& app = GetApp();
    TurretController::FindHub(app, sceneController);
    if (!targetController) targetController = app.FindObjectOfType<CombatModeLink>();
    if (!target)
        if (GameObject* p = app.FindWithTag("PlayerS")) target = &p->GetTransform();
}

void UsbTurretController::Awake() { FindReferences(); }

void UsbTurretController::OnEnable() {
    FindReferences();
    StartCoroutine(StartRoutine());
}

Routine UsbTurretController::StartRoutine() {
    // Polls once a frame until there is a hub and its Start2 holds, searching again while there is
    // none. The start delay counts from that moment, not from enabling.
    while (true) {
        auto* hub = dynamic_cast<ICombatScene*>(sceneController.Get());
        if (hub && hub->Start2()) break;
        if (!hub) TurretController::FindHub(GetApp(), sceneController);
        co_await NextFrame();
    }
    // start_time is read only now, so an ExternalSetup that arrives during the polling still sets
    // the delay.
    co_await Wait(float(start_time));
    started = true;
}

void UsbTurretController::ExternalSetup(const UsbTurretSetup& turretInfo) {
    score = turretInfo.score;
    start_time = turretInfo.start_time;
    fire_rate = float(turretInfo.fire_rate);
    gameArea = turretInfo.gameArea;
    ammo_type = turretInfo.ammo_type;
    life = turretInfo.life;
    attackRange = turretInfo.attack_range;
    shootAngleDistance = turretInfo.shootAngleDistance;
    reloadTime = turretInfo.reloadTime;
    isImportant = turretInfo.isImportant;
    canReload = turretInfo.canReload;
    speed_x = turretInfo.turret_speed.x;
    speed_y = turretInfo.turret_speed.y;
    // Comes after the fields are copied, because the reload picks its template by the new
    // ammo_type.
    ReloadMissiles();
}

void UsbTurretController::ReloadMissiles() {
    used_missiles = 0;
    Log::Info("UsbTurretController        ----- RELOADING MISSILES ------ ");
    // The sign is tested before the cast, which would turn a negative number into a huge index.
    // With 3 templates, 0 to 2 are accepted, provided that the slot is filled.
    if (ammo_type < 0 || ammo_type >= int(missiles_prefabs.size()) || !missiles_prefabs[size_t(ammo_type)]) {
        Log::Error("UsbTurretController: ammo_type " + std::to_string(ammo_type) + " is not one of its " +
                   std::to_string(missiles_prefabs.size()) + " missile templates; no missiles loaded");
        return;
    }
    const GameObject& prefab = *missiles_prefabs[size_t(ammo_type)];
    for (auto& h : missiles_comp) {
        // A holder still loaded keeps the rocket it has, even if ammo_type has changed since.
        if (h.loaded || !h.holder) continue;
        h.obj = GetApp().Instantiate(prefab, h.holder->Position(), h.holder->Rotation(), missiles_parent.Get());
        h.loaded = true;
    }
}

void UsbTurretController::Update() {
    if (!started || dead) return;
    // Placed ahead of the sight check, so a spent launcher switches off even with no target in
    // view. With 4 holders, the fourth launch brings the count to 4 and triggers it.
    if (!canReload && used_missiles >= int(missiles_comp.size()) && !switchingOff) StartCoroutine(SwitchOff());
    if (!target || !TurretController::CanSeeTarget(raycaster.Get(), target.Get(), attackRange, layerMask)) return;
    App& app = GetApp();
    // A spent launcher neither turns nor fires until the reload is over, except in the frame that
    // starts the reload, which goes on to aim. As the sight check comes first, a reload begins
    // only with the target in view.
    if (missilesFinished) {
        if (Clock(app) > nextReload && !relCheck) StartCoroutine(ReloadRoutine());
        else return;
    }
    float dt = float(app.GetTime().deltaTime);
    Vector3 head = turret_y ? turret_y->Position() : GetTransform().Position();
    lock_check = 0;
    if (turret_x) {
        targetDir = targetPoint - head;
        // Dropping the height leaves a turn about the vertical alone: a direction of (3, 8, 4)
        // becomes (3, 0, 4).
        targetDir.y = 0;
        if (TryLookRotation(targetDir, Vector3::Up(), targetRotation))
            turret_x->SetRotation(Quaternion::Slerp(turret_x->Rotation(), targetRotation, Mathf::Clamp01(dt * speed_x)));
    }
    targetPoint = target->Position();
    // lock_check grades the aim: 1 when turret_x points close enough, 2 when turret_y does. Only
    // the test on turret_y leads to a launch.
    if (turret_x && Vector3::Angle(turret_x->Forward(), targetPoint - turret_x->Position()) < shootAngleDistance)
        lock_check = 1;
    if (!turret_y) return;
    // Here the height counts. The aim is the target's own position, without the lead and the
    // gunner error of TurretController.
    targetDir = targetPoint - head;
    if (TryLookRotation(targetDir, Vector3::Up(), targetRotation))
        turret_y->SetRotation(Quaternion::Slerp(turret_y->Rotation(), targetRotation, Mathf::Clamp01(dt * speed_y)));
    forward = turret_y->Forward();
    if (Vector3::Angle(forward, targetDir) < shootAngleDistance) {
        lock_check = 2;
        if (!fire_check) StartCoroutine(FireRoutine());   // a launch cooling down would end it at once
    }
}

Routine UsbTurretController::FireRoutine() {
    if (fire_check || dead) co_return;
    fire_check = true;
    // The count also rises on the attempt that finds no holder left. With 2 holders, calls 0 and 1
    // launch and the call with n = 2 sets the reload time, so reloadTime runs from that attempt
    // and not from the last launch.
    int n = used_missiles++;
    if (n < int(missiles_comp.size())) {
        MissileHolder& h = missiles_comp[size_t(n)];
        if (h.obj) h.obj->SendMessage("Fire", target.Get());
        // Marks the holder for ReloadMissiles, which would otherwise skip it. A holder without a
        // rocket uses up its turn and the cooldown all the same.
        h.loaded = false;
    } else {
        Log::Info("UsbTurretController        ----- MISSILES FINISHED ------ ");
        if (canReload) {
            Log::Info("UsbTurretController        ----- CAN RELOAD ------ ");
            missilesFinished = true;
            nextReload = Clock(GetApp()) + reloadTime;
        }
    }
    co_await Wait(fire_rate);
    fire_check = false;
}

Routine UsbTurretController::ReloadRoutine() {
    relCheck = true;
    Log::Info("UsbTurretController        ----- RELOAD PROCEDURE START ------ ");
    ReloadMissiles();
    // The new rockets are in place already, but missilesFinished stays set for these 3 s and holds
    // Update back.
    co_await Wait(3.0f);
    relCheck = false;
    missilesFinished = false;
}

Routine UsbTurretController::SwitchOff() {
    switchingOff = true;   // once: the wait below is not restarted every frame
    Log::Info("Turret OFF");
    co_await Wait(2.0f);
    started = false;
}

void UsbTurretController::Hit(const Damage& damage) {
    // `dead` and `life` go in by reference, so the shared code changes this launcher's own state,
    // and Update stops once `dead` is set.
    TurretController::TakeHit(GetGameObject(), dead, life, targetController.Get(), isImportant, score, damage);
}

}  // namespace pw
