// PlaneController: physics and control of the player's fixed-wing plane (also the VTOL plane and
// the drone, by isVtol and isDrone). One per game scene. Each physics step it takes the control
// values of the input controller, applies thrust, drag, lift, the weathervane couple and the
// control torques explicitly (the rigid body's own drag is the template's), and handles the ground
// (wheel contact, brake, nose-wheel steering, parking lock) and the water (floats, water brake and
// levelling). Late in each frame it aligns to the
// runway after the start, drives the engine sound, measures its speeds, counts landings and
// take-offs and computes the radio signal.
//
// Configuration fields are public and read at use time (a write takes effect at the next step).
// Sources by aspect: plane_controller.cpp (fields, life cycle, steppers, small operations),
// plane_air.cpp (the physics step and the air model), plane_ground.cpp (ground and water checks,
// brakes, levelling, ground lock), plane_landing.cpp (late step, landing and take-off, radio),
// plane_damage.cpp (contacts, impact and weapon damage, the crash), plane_vtol.cpp (the engine
// tilt and the VTOL model), plane_drone.cpp (the drone model, its modes and return-home).
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/physics/physics_types.h"
#include "engine/reflect/type_registry.h"
#include "game/controls/control_target.h"
#include "game/controls/plus_minus_obj.h"

namespace pw {

class AudioSource;
class Collider;
class GameObject;
class IFlightScene;
class InputController;
class LandingStrip;
class MyFloater;
class PlaneSmoother;
class Rigidbody;
class Transform;
class WheelCollider;

// Bank angle of body Euler z (degrees, 0..360): signed difference from level, or from inverted
// level when 90 < z < 270; in -180..180.
float PlaneBankAngle(float eulerZ);
// 1 level or inverted level, 0 at a knife edge.
inline float PlaneLiftBankFactor(float eulerZ) { return 1.0f - std::fabs(PlaneBankAngle(eulerZ)) / 90.0f; }
inline float PlaneDragBankFactor(float eulerZ) { return 1.2f - std::fabs(PlaneBankAngle(eulerZ)) / 90.0f; }
// Brake amount of a step: 0.6 below a thrust value of 0.2 on the ground or water.
inline float PlaneBrake(float thrustInput, bool groundedOrWatered) {
    return thrustInput < 0.2f && groundedOrWatered ? 0.6f : 0.0f;
}
// Radio signal normalised by the range: 1 at the transmitter, 0 at the limit; a range of 0 or
// less (a modifier or range of 0) is no signal at all.
float PlaneRadioSignal(float modifier, float range, float distance);
// The normalised sum of a contact's normals (toward this body); zero when there are none or they
// cancel out, never NaN. The contact handling reads it against the plane's up axis.
Vector3 PlaneContactNormal(const Collision& c);
// Engine sound pitch and volume for a throttle.
inline float PlaneEnginePitch(float throttle, float maxPitch, bool drone) { return throttle * maxPitch + (drone ? 0.8f : 1.0f); }
// Hover throttle: the throttle whose thrust carries the weight (mass times -gravityY), 0..1. An
// engine without force (a broken tail leaves 0) has no hover throttle: 0.
float PlaneHoverThrottle(float mass, float gravityY, float engineForce);

class PlaneController : public ControlTarget {
public:
    bool swapRudderAndAileronsFor3ch = true;
    bool correcting3chPitch = false;
    float vrHeadingMultiplier = 1, vrPitchMultiplier = 1, vrBankMultiplier = 1;
    float wheelThrustInputRate = 1;
    bool isStarted = false;
    bool debug = false, canSetup = false, isJet = false;
    bool isVtol = false;
    bool isDrone = false;
    bool canLandOnWater = false;
    bool waterOnly = false;
    bool proMode = false;
    bool advancedDragCalc = false;
    bool autoElevatorSystem = false;
    bool advRudder = false;
    std::vector<Ref<Transform>> vtolEngines;
    float advRudder_div = 2;
    bool advGravityWhenGrounded = true;
    bool advGravity = false;
    Vector3 advGravity_val{0, -9.81f, 0};
    bool rudder_active = true;
    bool aileron_active = false;
    Ref<Transform> smoothedPlane;
    Ref<PlaneSmoother> planeSmoother;
    Ref<InputController> inputController;
    float timedModeMultiplier = 1;
    bool radioOff = false;
    int radio_range = 50;
    std::vector<int> turning_wheels;
    std::vector<PlusMinusObj> plusMinusInfos;   // 0: elevator trim
    float audio_max_pitch = 1.5f;
    float audio_max_vol = 0.4f;
    bool play = false;
    float mass = 1;
    float trail_MinSpeed = 20;
    float trail_MinAngular = 2;
    float actual_speedAngular = 0;
    float actual_speed = 0;
    float engineForce = 10000;
    float wingspan = 0;
    float vel_div = 0;
    float elevator = 0.3f;
    float elevatorCenterSetting = -0.25f;
    float wanted_elevatorCenterSetting = 0;
    float ailerons = 0.3f;
    float rudder = 0.3f;
    float brakeDrag = 0;
    bool applyCustomInertiaTensor = false;
    Vector3 inertiaTensor_vector{1, 1, 1};
    Vector3 drag{2, 8, 0.05f};
    Vector3 angDrag_orig;
    Vector3 angDrag;
    Vector3 regDrag{2, 8, 0.05f};
    Vector3 waterDrag;
    Vector3 stabilizingDrag{2, 1, 0};
    Vector3 centre;
    int groundBrakeAccel = 8;
    int groundCornerAccel = 6;
    Ref<Transform> propeller;
    float radio_signal = 0;
    int maxLife = 50;
    int life = 50;
    float multiplayerLife = 50;
    std::vector<Ref<Collider>> colliders;
    float battery = 0, batteryFull = 0;
    std::vector<int> parts_resistance;
    Ref<Collider> main_coll, wing_coll_left, wing_coll_right, tail_coll;
    float pitchInput = 0, graphicalPitchInput = 0, rollInput = 0, thrustInput = 0, turnInput = 0;
    std::vector<Ref<WheelCollider>> wheels;
    std::vector<Ref<MyFloater>> floaters;
    float throttle = 0;
    bool grounded = false, onRunway = false;
    bool landed = false;
    bool engine_on = true;
    // The scene hub (the SceneController_game), found once at set-up and again only when it is gone.
    Ref<Behaviour> sceneController;
    Ref<GameObject> water_splash;
    Ref<LandingStrip> airstrip;
    Ref<Rigidbody> this_rigidbody;
    Ref<Transform> this_transform;
    float steerVelo = 0;
    float brake = 0;
    float start_audio_max_pitch = 0, start_engineForce = 0;
    float actual_rot = 0;
    float starting_multiplayer_life = 0;
    int reg_layer = 8;
    float kinematicTime = 0;
    Quaternion runwayRotation;
    Ref<AudioSource> audioSource;
    float droneGOHome_startTimer = 0;
    bool lock_pos = false;
    bool watered = false, prev_watered = false, onWaterRunway = false;
    Vector3 velo, flatVelo, brakeForce;
    Vector3 angDragDirection, angDragForces;
    Vector3 stored_drag;
    Vector3 stored_stab_drag;
    float forwardVelo = 0, sqrVelo = 0;
    Vector3 dragDirection, dragAndBrake, dragForces, stabilizationForces, thrustVector;
    Vector3 end_vtol_rot;                      // engine tilt angles
    bool vtol_rot_recorder = false;            // the first tilt has been recorded
    std::vector<Ref<Collider>> vtol_colliders;
    std::vector<Ref<Transform>> vtol_propsColliders;
    Vector3 vtolEnginesRotVector;              // tilt axis
    Vector3 vtolCenter;                        // thrust point, body axes
    bool lerpToDrag = false;
    Vector3 actualTorque_vector;
    float vtol_vertEngines_multipliers_pitch = 2, vtol_vertEngines_multipliers_bank = 2;
    float vtol_vertEngines_multipliers_turn = 2;
    float vtolMultiplier = 0;                  // hover share 0..1
    bool vtolUseUpTrhustVector = false, vtolUseLeftTrhustVector = false;
    bool vtolUseRightTrhustVector = false;     // thrust along the engine's right axis
    bool debugRays = false;
    // ---- the drone model ----
    std::vector<Ref<GameObject>> droneStatusLights;   // light i is active exactly in flight mode i
    float droneGroundCheckHeight = 2;                 // metres below the drone
    LayerMask droneHeightCheckMask = LayerMask::None();
    bool droneGoHome = false;                         // return-home active
    int droneGoHomeStatus = 0;                        // 0 climbing, 1 flying home, 2 descending
    int droneGoHomeSavedMode = 0;
    bool droneProMode = false, droneIntermediateMode = false;
    float droneAgility = 5;                           // per second
    float droneAutoThrottleLerp = 15;                 // per second
    float droneSafeModeInputMod = 0.5f;
    float droneSafeZoneRadius = 40;                   // metres
    float droneMaxHeight = 180;                       // metres above home
    float droneSafeHeight = 0.5f;                     // share of droneMaxHeight
    Vector2 droneBegVelVertClamp{6, 6};               // (down, up), m/s
    Vector2 droneBegRotLimits{-42.5f, 42.5f};         // degrees
    Vector2 droneMedVelVertClamp{8, 8};
    Vector2 droneMedRotLimits{-45, 45};
    Vector2 droneProChinaVelVertClamp{10, 10};
    Vector2 droneProChinaRotLimits{-47.5f, 47.5f};
    float droneHeightTolerance = 4;                   // metres
    float droneAscendThrottleMod = 2;
    float droneDescendThrottleMod = 0.95f;
    float droneHeightReachDamp = 0.9f;
    float droneProModeAgility = 200;
    float droneThrottle = 0;
    Vector3 droneStartPosition;
    float droneSpeed = 0, droneAngSpeed = 0;
    float nThrottle = 0;                              // hover throttle
    float wThrottle = 0;                              // wanted throttle
    float vDir = 0, vLim = 0;
    float wantedHeight = 0, posY = 0;
    bool droneStartPosReg = false;
    Vector2 noLimits{-180, 180};                      // yaw limits
    Vector3 wantedForward, droneVelocity, droneFwd, droneUp, droneThrustForce, worldUp, camPos, fwd, right, wantedUp;
    Quaternion invRotation, worldRot, wantedRot, clRot;
    bool rigid_lock = false;
    float v_input = 0;
    bool throttleLock = false;
    bool rotationLocked = false;               // the rotation locks of the ground lock are applied
    float take_off_n = 0, next_land_check = 0, land_time_check = 1;
    bool land_lock = false;
    bool signal_message_check = false;
    int weapon_layer = 20;
    bool turbolence = false;
    float turbolence_intensity = 0;
    float turb_val_change_timer = 0;
    Vector3 turbolence_values;
    float min_turb_speed = 0;
    // ---- damage (plane_damage.cpp) ----
    // Part numbers: 0 main body, 1 left wing, 2 right wing, 3 tail; VTOL engine collider j is j + 1.
    // parts_resistance and colliders are indexed by them.
    // The last contact turned into damage, as far as the hit line needs it (a contact's own record
    // holds pointers that live for its callback only).
    struct LastCollision {
        bool recorded = false;
        std::string colliderName;              // the other collider's object
        Vector3 relativeVelocity;
    };
    LastCollision lastCollision;
    bool water_crash = false;
    std::string tmp_msg;                       // the last network text sent
    bool multiplayer_dead = false;
    bool flightDamage_on = false;              // engine power and pitch at 70 %
    bool deton_check = false;

