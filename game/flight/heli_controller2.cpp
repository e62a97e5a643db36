// HeliController2: fields, set-up, the frame update (controls, rotor display, rotor velocity,
// battery, engine sound) and the small operations.
#include "game/flight/heli_controller2.h"

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "game/cameras/main_camera_controller.h"
#include "game/controls/input_controller.h"
#include "game/flight/flight_scene.h"

namespace pw {

// Battery 1 with thrust 0.8, pitch -0.5 and dt 0.1 becomes 1 - 0.08 - 0.05 = 0.87. Negative thrust
// costs nothing. The pitch drain is skipped once thrust has used up the charge. A battery that
// lands on exactly 0 does not count as emptied; the next frame with positive thrust takes it below
// 0 and returns true.
bool HeliDrainBattery(float& battery, float thrust, float pitch, float dt) {
    if (thrust > 0) battery -= thrust * dt;
    if (pitch > 0 && battery > 0) battery -= pitch * dt;
    if (pitch < 0 && battery > 0) battery += pitch * dt;
    bool emptied = battery < 0;
    if (emptied) battery = 0;
    return emptied;
}

// Callers may repeat this while the vehicle rests on a pad; the playing test keeps the loop from
// starting over each time. It also means a source busy with another clip is left alone.
void HeliPlayChargingLoop(AudioSource* source, AudioClip* charging) {
    if (!source || source->IsPlaying()) return;
    source->clip = charging;
    source->volume = 0.8f;
    source->loop = true;
    source->Play();
}

// With batteryFull 90: 5 gives 0.7, 20 gives 0.85, 50 gives 1. From 10 to 15, at exactly 22.5, and
// at 2 or less, `last` comes back. That keeps the 0 set for an emptied battery until charging
// lifts it above 2.
float HeliBatteryEffector(float battery, float batteryFull, float last) {
    if (battery > batteryFull) return last;  // capped by the caller; the factor stays
    if (battery > 2 && battery < batteryFull / 9) return 0.7f;
    if (battery > batteryFull / 6 && battery < batteryFull * 0.25f) return 0.85f;
    if (battery > batteryFull * 0.25f) return 1.0f;
    return last;
}

// roll, pitch and pitchDampingFactor are left out: they are results of the last step, not
// settings.
void HeliController2::HeliPhysicsModel2::Reflect(TypeBuilder<HeliPhysicsModel2>& t) {
    PW_FIELD(t, potenzaRotore);
    PW_FIELD(t, enginePower);
    PW_FIELD(t, turningTorques);
    PW_FIELD(t, pitchRecenterTorque);
    PW_FIELD(t, rollRecenterTorque);
    PW_FIELD(t, drag);
    PW_FIELD(t, angularDrag);
    PW_FIELD(t, groundEffectHeight);
}

void HeliController2::Reflect(TypeBuilder<HeliController2>& t) {
    PW_FIELD(t, this_vehicle_type);
    PW_FIELD(t, heliName);
    PW_FIELD(t, proMode);
    PW_FIELD(t, pro3Ch);
    PW_FIELD(t, proInverted);
    PW_FIELD(t, ufo_physics);
    PW_FIELD(t, hasHorizonthalTail);
    PW_FIELD(t, easy_lock_rot);
    PW_FIELD(t, easy_lock_rot_val);
    PW_FIELD(t, canSetup);
    PW_FIELD(t, HCS);
    PW_FIELD(t, isQuadrocopter);
    PW_FIELD(t, battery_cons);
    PW_FIELD(t, hook_holder);
    PW_FIELD(t, crash_message);
    PW_FIELD(t, smoothedHeli);
    PW_FIELD(t, max_tail_Rotor_Force_settings);
    PW_FIELD(t, forward_Rotor_Torque_Multiplier_settings);
    PW_FIELD(t, sideways_Rotor_Torque_Multiplier_settings);
    PW_FIELD(t, pitchTurnStabylizer_settings);
    PW_FIELD(t, myRegDrag);
    PW_FIELD(t, myDragAng);
    PW_FIELD(t, myStabForce);
    PW_FIELD(t, angDrag);
    PW_FIELD(t, regDrag);
    PW_FIELD(t, stabilizingDrag);
    PW_FIELD(t, mass);
    PW_FIELD(t, inertiaTensor_vector);
    PW_FIELD(t, centre);
    PW_FIELD(t, v_physics);
    PW_FIELD(t, v_physics_m_2);
    PW_FIELD(t, blade_brake);
    PW_FIELD(t, reCenter_str);
    PW_FIELD(t, max_Rotor_Force);
    PW_FIELD(t, max_tail_Rotor_Force);
    PW_FIELD(t, max_Tail_Rotor_Velocity);
    PW_FIELD(t, forward_Rotor_Torque_Multiplier);
    PW_FIELD(t, sideways_Rotor_Torque_Multiplier);
    PW_FIELD(t, pitchTurnStabylizer);
    PW_FIELD(t, max_rot_angle);
    PW_FIELD(t, battery);
    PW_FIELD(t, maxLife);
    PW_FIELD(t, minThrust_val);
    PW_FIELD(t, main_blades_blur);
    PW_FIELD(t, rear_blades_blur);
    PW_FIELD(t, min_audio_pitch);
    PW_FIELD(t, base_audio_pitch);
    PW_FIELD(t, base_audio_volume);
    PW_FIELD(t, audioSource2);
    PW_FIELD(t, landingGear_obj);
    PW_FIELD(t, main_rotors);
    PW_FIELD(t, main_rotors_axis);
    PW_FIELD(t, back_rotor);
    PW_FIELD(t, weaponController);
    PW_FIELD(t, mainRotorMesh);
    PW_FIELD(t, secRotorMesh);
    PW_MESSAGE(t, PauseGame);
    PW_MESSAGE(t, UnPauseGame);
    PW_MESSAGE(t, Hit);
    PW_MESSAGE(t, Restart);
    PW_MESSAGE(t, RespawnRecord);
    PW_MESSAGE(t, Respawn);
    PW_MESSAGE(t, TakeOff);
    PW_MESSAGE(t, PadLanding);
    PW_MESSAGE(t, RegularLanding);
    PW_MESSAGE(t, DestroyHeli);
}

// A plain interface pointer cannot tell whether its object is still there, so the hub is also held
// as a Behaviour reference. The cached pointer is used only while that reference is set and still
// names the object it was taken from; otherwise the hub is looked up again. A hub that is not a
// Behaviour cannot be tracked this way and gives null.
IFlightScene* HeliController2::Scene() {
    if (sceneController && sceneCached_ == sceneController.Get() && scene_) return scene_;
    scene_ = FindFlightScene(GetApp());
    sceneController = dynamic_cast<Behaviour*>(scene_);
    sceneCached_ = sceneController.Get();
    if (!sceneController) scene_ = nullptr;
    return scene_;
}

// The rest of the set-up has to wait for start1, so it runs as a routine; the two components are
// fetched first because Setup uses them.
void HeliController2::Start() {
    rb_ = GetComponent<Rigidbody>();
    engine_ = GetComponent<AudioSource>();
    StartCoroutine(Setup());
}

// Turns each value back into its slider level, the inverse of min + maxVar x level: min 10000,
// maxVar 10000 and value 15000 give (15000 - 10000) / 10000 = 0.5. The slots refer to the settings
// themselves, so writing through them changes the members.
void HeliController2::SetupDefaults() {
    struct Slot { minMax& settings; float value; } slots[] = {
        {max_tail_Rotor_Force_settings, max_tail_Rotor_Force},
        {forward_Rotor_Torque_Multiplier_settings, forward_Rotor_Torque_Multiplier},
        {sideways_Rotor_Torque_Multiplier_settings, sideways_Rotor_Torque_Multiplier},
        {pitchTurnStabylizer_settings, pitchTurnStabylizer},
    };
    for (auto& s : slots) {
        s.settings.default_m = s.value;
        // A slider without a span has only its lowest level.
        s.settings.default_norm = s.settings.maxVar != 0 ? (s.value - s.settings.min) / s.settings.maxVar : 0.0f;
    }
}

Routine HeliController2::Setup() {
    IFlightScene* scene = Scene();
    if (scene) {
        inputController = scene->GetInputController();
        scene->SetPlane(nullptr, smoothedHeli.Get(), GetComponent<Collider>());
    } else {
        Log::Error("HeliController2: no SceneController_game on \"SceneController\"; flying without the hub");
    }
    if (MainCameraController* cam = MainCameraController::Instance()) cameraMain = &cam->GetTransform();
    // Outside pro mode the rudder is switched on and the aileron off; in pro mode both flags are
    // left as they were.
    if (inputController) {
        inputController->proMode = proMode;
        if (!proMode) {
            inputController->rudder_active = true;
            inputController->aileron_active = false;
        }
    }
    if (scene) scene->RegisterHelicopter(*this, this_vehicle_type);
    signal = 1;
    life = maxLife;
    batteryEffector = 1;
    float vol = 0;
    if (scene && engine_ && scene->EngineVolumeOverride(vol)) engine_->volume = vol;
    // The battery value found at start is the capacity that Restart refills to and the bands are
    // measured against.
    batteryFull = battery;
    if (scene) scene->SetPlayerInfo(battery, life, batteryFull, maxLife);
    if (rb_) {
        rb_->mass = float(mass);
        rb_->SetCenterOfMass(centre);
    }
    // Must follow any change to the four tuned values, since it records them as the slider
    // defaults.
    SetupDefaults();
    // The hub is fetched anew at each test, and again after the wait, because the pointer taken
    // before it may be out of date by then. The engine loop and started depend on this wait;
    // FrameUpdate does not test started and runs meanwhile.
    co_await Until([this] {
        IFlightScene* s = Scene();
        return s && s->Start1();
    });
    if (engine_) {
        engine_->loop = true;
        engine_->Play();
    }
    if (proInverted)
        if (IFlightScene* s = Scene()) s->ActivateProInvertedButtons();
    started = true;
}

void HeliController2::Update() { FrameUpdate(float(GetApp().GetTime().deltaTime)); }

// The order matters: controls first, then the rotor velocity taken from them, then battery and
// sound, which use the results. The destroyed test comes after the controls so that they stay
// current after a crash.
void HeliController2::FrameUpdate(float dt) {
    if (inputController) {
        turnInput = inputController->turn_input;
        thrustInput = inputController->thrust_input;
        pitchInput = inputController->elevator_input;
        rollInput = pro3Ch.on ? HeliThreeChannelRoll(turnInput, pro3Ch.turn_roll_start) : inputController->roll_input;
    }
    if (destroyed) return;

    // Turn 0.7 with thrust 0.6 is cut to 1; turn -0.8 with thrust 0.3 gives 0.5.
    rear_val = std::fabs(std::fmin(turnInput + thrustInput, 1.0f));
    rear_blur_color = Color{255, 255, 255, rear_val};
    if (rear_blades_blur) rear_blades_blur->color = rear_blur_color;

    // The rotor head and the back rotor (display only).
    Transform* head = main_rotors_axis.empty() ? nullptr : main_rotors_axis[0].Get();
    // A rotor turned about one of its local axes, its other two angles kept.
    auto spin = [](Transform* tr, EulerMemo& memo, int axis, float degrees) {
        if (!tr) return;
        Vector3 e = memo.Angles(tr->LocalRotation());
        e[axis] += degrees;
        tr->SetLocalEulerAngles(e);
        // The rotation is read back from the transform, so the memo compares later against what
        // the transform really holds and can notice a turn made elsewhere.
        memo.Set(e, tr->LocalRotation());
    };
    // head is not tested here; both callers below test it first.
    auto tilt = [&](const Vector3& angles) { head->SetLocalRotation(headTilt_.Of(angles)); };
    if (proMode) {
        spin(back_rotor.Get(), backRotorSpin_, 2, dt * (turnInput + thrustInput) * 3600);
        if (!isQuadrocopter && head) tilt({pitchInput * 13, 0, rollInput * -13});
    } else {
        if (pro3Ch.on && head) tilt({pitchInput * -10, 0, rollInput * -10});
        // A horizontal tail rotor turns with pitch, the other kind with turn plus thrust.
        if (hasHorizonthalTail) spin(back_rotor.Get(), backRotorSpin_, 2, dt * pitchInput * 3600);
        else spin(back_rotor.Get(), backRotorSpin_, 2, dt * (turnInput + thrustInput) * 3600);
    }

    // Blade spin, beyond the dead zone (at its edge the sound runs but the blades stand).
    if (thrustInput > minThrust_val || thrustInput < -minThrust_val) {
        constexpr float k = 720.0f * 55 * 6;
        // rotorSpins_ is indexed in step with main_rotors, so it must have the same size before
        // any blade is spun.
        if (rotorSpins_.size() != main_rotors.size()) rotorSpins_.resize(main_rotors.size());
        // In degrees: dt 0.01, blade_brake 1 and thrust 0.5 give 1188, three full turns and 108
        // degrees more.
        float step = dt * blade_brake * thrustInput * k;
        if (!isQuadrocopter) {
            // The first two rotors turn against each other; further ones stand still unless the
            // vehicle is a quadrocopter, whose rotors all turn the same way.
            if (main_rotors.size() >= 2) {
                spin(main_rotors[0].Get(), rotorSpins_[0], 1, -step);
                spin(main_rotors[1].Get(), rotorSpins_[1], 1, step);
            } else if (!main_rotors.empty()) {
                spin(main_rotors[0].Get(), rotorSpins_[0], 1, step);
            }
        } else if (!ufo_physics) {
            for (size_t i = 0; i < main_rotors.size(); ++i) spin(main_rotors[i].Get(), rotorSpins_[i], 1, step);
        }
    }

    // Both angles advance by the rotor velocity of the previous frame, as the new one is worked
    // out below. At velocity 0.5 and dt 0.01 the default rates add 36 and 11 degrees.
    rotor_Rotation += max_Rotor_Velocity * rotor_Velocity * dt;
    tail_Rotor_Rotation += max_Tail_Rotor_Velocity * rotor_Velocity * dt;

    if (v_physics == 0 || v_physics == 2) {
        if (HCS) {  // only the assist needs the weight
            PhysicsWorld* world = GetApp().GetSystem<PhysicsWorld>();
            float weight = (rb_ ? rb_->mass : float(mass)) * std::fabs(world ? world->Gravity().y : -9.81f);
            hover_Rotor_Velocity = HeliHoverVelocity(weight, max_Rotor_Force);
            // With the assist the rotor velocity eases towards hover instead of following thrust.
            // Mass 1500 at 9.81 weighs 14715 N, which over the default 22241.107 N is a hover
            // velocity of about 0.66; at dt 0.02 each frame closes 0.002 of the gap.
            rotor_Velocity = rotor_Velocity + (hover_Rotor_Velocity - rotor_Velocity) * Mathf::Clamp01(dt * dt * 5);
        } else {
            rotor_Velocity = thrustInput;
        }
    }
    if (rotor_Velocity > 1) rotor_Velocity = 1;
    // Without proInverted the range is 0 to 1; with it, -1 to 1, where the next test sets the
    // lower limit.
    if (rotor_Velocity < 0 && !proInverted) rotor_Velocity = 0;
    if (rotor_Velocity < -1) rotor_Velocity = -1;
    // The tail velocity that cancels the main rotor's torque, with and without assist. Taken from
    // the rotor velocity the next steps fly with: one taken before the change would leave the
    // whole change's torque on the tail for a step, a yaw kick at every move of the throttle.
    if (v_physics == 0 || v_physics == 2)
        hover_Tail_Rotor_Velocity = HeliHoverVelocity(max_Rotor_Force * rotor_Velocity, max_tail_Rotor_Force);

    if (HeliInDeadZone(thrustInput, minThrust_val) && !proInverted) {
        color = Color{255, 255, 255, 0};
        potenzaRotore = 0;
    } else {
        color = Color{255, 255, 255, thrustInput - minThrust_val};
    }
    if (main_blades_blur) main_blades_blur->color = color;

    if (landed) {
        battery += dt * float(batteryCharge) * 4;
        life += float(danniFix) * 4 * dt;
        if (weaponController) weaponController->GetGameObject().SendMessage("Landed");
    }
    IFlightScene* scene = Scene();
    // Sent before the drain and the limits below, so the hub sees this frame's charge and repair
    // but not yet its drain.
    if (scene) scene->SetPlayerInfo(battery, life, batteryFull, maxLife);

    if (battery_cons) {
        // The order is safe for an emptied battery: the factor set to 0 here is passed on as the
        // last one, and a battery of 0 matches no band, so it stays 0.
        if (HeliDrainBattery(battery, thrustInput, pitchInput, dt)) batteryEffector = 0;
        if (battery > batteryFull) battery = batteryFull;
        else batteryEffector = HeliBatteryEffector(battery, batteryFull, batteryEffector);
    }
    life = Mathf::Clamp(life, 0.0f, maxLife);

    if (thrustInput >= minThrust_val) {
        if (landed && thrustInput >= kLandingThrust) {
            TakeOff();
            landed = false;
        }
        // Rotor velocity 0.6 with more than 10 in the battery gives a pitch of 0.8 + 1.5 x 0.6 =
        // 1.7 by default. At 10 or less the velocity moves the pitch by only a sixth of itself.
        if (engine_) {
            engine_->volume = rotor_Velocity * base_audio_volume;
            engine_->pitch = battery > 10 ? min_audio_pitch + base_audio_pitch * rotor_Velocity
                                          : min_audio_pitch + base_audio_pitch + rotor_Velocity / 6;
        }
    } else if (engine_) {
        engine_->volume = 0.1f;
        engine_->pitch = min_audio_pitch + rotor_Velocity * base_audio_pitch;
    }
}

void HeliController2::PauseGame() {
    if (engine_) engine_->volume = 0.1f;
    if (audioSource2) audioSource2->volume = 0.1f;
}

// The volumes from before the pause are not kept. Until a crash, the next frame update sets the
// engine's volume again anyway; the second source keeps 0.75 until something else changes it.
void HeliController2::UnPauseGame() {
    if (engine_) engine_->volume = 0.5f;
    if (audioSource2) audioSource2->volume = 0.75f;
}

void HeliController2::RespawnRecord() {
    respawnPosition = GetTransform().Position();
    respawnRotation = GetTransform().Rotation();
}

// Needs an earlier RespawnRecord; without one the pose fields still hold their initial values.
// Life, battery and the crash flags are not touched.
void HeliController2::Respawn() { HeliRespawn(rb_.Get(), GetTransform(), respawnPosition, respawnRotation); }

void HeliRespawn(Rigidbody* rb, Transform& t, const Vector3& position, const Quaternion& rotation) {
    if (!rb) {
        t.SetPositionAndRotation(position, rotation);
        return;
    }
    rb->SetPosition(position);
    rb->SetRotation(rotation);
    // Without clearing both velocities the vehicle would leave the recorded pose with the motion
    // it had before.
    rb->SetVelocity({});
    rb->SetAngularVelocity({});
}

}  // namespace pw
