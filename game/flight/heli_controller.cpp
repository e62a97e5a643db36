/*
 * Runs a helicopter from four control values: each frame it copies them from the input controller,
 * turns the rotors, updates battery and life and sets the engine's pitch; each physics step it
 * hands them to the torque model shared with HeliController2. Landing is split between the two:
 * gear contacts set landed, the charge rates and the kinematic flag, and a frame with thrust of at
 * least 0.15 undoes them through TakeOff. Neither update does anything until Start has set
 * started, and both return at once when destroyed is set.
 */
#include "game/flight/heli_controller.h"

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "game/cameras/main_camera_controller.h"
#include "game/controls/input_controller.h"
#include "game/flight/flight_scene.h"
#include "game/flight/heli_controller2.h"

namespace pw {

// battery is registered because Start takes its value as the full charge; life, batteryFull,
// landed and the control values are run state and stay out of the list.
void HeliController::Reflect(TypeBuilder<HeliController>& t) {
    PW_FIELD(t, proMode);
    PW_FIELD(t, battery_cons);
    PW_FIELD(t, smoothedHeli);
    PW_FIELD(t, mass);
    PW_FIELD(t, inertiaTensor_vector);
    PW_FIELD(t, centre);
    PW_FIELD(t, turningTorques);
    PW_FIELD(t, drag);
    PW_FIELD(t, enginePower);
    PW_FIELD(t, pitchRecenterTorque);
    PW_FIELD(t, rollRecenterTorque);
    PW_FIELD(t, angularDrag);
    PW_FIELD(t, piroRate);
    PW_FIELD(t, audioSource2);
    PW_FIELD(t, mainRotor_axis);
    PW_FIELD(t, main_rotors);
    PW_FIELD(t, main_rotors_mat);
    PW_FIELD(t, back_rotor);
    PW_FIELD(t, back_rotor_mat);
    PW_FIELD(t, battery);
    PW_FIELD(t, maxLife);
    PW_FIELD(t, raceStarted);
    PW_FIELD(t, mainRotorMesh);
    PW_FIELD(t, secRotorMesh);
    PW_MESSAGE(t, Hit);
    PW_MESSAGE(t, Respawn);
    PW_MESSAGE(t, RespawnRecord);
    PW_MESSAGE(t, Restart);
    PW_MESSAGE(t, TakeOff);
    PW_MESSAGE(t, PadLanding);
    PW_MESSAGE(t, RegularLanding);
    PW_MESSAGE(t, DestroyHeli);
}

void HeliController::Start() {
    rb_ = GetComponent<Rigidbody>();
    engine_ = GetComponent<AudioSource>();
    IFlightScene* scene = FindFlightScene(GetApp());
    if (scene) {
        inputController = scene->GetInputController();
        scene->SetSmoothedTarget(smoothedHeli.Get());
    }
    if (MainCameraController* cam = MainCameraController::Instance()) cameraMain = &cam->GetTransform();
    signal = 1;
    life = maxLife;
    batteryEffector = 1;
    // The battery value found at start doubles as the capacity. This and life must be filled
    // before the hub is sent the figures below.
    batteryFull = battery;
    batteryDisplayCheck = 0;
    if (scene) scene->SetPlayerInfo(battery, life, batteryFull, maxLife);
    if (rb_) {
        rb_->mass = float(mass);
        rb_->angularDrag = angularDrag;
        rb_->SetCenterOfMass(centre);
        rb_->interpolation = RigidbodyInterpolation::Interpolate;
    }
    started = true;
}

void HeliController::Update() {
    if (!started || destroyed) return;
    float dt = float(GetApp().GetTime().deltaTime);
    if (inputController) {
        turnInput = inputController->turn_input;
        thrustInput = inputController->thrust_input;
        pitchInput = inputController->elevator_input;
        rollInput = inputController->roll_input;
    }
    if (main_rotors_mat) main_rotors_mat->color = Color{255, 255, 255, 0};
    back_rotor_color = Color{255, 255, 255, 0.6f};
    back_rotor_color = Color{255, 255, 255, std::fabs(turnInput)};
    if (back_rotor_mat) back_rotor_mat->color = back_rotor_color;
    auto spinY = [](Transform* tr, float degrees) {
        if (!tr) return;
        Vector3 e = tr->LocalEulerAngles();
        tr->SetLocalEulerAngles({e.x, e.y + degrees, e.z});
    };
    // The two main rotors turn against each other: at thrust 0.5 and dt 0.02 the first gains 0.02
    // x (300 + 720) = 20.4 degrees and the second loses as much. frenoPale still holds the
    // previous frame's value here, so the blades follow the 0.15 threshold one frame late.
    if (!main_rotors.empty()) spinY(main_rotors[0].Get(), dt * (thrustInput * 600 + 720) * float(frenoPale));
    if (main_rotors.size() > 1) spinY(main_rotors[1].Get(), dt * (thrustInput * -600 - 720) * float(frenoPale));
    if (proMode) {
        if (mainRotor_axis) {
            Vector3 e = mainRotor_axis->LocalEulerAngles();
            mainRotor_axis->SetLocalEulerAngles({-rollInput * 13, e.y, -pitchInput * 13});
        }
    } else if (back_rotor) {
        Vector3 e = back_rotor->LocalEulerAngles();
        back_rotor->SetLocalEulerAngles({e.x, e.y, e.z + dt * pitchInput * 7200});
    }
    if (thrustInput < 0.15f) {
        potenzaRotore = 0;
        frenoPale = 0;
    }
    // Charging and repair every frame: the rates are non-zero only between a pad landing and the
    // next take-off.
    battery += float(batteryCharge) * 4 * dt;
    life += danniFix * 4 * dt;
    if (battery_cons) {
        if (HeliDrainBattery(battery, thrustInput, pitchInput, dt)) {
            batteryEffector = 0;
            frenoPale = 0;
        }
        if (battery > batteryFull) battery = batteryFull;
        // The bands one after the other.
        if (battery < batteryFull / 9 && battery > 2) batteryEffector = 0.7f;
        // With batteryFull 90 the bands are 2 to 10 (0.7), 15 to 22.5 (0.85) and above 22.5 (1,
        // once raceStarted). Between 10 and 15, and at 2 or less, no band matches and the factor
        // stays, so the 0 of an emptied battery holds until charging passes 2.
        if (battery > batteryFull / 6 && battery < batteryFull * 0.25f) batteryEffector = 0.85f;
        if (battery > batteryFull * 0.25f && raceStarted) batteryEffector = 1;
    }
    life = Mathf::Clamp(life, 0.0f, maxLife);
    if (IFlightScene* scene = FindFlightScene(GetApp())) scene->SetPlayerInfo(battery, life, batteryFull, maxLife);
    if (thrustInput >= 0.15f) {
        if (landed) TakeOff();
        // Landing made the body kinematic, and forces do not move a kinematic body, so the flag
        // must go before the torque model can lift it.
        if (rb_ && rb_->isKinematic) rb_->isKinematic = false;
        frenoPale = 1;
        if (engine_) engine_->pitch = battery > 10 ? thrustInput + 1.5f : thrustInput / 6 + 1.3f;
    } else if (engine_) {
        engine_->pitch = thrustInput + 1.3f;
    }
}

// The model struct is built anew each step, so a changed tuning field counts from the next step.
// Its results exist only in the local m and are copied back to the fields at the end.
void HeliController::FixedUpdate() {
    if (!started || destroyed || !rb_) return;
    HeliController2::HeliPhysicsModel2 m;
    m.enginePower = float(enginePower);
    m.turningTorques = turningTorques;
    m.pitchRecenterTorque = pitchRecenterTorque;
    m.rollRecenterTorque = rollRecenterTorque;
    m.drag = drag;
    HeliTorqueInputs in = TorqueInputsOf(*this);
    in.pitchScale = 20;
    in.proRollScale = 10;
    in.yawScale = 1.0f / 7;
    RigidbodyHeliBody body(*rb_);
    HeliController2::TorqueModel(body, m, in, dragDirection, dragForces);
    pitch = m.pitch;
    pitchDampingFactor = m.pitchDampingFactor;
    roll = m.roll;
}

// Acts on the first gear contact made with thrust below 0.35. The first touch only starts Check;
// the landing itself follows in a later step, once landCheck is set, so a single touch shorter
// than that wait does not freeze the body.
void HeliController::OnCollisionStay(const Collision& c) {
    for (const ContactPoint& p : c.contacts) {
        if (!p.thisCollider || !p.thisCollider->GetGameObject().CompareTag("LandingGear") || !(thrustInput < 0.35f)) continue;
        // One check at a time: a contact lasting many steps does not pile up routines.
        if (!checking_) StartCoroutine(Check());
        if (landCheck > 0) {
            if (c.gameObject && c.gameObject->CompareTag("LandingZone_heli")) PadLanding();
            else RegularLanding();
        }
        return;
    }
}

// landed is true at once, landCheck opens after one second, and a second later it closes again if
// potenzaRotore is above 0.2. checking_ stays true through both waits.
Routine HeliController::Check() {
    checking_ = true;
    ++checksStarted_;
    landed = true;
    co_await Wait(1);
    landCheck = 1;
    co_await Wait(1);
    if (potenzaRotore > 0.2f) landCheck = 0;
    checking_ = false;
}

// Runs again on every physics step in which the landing conditions still hold, so whatever is done
// here must bear repeating.
void HeliController::PadLanding() {
    Log::Info("PAD LANDING");
    landed = true;
    if (rb_) {
        rb_->isKinematic = true;
        rb_->AddForce({});
    }
    // Update multiplies both rates by 4, so a pad gives 24 battery units and 24 life points per
    // second.
    batteryCharge = 6;
    danniFix = 6;
    IFlightScene* scene = FindFlightScene(GetApp());
    if (scene) scene->UpdateDamage(life, maxLife);
    HeliPlayChargingLoop(audioSource2.Get(), scene ? scene->ChargingClip() : nullptr);
}

void HeliController::RegularLanding() {
    landed = true;
    if (rb_) rb_->isKinematic = true;
}

// With landCheck back at 0, the next landing needs a Check routine to open it again.
void HeliController::TakeOff() {
    Log::Info("TAKE OFF!!!");
    landed = false;
    landCheck = 0;
    batteryCharge = 0;
    danniFix = 0;
    if (audioSource2) audioSource2->Stop();
}

// life is 0 until Start fills it, so earlier hits are ignored too. With life 10, a damage of 15
// leaves -5 and starts the crash.
void HeliController::Hit(Damage dmg_info) {
    if (!(life > 0)) return;
    life -= dmg_info.damage;
    if (IFlightScene* scene = FindFlightScene(GetApp())) scene->UpdateDamage(life, maxLife);
    if (life <= 0) StartCoroutine(DestroyHeli());
}

// destroyCheck is needed because the crash can also be started by message, not just from Hit.
Routine HeliController::DestroyHeli() {
    if (destroyCheck) co_return;
    destroyCheck = true;
    batteryEffector = 0;
    if (rb_) {
        rb_->AddForce({0, -5, 0});
        rb_->AddTorque({10, -5, 5});
    }
    if (engine_) engine_->Stop();
    destroyed = true;
    struct Fling { Ref<GameObject>& mesh; Vector3 push; } flings[] = {{mainRotorMesh, {3, -5, 1}}, {secRotorMesh, {1, -3, 3}}};
    for (auto& f : flings)
        if (f.mesh) HeliFlingRotorMesh(*f.mesh, f.push);
    co_await Wait(4);
}

void HeliController::RespawnRecord() {
    respawnPosition = GetTransform().Position();
    respawnRotation = GetTransform().Rotation();
}

// Resets pose and motion only: battery, life and the landing state stay as they are.
void HeliController::Respawn() { HeliRespawn(rb_.Get(), GetTransform(), respawnPosition, respawnRotation); }

}  // namespace pw