    void OnCollisionEnter(const Collision& c) override;
    void OnTriggerEnter(Collider& other) override;
    // Impact damage to a part; strength in m/s of relative speed, truncated toward zero. Before
    // the start hold is released it does nothing; a part number outside parts_resistance or
    // colliders is ignored with an error line.
    void Hit(int part, float strength);
    // "Hit" with a bare amount: weapon damage from multiplayerLife. Ignored before the start hold
    // is released, once that pool has run out and inside a safe area.
    void Hit(float dmg);
    void WaterEnter(int part);
    // A bullet of player s_id (two-player games); pt is not used.
    void MultiplayerBulletHit(int s_id, int dmg, int pt);
    void Detonate();
    void FlightDamage();
    void RepairFlightDamage();
    void ResetMultiplayerLife();
    // A weapon hit that may count (a finite amount, the run started); the shared weapon path.
    bool WeaponHitAllowed(float dmg);
    void TakeWeaponDamage(float dmg, float smokeBelow);
    // The vehicle settings panel (SettingsVehicleController), found at set-up once it exists.
    Ref<Behaviour> vehicle_setup_controller;
    bool v_setup_ready = false;
    bool to_s_r = false;
    bool safe_area = false;

    static void Reflect(TypeBuilder<PlaneController>& t);
    // The scene's plane (of the current App), or null.
    static PlaneController* Instance();

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;

