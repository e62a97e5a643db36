// HeliController2: the flight model of every rotary-wing vehicle the player flies, single-rotor
// helicopters (v_physics 0, the rotor-force model), quadcopters (1, the torque model) and the UFO
// (2). It sits on the physics body of the vehicle template, next to its rigid body, collider and
// engine sound source. At start it registers with the scene hub and waits for start1; each frame
// it reads the four control values, animates the rotors and blade blur, runs the battery and the
// engine sound; each physics step it applies the forces of its model. On contact it lands on its
// landing gear (charging and repairing on a pad tagged "LandingZone_heli"), takes off, takes impact
// and weapon damage and crashes once.
//
// Guarantees: a slider span (maxVar) of 0 gives a slider level of 0, never a division by zero; a
// rotor or tail force of 0 gives a hover velocity of 0; a v_physics outside 0..2 applies nothing;
// after the crash the frame update only copies the control values and the physics step does
// nothing. Missing optional references (rotors, blur materials, sound sources, weapons, the hub)
// are tested and skipped. Impacts at or below 1 m/s and all impacts before started cost nothing.
// A vehicle resting on its gear takes off in the frame update only at a thrust that ends a landing
// (0.35), not already at the dead zone's edge: between the two it would take off each frame and
// land again each physics step, telling the mode "Landed" every frame on a pad.
// Kept as designed: the three-channel roll subtracts a third of the start for both signs (+0.5
// gives 0.4, -0.5 gives -0.6); without battery_cons nothing caps the battery while charging; the
// blur colours carry the literal 255.
//
// Sources by aspect: heli_controller2.cpp (fields, set-up, frame update), heli_physics.cpp (the
// three force models), heli_damage.cpp (contacts, landing, hits, the crash).
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/euler_memo.h"
#include "engine/math/math.h"
#include "engine/physics/physics_types.h"
#include "engine/reflect/type_registry.h"
#include "game/flight/damage.h"

