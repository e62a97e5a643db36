// PlaneController: fields, start-up and set-up, steppers and the small operations others call.
#include "game/flight/plane_controller.h"

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "game/controls/input_controller.h"
#include "game/flight/flight.h"
#include "game/flight/vehicle_options_panel.h"

namespace pw {

void PlaneController::Reflect(TypeBuilder<PlaneController>& t) {
    PW_FIELD(t, swapRudderAndAileronsFor3ch);
    PW_FIELD(t, correcting3chPitch);
    PW_FIELD(t, vrHeadingMultiplier);
    PW_FIELD(t, vrPitchMultiplier);
    PW_FIELD(t, vrBankMultiplier);
    PW_FIELD(t, wheelThrustInputRate);
    PW_FIELD(t, debug);
    PW_FIELD(t, canSetup);
    PW_FIELD(t, isJet);
    PW_FIELD(t, isVtol);
    PW_FIELD(t, isDrone);
    PW_FIELD(t, canLandOnWater);
    PW_FIELD(t, waterOnly);
    PW_FIELD(t, proMode);
    PW_FIELD(t, advancedDragCalc);
    PW_FIELD(t, autoElevatorSystem);
    PW_FIELD(t, advRudder);
    PW_FIELD(t, vtolEngines);
    PW_FIELD(t, advRudder_div);
    PW_FIELD(t, advGravityWhenGrounded);
    PW_FIELD(t, advGravity);
    PW_FIELD(t, advGravity_val);
    PW_FIELD(t, rudder_active);
    PW_FIELD(t, aileron_active);
    PW_FIELD(t, smoothedPlane);
    PW_FIELD(t, timedModeMultiplier);
    PW_FIELD(t, radioOff);
    PW_FIELD(t, radio_range);
    PW_FIELD(t, turning_wheels);
    PW_FIELD(t, plusMinusInfos);
    PW_FIELD(t, audio_max_pitch);
    PW_FIELD(t, audio_max_vol);
    PW_FIELD(t, mass);
    PW_FIELD(t, trail_MinSpeed);
    PW_FIELD(t, trail_MinAngular);
    PW_FIELD(t, engineForce);
    PW_FIELD(t, wingspan);
    PW_FIELD(t, elevator);
    PW_FIELD(t, elevatorCenterSetting);
    PW_FIELD(t, ailerons);
    PW_FIELD(t, rudder);
    PW_FIELD(t, brakeDrag);
    PW_FIELD(t, applyCustomInertiaTensor);
    PW_FIELD(t, inertiaTensor_vector);
    PW_FIELD(t, drag);
    PW_FIELD(t, angDrag);
    PW_FIELD(t, regDrag);
    PW_FIELD(t, stabilizingDrag);
    PW_FIELD(t, centre);
    PW_FIELD(t, groundBrakeAccel);
    PW_FIELD(t, groundCornerAccel);
    PW_FIELD(t, propeller);
    PW_FIELD(t, maxLife);
    PW_FIELD(t, multiplayerLife);
    PW_FIELD(t, colliders);
    PW_FIELD(t, battery);
    PW_FIELD(t, batteryFull);
    PW_FIELD(t, parts_resistance);
    PW_FIELD(t, main_coll);
    PW_FIELD(t, wing_coll_left);
    PW_FIELD(t, wing_coll_right);
    PW_FIELD(t, tail_coll);
    PW_FIELD(t, wheels);
    PW_FIELD(t, floaters);
    PW_FIELD(t, water_splash);
    PW_FIELD(t, vtol_colliders);
    PW_FIELD(t, debugRays);
    PW_FIELD(t, droneProMode);
    PW_FIELD(t, droneIntermediateMode);
    PW_FIELD(t, land_time_check);
    PW_FIELD(t, sceneController);
    PW_FIELD(t, vehicle_setup_controller);
    PW_FIELD(t, vtol_propsColliders);
    PW_FIELD(t, vtolEnginesRotVector);
    PW_FIELD(t, vtolCenter);
    PW_FIELD(t, vtol_vertEngines_multipliers_pitch);
    PW_FIELD(t, vtol_vertEngines_multipliers_bank);
    PW_FIELD(t, vtol_vertEngines_multipliers_turn);
    PW_FIELD(t, vtolUseUpTrhustVector);
    PW_FIELD(t, vtolUseLeftTrhustVector);
    PW_FIELD(t, vtolUseRightTrhustVector);
    PW_FIELD(t, droneStatusLights);
    PW_FIELD(t, droneGroundCheckHeight);
    PW_FIELD(t, droneHeightCheckMask);
    PW_FIELD(t, droneAgility);
    PW_FIELD(t, droneAutoThrottleLerp);
    PW_FIELD(t, droneSafeModeInputMod);
    PW_FIELD(t, droneSafeZoneRadius);
    PW_FIELD(t, droneMaxHeight);
    PW_FIELD(t, droneSafeHeight);
    PW_FIELD(t, droneBegVelVertClamp);
    PW_FIELD(t, droneBegRotLimits);
    PW_FIELD(t, droneMedVelVertClamp);
    PW_FIELD(t, droneMedRotLimits);
    PW_FIELD(t, droneProChinaVelVertClamp);
    PW_FIELD(t, droneProChinaRotLimits);
    PW_FIELD(t, droneHeightTolerance);
    PW_FIELD(t, droneAscendThrottleMod);
    PW_FIELD(t, droneDescendThrottleMod);
    PW_FIELD(t, droneHeightReachDamp);
    PW_FIELD(t, droneProModeAgility);
    PW_FIELD(t, noLimits);
    PW_FIELD(t, weapon_layer);
    PW_MESSAGE(t, PlusMinusUpdate);
    PW_MESSAGE(t, PauseGame);
    PW_MESSAGE(t, UnPauseGame);
    PW_MESSAGE(t, SetupAutoElevator);
    PW_MESSAGE(t, SetAutoElevator);
    PW_MESSAGE(t, SetupEasyRudder);
    PW_MESSAGE(t, SetEasyRudder);
    PW_MESSAGE(t, EasyRudderOff);
    PW_MESSAGE(t, EasyRudderOn);
    PW_MESSAGE(t, ResetKinematicTimer);
    PW_MESSAGE(t, ResetDamage);
    PW_MESSAGE(t, SetCollidersToTrigger);
    PW_MESSAGE(t, SetCollisionLayer);
    PW_MESSAGE(t, SetRegularLayer);
    PW_MESSAGE(t, DeactivateSmoother);
    PW_MESSAGE(t, ActivateSmoother);
    PW_MESSAGE(t, DeactivateTurbolence);
    // PartCollider sends Hit and WaterEnter by name to its parent object, so the names here and
    // there must stay the same.
    PW_MESSAGE(t, Hit);
    PW_MESSAGE(t, WaterEnter);
}

PlaneController* PlaneController::Instance() { return InstanceOf<PlaneController>(); }

// Returns the flight scene hub or null, so callers have to test the result. The raw scene_ pointer
// is only used while the sceneController reference still holds, which keeps a destroyed hub from
// being called.
IFlightScene* PlaneController::Scene() {
    // The hub found before serves while it lives; a hub set by the scene data is taken as it is.
    if (sceneController) {
        // The cast is repeated only when the reference has moved to another object. If that object
        // is not a flight scene, the search below takes over.
        if (!scene_ || sceneCached_ != sceneController.Get()) {
            scene_ = dynamic_cast<IFlightScene*>(sceneController.Get());
            sceneCached_ = sceneController.Get();
        }
        if (scene_) return scene_;
    }
    // None yet, or the old one is gone: look again (each call until a scene has one).
    scene_ = FindFlightScene(GetApp());
    sceneController = dynamic_cast<Behaviour*>(scene_);
    sceneCached_ = sceneController.Get();
    // A hub that is not a Behaviour cannot be held by the reference, so its end would go
    // unnoticed; it is dropped and null is returned.
    if (!sceneController) scene_ = nullptr;
    return scene_;
}

float PlaneController::Clock() const { return float(GetApp().GetTime().time); }

void PlaneController::Awake() {
    GetApp().Instances().Set(this);
    audioSource = GetComponent<AudioSource>();
}

void PlaneController::Start() { StartCoroutine(SceneStart()); }

// Prepares the body and the timers, launches Setup, then waits for the scene's Start1. Without a
// flight scene the wait goes on and isStarted stays false, though the plane already takes part in
// physics through play.
Routine PlaneController::SceneStart() {
    // When just one of the two controls is active, it ends up as the rudder: rudder off and
    // aileron on becomes rudder on and aileron off. This must come before Setup passes the pair to
    // SetupLocks.
    if (!rudder_active && aileron_active) std::swap(rudder_active, aileron_active);
    this_rigidbody = GetComponent<Rigidbody>();
    this_transform = &GetTransform();
    engine_on = false;
    Log::Info("PlaneController        >>>>>>>>> Start() <<<<<<<<<");
    // Held still until Setup has given the body its mass, centre and inertia.
    if (this_rigidbody) this_rigidbody->isKinematic = true;
    play = false;
    StartCoroutine(Setup());
    Log::Info("PlaneController        >>>>>>>>> Start() <<<<<<<<< setup launched");
    if (audioSource) {
        audioSource->loop = true;
        audioSource->Play();
    }
    // For these 3 seconds ControlIntake does not send the drone home over a lost radio signal,
    // though it still zeroes the inputs.
    droneGOHome_startTimer = Clock() + 3;
    // Replaces whatever value the reflected field held.
    weapon_layer = 20;
    if (wheels.empty()) Log::Info("Add some wheel colliders for ground control");
    for (auto& w : wheels)
        if (w) {
            // Low grip along the rolling direction and high grip across it: the wheels roll on but
            // resist sliding sideways.
            w->forwardFriction.stiffness = 0.8f;
            w->sidewaysFriction.stiffness = 10;
        }
    // FixedUpdate zeroes the inputs and returns while this is false, so control and physics steps
    // begin here, before the scene reports Start1.
    play = true;
    co_await Until([this] {
        IFlightScene* s = Scene();
        return s && s->Start1();
    });
    // Counted from the moment the scene is ready, with the same 3 seconds that ResetKinematicTimer
    // gives.
    kinematicTime = Clock() + 3;
    isStarted = true;
}

// Connects the plane to the scene and its input, stores the starting values, configures the body
// and only then lets it move. It reads this_rigidbody, so SceneStart has to fetch that first. The
// engine comes on one second after the rest.
Routine PlaneController::Setup() {
    Log::Info("PLaneController        <<<<<<<<< SETUP() >>>>>>>> ");
    IFlightScene* scene = Scene();
    Collider* ownCollider = GetComponent<Collider>();
    if (scene) {
        inputController = scene->GetInputController();
        scene->SetPlane(this, smoothedPlane.Get(), ownCollider);
    }
    // Used when there is no scene, or when the scene has no input controller to give.
    if (!inputController) inputController = GetApp().Instances().Get<InputController>();
    if (smoothedPlane) planeSmoother = smoothedPlane->GetGameObject().GetComponent<PlaneSmoother>();
    starting_multiplayer_life = multiplayerLife;
    start_engineForce = engineForce;
    start_audio_max_pitch = audio_max_pitch;
    if (inputController) inputController->proMode = proMode;
    // BlendDragByBank overwrites stabilizingDrag from this copy at each step, so the configured
    // value has to be kept first. With x 4, y 8 and a bank factor of 0.25, the live x becomes 1 +
    // 6 = 7, and the copy stays 4.
    stored_stab_drag = stabilizingDrag;
    if (!plusMinusInfos.empty()) SetupPlusMinusInfos();
    if (!proMode && inputController) inputController->SetupLocks(rudder_active, aileron_active);
    if (Rigidbody* rb = this_rigidbody.Get()) {
        rb->mass = mass;
        rb->interpolation = RigidbodyInterpolation::Interpolate;
        if (applyCustomInertiaTensor) rb->SetInertiaTensor(inertiaTensor_vector);
        rb->SetCenterOfMass(centre);
    }
    // drag is the live value that the flight code changes; regDrag is the one it returns to.
    drag = regDrag;
    // Only pairs that include the plane's own collider are ignored, not pairs among the other
    // parts. The loop starts at entry 1 and skips empty entries and the own collider itself.
    if (ownCollider)
        if (auto* world = GetApp().GetSystem<PhysicsWorld>())
            for (size_t i = 1; i < colliders.size(); ++i)
                if (colliders[i] && colliders[i].Get() != ownCollider) world->IgnoreCollision(*ownCollider, *colliders[i]);
    // Both flags are needed: waterOnly without canLandOnWater leaves the wheels active.
    if (canLandOnWater && waterOnly)
        for (auto& w : wheels)
            if (w) w->GetGameObject().SetActive(false);
    StartCoroutine(AutoStuffSetup());
    if (scene) scene->SetVehicleReady();
    // Released only after the mass, centre and collision pairs are set, so the first free step
    // does not run on an unfinished body.
    if (this_rigidbody) this_rigidbody->isKinematic = false;
    life = maxLife;
    rigid_lock = !isDrone;
    if (isVtol) angDrag_orig = angDrag;
    if (isDrone) {
        // The intermediate flag wins when both are set: mode 1 for intermediate, 2 for pro alone,
        // 0 for neither.
        DroneSetMode(droneIntermediateMode ? 1 : droneProMode ? 2 : 0);
        if (scene) scene->ShowDroneControls();
    }
    co_await Wait(1.0);
    lock_pos = true;
    // Until now ControlIntake reads the thrust input as 0, while the steering inputs already get
    // through.
    engine_on = true;
    Log::Info("PlaneController        <<<<<<<<< SETUP() >>>>>>>> DONE");
}

Routine PlaneController::AutoStuffSetup() {
    // The vehicle options panel sends its option setters to this object and shows the plane's
    // own states until the player has chosen others.
    if (VehicleOptionsPanel* panel = VehicleOptionsPanel::Instance()) {
        vehicle_setup_controller = panel;
        panel->SetControlledObj(&GetGameObject());
        panel->SetupField(0, autoElevatorSystem);
        // The panel's second option is the reverse of advRudder: it shows on when the advanced
        // rudder is off.
        panel->SetupField(1, !advRudder);
    }
    // Counted in frames, not seconds: about half a second at 60 frames a second. The wait and the
    // ready flag come with or without a panel.
    for (int i = 0; i < 30; ++i) co_await NextFrame();
    v_setup_ready = true;
}

// Loads the steppers under the scene's vehicle name, or an empty name without a scene, and applies
// them at once. Applying also saves, so a load is followed by a write.
void PlaneController::SetupPlusMinusInfos() {
    IFlightScene* scene = Scene();
    PlusMinusStore::Load(GetApp(), plusMinusInfos, scene ? scene->VehicleResource() : std::string(), GetGameObject());
    UpdatePlusMinusConnections();
}

void PlaneController::PlusMinusUpdate(int id) {
    PlusMinusStore::Update(GetApp(), plusMinusInfos, id);
    UpdatePlusMinusConnections();
}

// Entry 0 has to be the elevator trim, since it is the one entry connected to the flight model
// here. The sign flips: a stepper at 0.3 sets elevatorCenterSetting to -0.3, which AirPhysics adds
// to the pitch input. With no entries the configured trim stays.
void PlaneController::UpdatePlusMinusConnections() {
    if (!plusMinusInfos.empty()) elevatorCenterSetting = -plusMinusInfos[0].actual_value;
    SavePlusMinusStatus();
}

void PlaneController::SavePlusMinusStatus() { PlusMinusStore::Save(GetApp(), plusMinusInfos); }

void PlaneController::ResetKinematicTimer() { kinematicTime = Clock() + 3; }

void PlaneController::SetRadioRange(float metres) {
    // Converting NaN or a value outside the int range is undefined in C++, so both are refused and
    // the old range stays. The limit is the largest float below 2^31 and is itself refused.
    // Accepted values lose their fraction: 250.9 becomes 250.
    if (!std::isfinite(metres) || std::fabs(metres) >= 2147483520.0f) {
        Log::Error("PlaneController: radio range " + std::to_string(metres) + " is not a whole number of metres; keeping " +
                   std::to_string(radio_range));
        return;
    }
    radio_range = int(metres);
}

void PlaneController::SetCollidersToTrigger(bool val) {
    // Covers just the four named body parts; the wheels and the colliders list keep their setting.
    for (Ref<Collider>* c : {&main_coll, &wing_coll_left, &wing_coll_right, &tail_coll})
        if (*c) (*c)->isTrigger = val;
}

void PlaneController::PauseGame() {
    if (audioSource) audioSource->Stop();
}

void PlaneController::UnPauseGame() {
    if (audioSource) audioSource->Play();
}

static std::string ParentName(const Transform& t) { return t.Parent() ? t.Parent()->GetGameObject().name : std::string(); }

// Sets the layer on the plane's object and on the objects of its listed colliders and wheels, so
// that these change collision groups together. A collider missing from both lists is not handled
// here.
void PlaneController::ApplyLayer(int ly) {
    GetGameObject().SetLayer(ly);
    for (auto& c : colliders)
        if (c) c->GetGameObject().SetLayer(ly);
    for (auto& w : wheels)
        if (w) w->GetGameObject().SetLayer(ly);
}

void PlaneController::SetCollisionLayer(int ly) {
    Log::Info("PlaneController   SetCollisionLayer ly = " + std::to_string(ly) + "       Player Entered a safe area ! " +
              ParentName(GetTransform()));
    // Set together with the layer; SetRegularLayer is the counterpart that undoes both.
    safe_area = true;
    ApplyLayer(ly);
}

void PlaneController::SetRegularLayer() {
    int l = GetApp().Layers().NameToLayer("Player");
    // A negative lookup result, meaning that no layer has this name, falls back to layer 0.
    reg_layer = l < 0 ? 0 : l;
    Log::Info("PlaneController          Player EXITED a safe area ! " + ParentName(GetTransform()));
    safe_area = false;
    ApplyLayer(reg_layer);
}

void PlaneController::DeactivateSmoother() {
    // The drag stays zero until ActivateSmoother, unless advancedDragCalc is on: then AirPhysics
    // works it out from regDrag at each step.
    drag = Vector3::Zero();
    if (planeSmoother) planeSmoother->SetEnabled(false);
}

void PlaneController::ActivateSmoother() { StartCoroutine(ActivateSmootherRoutine()); }

Routine PlaneController::ActivateSmootherRoutine() {
    if (planeSmoother) {
        planeSmoother->ForceSet();
        planeSmoother->SetEnabled(true);
    }
    // While this is set, AirPhysics puts drag back to regDrag whenever the two differ; despite the
    // name, it does so in one step.
    lerpToDrag = true;
    co_await Wait(2.0);
    lerpToDrag = false;
    // Makes sure the regular drag is back after the two seconds, even if AirPhysics did not run in
    // that time.
    drag = regDrag;
}

}  // namespace pw