    // InputController.ControlVehicle: thrust, elevator and roll always; turn only in pro mode.
    void SetControlInputs(float thrust, float turn, float roll, float elevator) override {
        thrustInput = thrust;
        pitchInput = elevator;
        rollInput = roll;
        if (proMode) turnInput = turn;
    }

    // ---- air (plane_air.cpp) ----
    void AirPhysics();
    void Turbolence();
    void TurbolenceValues();
    void ActivateTurbolence(float val, float ms);
    void DeactivateTurbolence() { turbolence = false; }
    void SetupAutoElevator(bool stat) { autoElevatorSystem = stat; }
    void SetAutoElevator(bool stat) { autoElevatorSystem = stat; }
    void SetupEasyRudder(bool stat) { advRudder = !stat; }
    void SetEasyRudder(bool stat) { advRudder = stat; }
    void EasyRudderOff() { advRudder = true; }
    void EasyRudderOn() { advRudder = false; }
    bool GetAutoElevatorSetting() const { return autoElevatorSystem; }
    bool GetEasyRudderSetting() const { return advRudder; }
    // Pieces of the air model that the VTOL model shares (plane_air.cpp).
    void BlendDragByBank(float eulerZ);
    // Returns the speed it worked with: the weathervane of the same step takes it, with the nose.
    float AddAirDrag(Rigidbody& rb, Transform& tr);
    void AddWeathervane(Rigidbody& rb, Transform& tr, const Vector3& fwd, float speed);
    void UpdateTrim(float eulerZ, float liftK);
    void AddAngularDrag(Rigidbody& rb, Transform& tr);

