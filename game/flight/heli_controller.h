// HeliController: the older single-model helicopter controller, which runs only on a vehicle
// template that carries it. It flies the torque model of HeliController2 with its own scales
// (pitch x 20, pro roll x 10, yaw / 7), starts at once (no wait for start1), makes the body
// kinematic on a landing, and on a crash flings its rotor meshes off and sends nothing to the mode.
//
// Guarantees: one landing check runs at a time however many physics steps the gear touches; the
// crash runs once; hits count only while life is above 0.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/physics/physics_types.h"
#include "engine/reflect/type_registry.h"
#include "game/flight/damage.h"

namespace pw {

class AudioSource;
class IFlightScene;
class InputController;
class Material;
class Rigidbody;

class HeliController : public Behaviour {
public:
    bool proMode = false;
    bool battery_cons = false;
    Ref<Transform> smoothedHeli;
    int mass = 1500;
    Vector3 inertiaTensor_vector;
    Vector3 centre;
    Vector3 turningTorques{20000, 50000, 20000};
    Vector3 drag{4, 3, 2};
    float potenzaRotore = 0;
    int enginePower = 0;               // N per unit thrust
    float pitchRecenterTorque = 0.8f, rollRecenterTorque = 0.8f;
    float angularDrag = 0.5f;          // the rigid body's
    float piroRate = 0.7f;
    float turnInput = 0, thrustInput = 0, pitchInput = 0, rollInput = 0;
    Ref<AudioSource> audioSource2;
    Ref<Transform> mainRotor_axis;
    std::vector<Ref<Transform>> main_rotors;
    Ref<Material> main_rotors_mat;
    Ref<Transform> back_rotor;
    Ref<Material> back_rotor_mat;
    Ref<Transform> cameraMain;
    float battery = 0, batteryFull = 0;
    float life = 0, maxLife = 100;
    float batteryEffector = 1;
    int batteryCharge = 0;
    float signal = 1;
    Ref<InputController> inputController;
    Vector3 respawnPosition;
    Quaternion respawnRotation = Quaternion::Identity();
    Color back_rotor_color;
    int frenoPale = 1;                 // 1 while the blades turn
    float danniFix = 0;
    int batteryDisplayCheck = 0;
    bool raceStarted = false;          // needed for the battery factor to return to 1
    bool landed = false;
    bool started = false;
    Vector3 dragDirection, dragForces;
    float pitch = 0, pitchDampingFactor = 0, roll = 0;
    Ref<GameObject> mainRotorMesh, secRotorMesh;
    bool destroyCheck = false, destroyed = false;
    int landCheck = 0;

    static void Reflect(TypeBuilder<HeliController>& t);
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionStay(const Collision& c) override;

    void Respawn();
    void RespawnRecord();
    void Restart() { battery = batteryFull; }
    void TakeOff();
    void PadLanding();
    void RegularLanding();
    Routine Check();
    void Hit(Damage dmg_info);
    Routine DestroyHeli();
    bool Checking() const { return checking_; }
    int ChecksStarted() const { return checksStarted_; }

private:
    Ref<Rigidbody> rb_;
    Ref<AudioSource> engine_;
    bool checking_ = false;   // a Check routine runs
    int checksStarted_ = 0;
};

}  // namespace pw
