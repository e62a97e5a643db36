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

namespace pw {

void PlaneController::Reflect(TypeBuilder<PlaneController>& t) {
    using P = PlaneController;
    t.Field("swapRudderAndAileronsFor3ch", &P::swapRudderAndAileronsFor3ch);
    t.Field("correcting3chPitch", &P::correcting3chPitch);
    t.Field("vrHeadingMultiplier", &P::vrHeadingMultiplier);
    t.Field("vrPitchMultiplier", &P::vrPitchMultiplier);
    t.Field("vrBankMultiplier", &P::vrBankMultiplier);
    t.Field("wheelThrustInputRate", &P::wheelThrustInputRate);
    t.Field("debug", &P::debug);
    t.Field("canSetup", &P::canSetup);
    t.Field("isJet", &P::isJet);
    t.Field("isVtol", &P::isVtol);
    t.Field("isDrone", &P::isDrone);
    t.Field("canLandOnWater", &P::canLandOnWater);
    t.Field("waterOnly", &P::waterOnly);
    t.Field("proMode", &P::proMode);
    t.Field("advancedDragCalc", &P::advancedDragCalc);
    t.Field("autoElevatorSystem", &P::autoElevatorSystem);
    t.Field("advRudder", &P::advRudder);
    t.Field("vtolEngines", &P::vtolEngines);
    t.Field("advRudder_div", &P::advRudder_div);
    t.Field("advGravityWhenGrounded", &P::advGravityWhenGrounded);
    t.Field("advGravity", &P::advGravity);
    t.Field("advGravity_val", &P::advGravity_val);
    t.Field("rudder_active", &P::rudder_active);
    t.Field("aileron_active", &P::aileron_active);
    t.Field("smoothedPlane", &P::smoothedPlane);
    t.Field("timedModeMultiplier", &P::timedModeMultiplier);
    t.Field("radioOff", &P::radioOff);
    t.Field("radio_range", &P::radio_range);
    t.Field("turning_wheels", &P::turning_wheels);
    t.Field("plusMinusInfos", &P::plusMinusInfos);
    t.Field("audio_max_pitch", &P::audio_max_pitch);
    t.Field("audio_max_vol", &P::audio_max_vol);
    t.Field("mass", &P::mass);
    t.Field("trail_MinSpeed", &P::trail_MinSpeed);
    t.Field("trail_MinAngular", &P::trail_MinAngular);
    t.Field("engineForce", &P::engineForce);
    t.Field("wingspan", &P::wingspan);
    t.Field("elevator", &P::elevator);
    t.Field("elevatorCenterSetting", &P::elevatorCenterSetting);
    t.Field("ailerons", &P::ailerons);
    t.Field("rudder", &P::rudder);
    t.Field("brakeDrag", &P::brakeDrag);
    t.Field("applyCustomInertiaTensor", &P::applyCustomInertiaTensor);
    t.Field("inertiaTensor_vector", &P::inertiaTensor_vector);
    t.Field("drag", &P::drag);
    t.Field("angDrag", &P::angDrag);
    t.Field("regDrag", &P::regDrag);
    t.Field("stabilizingDrag", &P::stabilizingDrag);
    t.Field("centre", &P::centre);
    t.Field("groundBrakeAccel", &P::groundBrakeAccel);
    t.Field("groundCornerAccel", &P::groundCornerAccel);
    t.Field("propeller", &P::propeller);
    t.Field("maxLife", &P::maxLife);
    t.Field("multiplayerLife", &P::multiplayerLife);
    t.Field("colliders", &P::colliders);
    t.Field("battery", &P::battery);
    t.Field("batteryFull", &P::batteryFull);
    t.Field("parts_resistance", &P::parts_resistance);
    t.Field("main_coll", &P::main_coll);
    t.Field("wing_coll_left", &P::wing_coll_left);
    t.Field("wing_coll_right", &P::wing_coll_right);
    t.Field("tail_coll", &P::tail_coll);
    t.Field("wheels", &P::wheels);
    t.Field("floaters", &P::floaters);
    t.Field("water_splash", &P::water_splash);
    t.Field("vtol_colliders", &P::vtol_colliders);
    t.Field("debugRays", &P::debugRays);
    t.Field("droneProMode", &P::droneProMode);
    t.Field("droneIntermediateMode", &P::droneIntermediateMode);
    t.Field("land_time_check", &P::land_time_check);
    t.Field("sceneController", &P::sceneController);
    t.Field("vehicle_setup_controller", &P::vehicle_setup_controller);
    t.Field("vtol_propsColliders", &P::vtol_propsColliders);
    t.Field("vtolEnginesRotVector", &P::vtolEnginesRotVector);
    t.Field("vtolCenter", &P::vtolCenter);
    t.Field("vtol_vertEngines_multipliers_pitch", &P::vtol_vertEngines_multipliers_pitch);
    t.Field("vtol_vertEngines_multipliers_bank", &P::vtol_vertEngines_multipliers_bank);
    t.Field("vtol_vertEngines_multipliers_turn", &P::vtol_vertEngines_multipliers_turn);
    t.Field("vtolUseUpTrhustVector", &P::vtolUseUpTrhustVector);
    t.Field("vtolUseLeftTrhustVector", &P::vtolUseLeftTrhustVector);
    t.Field("vtolUseRightTrhustVector", &P::vtolUseRightTrhustVector);
    t.Field("droneStatusLights", &P::droneStatusLights);
    t.Field("droneGroundCheckHeight", &P::droneGroundCheckHeight);
    t.Field("droneHeightCheckMask", &P::droneHeightCheckMask);
    t.Field("droneAgility", &P::droneAgility);
    t.Field("droneAutoThrottleLerp", &P::droneAutoThrottleLerp);
    t.Field("droneSafeModeInputMod", &P::droneSafeModeInputMod);
    t.Field("droneSafeZoneRadius", &P::droneSafeZoneRadius);
    t.Field("droneMaxHeight", &P::droneMaxHeight);
    t.Field("droneSafeHeight", &P::droneSafeHeight);
    t.Field("droneBegVelVertClamp", &P::droneBegVelVertClamp);
    t.Field("droneBegRotLimits", &P::droneBegRotLimits);
    t.Field("droneMedVelVertClamp", &P::droneMedVelVertClamp);
    t.Field("droneMedRotLimits", &P::droneMedRotLimits);
    t.Field("droneProChinaVelVertClamp", &P::droneProChinaVelVertClamp);
    t.Field("droneProChinaRotLimits", &P::droneProChinaRotLimits);
    t.Field("droneHeightTolerance", &P::droneHeightTolerance);
    t.Field("droneAscendThrottleMod", &P::droneAscendThrottleMod);
    t.Field("droneDescendThrottleMod", &P::droneDescendThrottleMod);
    t.Field("droneHeightReachDamp", &P::droneHeightReachDamp);
    t.Field("droneProModeAgility", &P::droneProModeAgility);
    t.Field("noLimits", &P::noLimits);
    t.Field("weapon_layer", &P::weapon_layer);
    t.Message("PlusMinusUpdate", &P::PlusMinusUpdate);
    t.Message("PauseGame", &P::PauseGame);
    t.Message("UnPauseGame", &P::UnPauseGame);
    t.Message("SetupAutoElevator", &P::SetupAutoElevator);
    t.Message("SetAutoElevator", &P::SetAutoElevator);
    t.Message("SetupEasyRudder", &P::SetupEasyRudder);
    t.Message("SetEasyRudder", &P::SetEasyRudder);
    t.Message("EasyRudderOff", &P::EasyRudderOff);
    t.Message("EasyRudderOn", &P::EasyRudderOn);
    t.Message("ResetKinematicTimer", &P::ResetKinematicTimer);
    t.Message("ResetDamage", &P::ResetDamage);
    t.Message("SetCollidersToTrigger", &P::SetCollidersToTrigger);
    t.Message("SetCollisionLayer", &P::SetCollisionLayer);
    t.Message("SetRegularLayer", &P::SetRegularLayer);
    t.Message("DeactivateSmoother", &P::DeactivateSmoother);
    t.Message("ActivateSmoother", &P::ActivateSmoother);
    t.Message("DeactivateTurbolence", &P::DeactivateTurbolence);
}

PlaneController* PlaneController::Instance() { return InstanceOf<PlaneController>(); }

IFlightScene* PlaneController::Scene() {
    // The hub found before serves while it lives; a hub set by the scene data is taken as it is.
    if (sceneController) {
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
    if (!sceneController) scene_ = nullptr;
    return scene_;
}

float PlaneController::Clock() const { return float(GetApp().GetTime().time); }

void PlaneController::Awake() {
    GetApp().Instances().Set(this);
    audioSource = GetComponent<AudioSource>();
}

void PlaneController::Start() { StartCoroutine(SceneStart()); }

Routine PlaneController::SceneStart() {
    if (!rudder_active && aileron_active) std::swap(rudder_active, aileron_active);
    this_rigidbody = GetComponent<Rigidbody>();
    this_transform = &GetTransform();
    engine_on = false;
    Log::Info("PlaneController        >>>>>>>>> Start() <<<<<<<<<");
    if (this_rigidbody) this_rigidbody->isKinematic = true;
    play = false;
    StartCoroutine(Setup());
    Log::Info("PlaneController        >>>>>>>>> Start() <<<<<<<<< setup launched");
    if (audioSource) {
        audioSource->loop = true;
        audioSource->Play();
    }
    droneGOHome_startTimer = Clock() + 3;
    weapon_layer = 20;
    if (wheels.empty()) Log::Info("Add some wheel colliders for ground control");
    for (auto& w : wheels)
        if (w) {
            w->forwardFriction.stiffness = 0.8f;
            w->sidewaysFriction.stiffness = 10;
        }
    play = true;
    co_await Until([this] {
        IFlightScene* s = Scene();
        return s && s->Start1();
    });
    kinematicTime = Clock() + 3;
    isStarted = true;
}

Routine PlaneController::Setup() {
    Log::Info("PLaneController        <<<<<<<<< SETUP() >>>>>>>> ");
    IFlightScene* scene = Scene();
    Collider* ownCollider = GetComponent<Collider>();
    if (scene) {
        inputController = scene->GetInputController();
        scene->SetPlane(this, smoothedPlane.Get(), ownCollider);
    }
    if (!inputController) inputController = GetApp().Instances().Get<InputController>();
    if (smoothedPlane) planeSmoother = smoothedPlane->GetGameObject().GetComponent<PlaneSmoother>();
    starting_multiplayer_life = multiplayerLife;
    start_engineForce = engineForce;
    start_audio_max_pitch = audio_max_pitch;
    if (inputController) inputController->proMode = proMode;
    stored_stab_drag = stabilizingDrag;
    if (!plusMinusInfos.empty()) SetupPlusMinusInfos();
    if (!proMode && inputController) inputController->SetupLocks(rudder_active, aileron_active);
    if (Rigidbody* rb = this_rigidbody.Get()) {
        rb->mass = mass;
        rb->interpolation = RigidbodyInterpolation::Interpolate;
        if (applyCustomInertiaTensor) rb->SetInertiaTensor(inertiaTensor_vector);
        rb->SetCenterOfMass(centre);
    }
    drag = regDrag;
    if (ownCollider)
        if (auto* world = GetApp().GetSystem<PhysicsWorld>())
            for (size_t i = 1; i < colliders.size(); ++i)
                if (colliders[i] && colliders[i].Get() != ownCollider) world->IgnoreCollision(*ownCollider, *colliders[i]);
    if (canLandOnWater && waterOnly)
        for (auto& w : wheels)
            if (w) w->GetGameObject().SetActive(false);
    StartCoroutine(AutoStuffSetup());
    if (scene) scene->SetVehicleReady();
    if (this_rigidbody) this_rigidbody->isKinematic = false;
    life = maxLife;
    rigid_lock = !isDrone;
    if (isVtol) angDrag_orig = angDrag;
    co_await Wait(1.0);
    lock_pos = true;
    engine_on = true;
    Log::Info("PlaneController        <<<<<<<<< SETUP() >>>>>>>> DONE");
}

Routine PlaneController::AutoStuffSetup() {
    // The vehicle settings panel is not part of this build yet; the flag still opens after 30 frames.
    for (int i = 0; i < 30; ++i) co_await NextFrame();
    v_setup_ready = true;
}

void PlaneController::SetupPlusMinusInfos() {
    IFlightScene* scene = Scene();
    PlusMinusStore::Load(GetApp(), plusMinusInfos, scene ? scene->VehicleResource() : std::string(), GetGameObject());
    UpdatePlusMinusConnections();
}

void PlaneController::PlusMinusUpdate(int id) {
    PlusMinusStore::Update(GetApp(), plusMinusInfos, id);
    UpdatePlusMinusConnections();
}

void PlaneController::UpdatePlusMinusConnections() {
    if (!plusMinusInfos.empty()) elevatorCenterSetting = -plusMinusInfos[0].actual_value;
    SavePlusMinusStatus();
}

void PlaneController::SavePlusMinusStatus() { PlusMinusStore::Save(GetApp(), plusMinusInfos); }

void PlaneController::ResetKinematicTimer() { kinematicTime = Clock() + 3; }

void PlaneController::SetRadioRange(float metres) {
    if (!std::isfinite(metres) || std::fabs(metres) >= 2147483520.0f) {
        Log::Error("PlaneController: radio range " + std::to_string(metres) + " is not a whole number of metres; keeping " +
                   std::to_string(radio_range));
        return;
    }
    radio_range = int(metres);
}

void PlaneController::SetCollidersToTrigger(bool val) {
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
    safe_area = true;
    ApplyLayer(ly);
}

void PlaneController::SetRegularLayer() {
    int l = GetApp().Layers().NameToLayer("Player");
    reg_layer = l < 0 ? 0 : l;
    Log::Info("PlaneController          Player EXITED a safe area ! " + ParentName(GetTransform()));
    safe_area = false;
    ApplyLayer(reg_layer);
}

void PlaneController::DeactivateSmoother() {
    drag = Vector3::Zero();
    if (planeSmoother) planeSmoother->SetEnabled(false);
}

void PlaneController::ActivateSmoother() { StartCoroutine(ActivateSmootherRoutine()); }

Routine PlaneController::ActivateSmootherRoutine() {
    if (planeSmoother) {
        planeSmoother->ForceSet();
        planeSmoother->SetEnabled(true);
    }
    lerpToDrag = true;
    co_await Wait(2.0);
    lerpToDrag = false;
    drag = regDrag;
}

}  // namespace pw