    // ---- the VTOL model (plane_vtol.cpp) ----
    // The tilt control's new angle vl between min and max: the engines turn to
    // vtolEnginesRotVector * vl and v_input becomes vl / max (0 when max is not positive).
    void HandleVtolEngines(float vl, float max, float min) override;
    bool HasTiltingEngines() const override { return isVtol; }
    // The physics step's flight model when isVtol: thrust along engine 0, hover authority from
    // the hover share of the thrust, lift fading with it, angular damping growing at low speed.
    void VtolPhysics();

    // ---- the drone (plane_drone.cpp) ----
    // Flight modes: 0 beginner (height hold, attitude and climb limits, drift brake), 1
    // intermediate, 2 pro (direct torques). Return-home flies in mode 0 and restores the saved
    // mode whenever it ends.
    void DronePhysics();
    int DroneSetMode(int mode);
    int Internal_DroneSetMode(int mode);
    void SetDroneLights(int mode);
    int DroneGetMode() const { return droneProMode ? 2 : droneIntermediateMode ? 1 : 0; }
    bool DroneToggleGoHome();
    bool IsDroneHome() const;

    // ---- ground (plane_ground.cpp) ----
    void GroundCheck();
    void GroundPhysics();
    void WaterCheck();
    void WaterPhysics();
    void WaterRecenter();
    // The parking lock at the body's speed (m/s, as the late step measured it).
    void GroundLock(float speed);

    // ---- life cycle, late step, landing (plane_controller.cpp, plane_landing.cpp) ----
    Routine SceneStart();
    Routine Setup();
    Routine AutoStuffSetup();
    void HandleTrail();
    void LandCheck();
    void TakeOff();
    void LandingStep();
    void RadioStep(IFlightScene* scene);   // the scene hub of the late step
    void SetupPlusMinusInfos();
    void PlusMinusUpdate(int id);
    void UpdatePlusMinusConnections();
    void SavePlusMinusStatus();
    void ResetKinematicTimer();
    // The scene's basic round range (metres) as the plane's range, truncated toward zero; a
    // value that is not finite or does not fit an int keeps the template's range (error line).
    void SetRadioRange(float metres);
    void ResetDamage() { life = maxLife; }
    void SetCollidersToTrigger(bool val);
    void PauseGame();
    void UnPauseGame();
    void SetCollisionLayer(int ly);
    void SetRegularLayer();
    void DeactivateSmoother();
    void ActivateSmoother();

    // The scene hub: resolved once and kept while sceneController lives.
    IFlightScene* Scene();
    int LowSignalWarnings() const { return lowSignalWarnings_; }

private:
    void ControlIntake();
    void DroneAttitude(int mode, float dt);
    void DroneGoHomeAutopilot();
    void DroneHeightHold(float dt);
    void DroneEndGoHome();
    void ThreeChannelLevel();
    void ApplyLayer(int ly);
    Routine ActivateSmootherRoutine();
    float Clock() const;
    int lowSignalWarnings_ = 0;
    bool vtolNoEngineLogged_ = false;       // the VTOL without engines has said so
    IFlightScene* scene_ = nullptr;          // sceneController as the hub's interface
    const Behaviour* sceneCached_ = nullptr; // the component scene_ was taken from
};

}  // namespace pw