namespace pw {

class AudioClip;
class AudioSource;
class Collider;
class IFlightScene;
class InputController;
class Material;
class Rigidbody;

// The three-channel roll: beyond +-start the turn value less a third of the start, else 0.
inline float HeliThreeChannelRoll(float turn, float start) {
    return turn > start || turn < -start ? turn - start / 3 : 0.0f;
}
// Inside the thrust dead zone (strictly between -min and min).
inline bool HeliInDeadZone(float thrust, float minThrust) { return thrust > -minThrust && thrust < minThrust; }
// Rotor velocity whose lift (or tail force) balances `load`; 0 when the force is 0.
inline float HeliHoverVelocity(float load, float force) { return force != 0 ? load / force : 0.0f; }
// The battery's lift factor after a drain step: the first matching band, else `last`.
float HeliBatteryEffector(float battery, float batteryFull, float last);
// The levelling of the body: its Euler x and z angles eased towards level by fx and fz, `times`
// over, its y angle kept. The body is set to the levelled rotation only when that turns it by more
// than kHeliLevelTurn degrees.
inline constexpr float kHeliLevelTurn = 1e-3f;
Quaternion HeliLevelled(const Quaternion& q, float fx, float fz, int times = 1);
// True when two such easings cannot turn a rotation tilted by `tilt` degrees (the angle between
// its up axis and the world's) by kHeliLevelTurn: the levelling would leave the body as it is, and
// need not be worked out.
bool HeliLevellingTooSmall(float tilt, float fx, float fz);
// At least Vector3::Angle(Vector3::Up(), up), in degrees, without its atan2: where this bound is
// too small already, so is the tilt.
float HeliTiltAtMost(const Vector3& up);

// What the force models act on: the vehicle's rigid body, or a recording stand-in in tests.
class IHeliBody {
public:
    virtual ~IHeliBody() = default;
    virtual Vector3 Velocity() const = 0;
    virtual Vector3 AngularVelocity() const = 0;   // rad/s
    virtual Vector3 Position() const = 0;
    virtual Quaternion Rotation() const = 0;
    virtual void SetRotation(const Quaternion& q) = 0;
    virtual void AddForce(const Vector3& f) = 0;            // world
    virtual void AddRelativeForce(const Vector3& f) = 0;    // body axes
    virtual void AddForceAtPosition(const Vector3& f, const Vector3& p) = 0;
    virtual void AddTorque(const Vector3& t) = 0;           // world
    virtual void AddRelativeTorque(const Vector3& t) = 0;   // body axes
};

// A rotor mesh flung off in a crash: a box collider and a body of its own, detached, pushed.
void HeliFlingRotorMesh(GameObject& mesh, const Vector3& push);

// The vehicle's own rigid body as the models see it.
class RigidbodyHeliBody final : public IHeliBody {
public:
    explicit RigidbodyHeliBody(Rigidbody& rb) : rb_(rb) {}
    Vector3 Velocity() const override;
    Vector3 AngularVelocity() const override;
    Vector3 Position() const override;
    Quaternion Rotation() const override;
    void SetRotation(const Quaternion& q) override;
    void AddForce(const Vector3& f) override;
    void AddRelativeForce(const Vector3& f) override;
    void AddForceAtPosition(const Vector3& f, const Vector3& p) override;
    void AddTorque(const Vector3& t) override;
    void AddRelativeTorque(const Vector3& t) override;

private:
    Rigidbody& rb_;
};

// The torque model's control values and the scales the older controller puts on its torques.
struct HeliTorqueInputs {
    float thrust = 0, pitch = 0, roll = 0, turn = 0, signal = 1, effector = 1;
    bool proMode = false, landed = false;
    float pitchScale = 1, proRollScale = 1, yawScale = 1;
};

// The torque model's inputs from a controller's control values and state (both controllers name
// them alike).
template <class C>
HeliTorqueInputs TorqueInputsOf(const C& c) {
    HeliTorqueInputs in;
    in.thrust = c.thrustInput;
    in.pitch = c.pitchInput;
    in.roll = c.rollInput;
    in.turn = c.turnInput;
    in.signal = c.signal;
    in.effector = c.batteryEffector;
    in.proMode = c.proMode;
    in.landed = c.landed;
    return in;
}

// One frame's drain of the battery by thrust and pitch (either sign of pitch drains); an overdrawn
// battery becomes 0 and the result is true (the lift factor goes to 0).
bool HeliDrainBattery(float& battery, float thrust, float pitch, float dt);
// The charging loop on the second sound source, unless that source already plays.
void HeliPlayChargingLoop(AudioSource* source, AudioClip* charging);

// Puts a vehicle back on a recorded pose, at rest.
void HeliRespawn(Rigidbody* rb, Transform& t, const Vector3& position, const Quaternion& rotation);

class HeliController2 : public Behaviour {
public:
    struct Pro3Ch {
        bool on = false;
        float turn_roll_start = 0.3f;
        static void Reflect(TypeBuilder<Pro3Ch>& t) {
            PW_FIELD(t, on);
            PW_FIELD(t, turn_roll_start);
        }
    };
    // One tunable value's slider: value = min + maxVar x level.
    struct minMax {
        bool active = false;
        float min = 0, maxVar = 0, default_m = 0, default_norm = 0;
        static void Reflect(TypeBuilder<minMax>& t) {
            PW_FIELD(t, active);
            PW_FIELD(t, min);
            PW_FIELD(t, maxVar);
            PW_FIELD(t, default_m);
            PW_FIELD(t, default_norm);
        }
    };
    // The torque model's parameters.
    struct HeliPhysicsModel2 {
        float potenzaRotore = 0;
        float enginePower = 0;                   // N per unit thrust
        Vector3 turningTorques{20000, 50000, 20000};  // x pitch, y yaw, z roll
        float pitchRecenterTorque = 0.8f, rollRecenterTorque = 0.8f;
        Vector3 drag{4, 3, 2};
        float roll = 0, pitch = 0;               // radians, last step
        float pitchDampingFactor = 0;
        float angularDrag = 0.5f, groundEffectHeight = 20;
        static void Reflect(TypeBuilder<HeliPhysicsModel2>& t);
    };

    // One step of the torque model on `body`; writes m.pitch, m.roll, m.pitchDampingFactor and the
    // drag of the step.
    static void TorqueModel(IHeliBody& body, HeliPhysicsModel2& m, const HeliTorqueInputs& in, Vector3& dragDirection,
                            Vector3& dragForces);

    // A touch-down on the landing gear counts only below this thrust value, and the frame update
    // takes off at or above it.
    static constexpr float kLandingThrust = 0.35f;

    // ---- scene data ----
    int this_vehicle_type = 1;
    std::string heliName;
    bool proMode = false;
    Pro3Ch pro3Ch;
    bool proInverted = false;
    bool ufo_physics = false;
    bool hasHorizonthalTail = false;
    bool easy_lock_rot = false;
    float easy_lock_rot_val = 0;
    bool canSetup = false;
    bool HCS = false;
    bool isQuadrocopter = false;
    bool battery_cons = false;
    Ref<Transform> hook_holder;
    std::string crash_message;
    Ref<Transform> smoothedHeli;
    minMax max_tail_Rotor_Force_settings, forward_Rotor_Torque_Multiplier_settings,
        sideways_Rotor_Torque_Multiplier_settings, pitchTurnStabylizer_settings;
    bool myRegDrag = false, myDragAng = false, myStabForce = false;
    Vector3 angDrag, regDrag;
    Vector3 stabilizingDrag{2, 1, 0};
    int mass = 1500;                            // kg
    Vector3 inertiaTensor_vector;
    Vector3 centre;                             // local centre of mass
    int v_physics = 0;
    HeliPhysicsModel2 v_physics_m_2;
    float blade_brake = 1;
    float reCenter_str = 2;
    float max_Rotor_Force = 22241.107f;         // N at rotor velocity 1
    float rotor_Velocity = 0;
    float max_tail_Rotor_Force = 15000;
    float max_Tail_Rotor_Velocity = 2200;       // degrees per second per unit rotor velocity
    float forward_Rotor_Torque_Multiplier = 0.5f;
    float sideways_Rotor_Torque_Multiplier = 0.5f;
    float pitchTurnStabylizer = 3;
    float max_rot_angle = 0;                    // degrees
    float rotor_Rotation = 0, tail_Rotor_Velocity = 0, tail_Rotor_Rotation = 0;
    // The switches of the rotor-force model, per App run (the game's statics, kept per object).
    bool main_Rotor_Active = true, tail_Rotor_Active = true;
    float max_Rotor_Velocity = 7200;            // degrees per second per unit rotor velocity
    float battery = 0, batteryFull = 0;
    float life = 0, maxLife = 100;
    float batteryEffector = 1;
    int batteryCharge = 0;
    float minThrust_val = 0.15f;
    float danniFix = 0;
    Vector3 respawnPosition;
    Quaternion respawnRotation = Quaternion::Identity();
    Ref<Material> main_blades_blur, rear_blades_blur;
    float turnInput = 0, thrustInput = 0, pitchInput = 0, rollInput = 0;
    float min_audio_pitch = 0.8f, base_audio_pitch = 1.5f, base_audio_volume = 1.5f;
    Ref<AudioSource> audioSource2;
    std::vector<Ref<GameObject>> landingGear_obj;
    std::vector<Ref<Transform>> main_rotors;
    std::vector<Ref<Transform>> main_rotors_axis;   // element 0: the rotor head
    Ref<Transform> back_rotor;
    float signal = 1;
    Ref<InputController> inputController;
    Ref<Behaviour> sceneController;             // the scene hub
    Ref<Behaviour> weaponController;            // told "Landed" while landed; optional
    bool started = false;
    Vector3 angDragDirection, angDragForces;
    Ref<Transform> cameraMain;
    Color color;
    bool landed = false;
    Color rear_blur_color;
    float rear_val = 0;
    float potenzaRotore = 0;
    float hover_Rotor_Velocity = 0, hover_Tail_Rotor_Velocity = 0;
    Vector3 torqueValue, controlTorque;
    Vector3 dragDirection, dragForces, stabilizationForces;
    Ref<GameObject> mainRotorMesh, secRotorMesh;
    bool destroyCheck = false, destroyed = false;

    static void Reflect(TypeBuilder<HeliController2>& t);

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Collision& c) override;
    void OnCollisionStay(const Collision& c) override;
    void OnCollisionExit(const Collision& c) override;

    Routine Setup();
    void SetupDefaults();
    // The three force models, each on `body` with the physics step dt.
    void HeliPhysics1(IHeliBody& body, float dt);
    void HeliPhysics2(IHeliBody& body);
    void UfoPhysics(IHeliBody& body, float dt);
    // One frame's update with frame time dt (Update passes the scaled frame time).
    void FrameUpdate(float dt);

    void PauseGame();
    void UnPauseGame();
    void Restart() { battery = batteryFull; }
    void RespawnRecord();
    void Respawn();

    // ---- landing, damage, crash (heli_damage.cpp) ----
    Routine Hit(Damage dmg_info);
    void TakeOff();
    void PadLanding();
    void RegularLanding() { landed = true; }
    Routine DestroyHeli();
    bool GearTouches(const Collision& c) const;

    IFlightScene* Scene();

private:
    Ref<Rigidbody> rb_;
    Ref<AudioSource> engine_;
    IFlightScene* scene_ = nullptr;
    const Behaviour* sceneCached_ = nullptr;
    // The rotors' angles as last spun (read again only when something else turned them), and the
    // rotor head's tilt.
    EulerMemo backRotorSpin_;
    std::vector<EulerMemo> rotorSpins_;
    EulerTurn headTilt_;
};

}  // namespace pw
