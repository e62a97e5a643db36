/*
 * Moves the plane's visible body: each frame it eases toward the physics body realThing and poses
 * propellers and control surfaces from the controller's inputs. StartUp first snaps it into place
 * and records the rest rotations, then waits for the scene's Start1 before parts may break and, in
 * combat scenes, weapons are bound. Trails, smoke and destruction are triggered by calls from
 * outside Update. In a multiplayer game the state is copied into a shared record each frame, while
 * damage events go to the peer as text.
 */
#include "game/flight/plane_smoother.h"

#include <cstring>

#include "engine/audio/audio_source.h"
#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_api.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"
#include "game/common/particle_system_extensions.h"
#include "game/flight/flight_scene.h"
#include "game/flight/jet_engine_controller.h"
#include "game/flight/plane_controller.h"

namespace pw {

namespace {

// The bounds of the meshes of a part and its children, in the part's local space: a breakable
// part is often a group whose meshes sit on its children.
bool MeshBoundsIn(Transform& part, Bounds& out) {
    bool any = false;
    for (MeshFilter* mf : part.GetGameObject().GetComponentsInChildren<MeshFilter>()) {
        Mesh* mesh = mf->SharedMesh();
        if (!mesh) continue;
        Transform& t = mf->GetTransform();
        Bounds b = mesh->GetBounds();
        // All eight corners are converted, because a child may be rotated against the part and its
        // min and max alone would not bound it. The bits of i choose the sides: 5 takes max x, min
        // y and max z.
        for (int i = 0; i < 8; ++i) {
            Vector3 c{i & 1 ? b.max().x : b.min().x, i & 2 ? b.max().y : b.min().y, i & 4 ? b.max().z : b.min().z};
            Vector3 p = part.InverseTransformPoint(t.TransformPoint(c));
            // The first point replaces whatever out held; encapsulating it instead would drag the
            // caller's initial bounds into the result. With no mesh found, out stays untouched.
            if (!any) out = Bounds::FromMinMax(p, p);
            else out.Encapsulate(p);
            any = true;
        }
    }
    return any;
}

// Whether a rotation's bank (its Euler z angle) lies between 120 and 240 degrees. Its up axis
// rises by cos(pitch) * cos(bank): one that points well above the horizon (y of 0.1 or more) banks
// less than 90 degrees either way, and the angle is read only for the others.
bool BankedPast120(const Quaternion& q) {
    // Dividing by the squared length keeps the test right for a quaternion that is not quite unit.
    // A half turn about z has side equal to all, so up.y is -1 and the angle, 180, is read and
    // accepted.
    const float side = q.x * q.x + q.z * q.z, all = side + q.y * q.y + q.w * q.w;
    if (side <= 0.45f * all) return false;  // up.y = 1 - 2 side / all >= 0.1
    const float z = q.EulerAngleZ();
    return z > 120 && z < 240;
}

}  // namespace

void PlaneSmoother::Reflect(TypeBuilder<PlaneSmoother>& t) {
    PW_FIELD(t, isMultiplayerGame);
    PW_FIELD(t, v_type);
    PW_FIELD(t, player_index);
    PW_FIELD(t, plane);
    PW_FIELD(t, trail_renderers);
    PW_FIELD(t, isJetPlane);
    PW_FIELD(t, jetEngine);
    PW_FIELD(t, explosionController);
    PW_FIELD(t, realThing);
    PW_FIELD(t, camera_infos);
    PW_FIELD(t, damaged_sound_effect);
    PW_FIELD(t, rotationDamping);
    PW_FIELD(t, combat_mode);
    PW_FIELD(t, on_water_particles);
    PW_FIELD(t, damping);
    PW_FIELD(t, smooth);
    PW_FIELD(t, shadowTop);
    PW_FIELD(t, shadowDown);
    PW_FIELD(t, bottom_sensor);
    PW_FIELD(t, myShadow);
    PW_FIELD(t, shadow_dist);
    PW_FIELD(t, inside_target);
    PW_FIELD(t, shadow_raycast_mask);
    PW_FIELD(t, multiplayer_obj);
    PW_FIELD(t, smoke_damage_effect);
    PW_MESSAGE(t, SetFollowCam);
    PW_MESSAGE(t, DestroyPart);
    PW_MESSAGE(t, DestroyPlane);
    PW_MESSAGE(t, HandleSmokeDamage);
    PW_MESSAGE(t, TurnSmokeDamage);
    PW_MESSAGE(t, LandedReload);
    PW_MESSAGE(t, SetupPlayer);
    // SetupMultiplayer has two overloads, so the cast is needed to name the one that takes just a
    // player number.
    t.Message("SetupMultiplayer", static_cast<void (PlaneSmoother::*)(int)>(&PlaneSmoother::SetupMultiplayer));
    PW_MESSAGE(t, Pos1);
    PW_MESSAGE(t, Pos2);
    PW_MESSAGE(t, Shake);
    PW_MESSAGE(t, ShakeOff);
}

PlaneController* PlaneSmoother::Controller() const { return plane.planeController.Get(); }

// The weapons are reached through the interface alone. The result is null before WeaponSetup has
// found a component, or when there is none, so callers test it.
IPlaneWeapons* PlaneSmoother::Weapons() const { return dynamic_cast<IPlaneWeapons*>(weaponController.Get()); }

void PlaneSmoother::Start() { StartCoroutine(StartUp()); }

// A coroutine that stays suspended at the wait for Start1. What precedes the wait is ready at
// once; broken_parts, the camera target and the weapons come after it.
Routine PlaneSmoother::StartUp() {
    started = false;
    this_transform = &GetTransform();
    if (IFlightScene* scene = FindFlightScene(GetApp())) scene->SetSmoothedTarget(&GetTransform());

    auto& source = GetGameObject().AddComponent<AudioSource>();
    source.playOnAwake = false;
    source.rolloffMode = AudioRolloffMode::Linear;
    source.volume = 0.8f;
    audio_source_2 = &source;

    if (!camera_infos.empty()) SetFollowCam(0);

    // Shake and ShakeOff work from these saved values, so they must be taken before anything
    // changes the damping.
    originalDamping = damping;
    originalRotDamp = rotationDamping;
    originalSmooth = smooth;
    PlaneController* pc = Controller();
    if (pc) canLandOnWater = pc->canLandOnWater;
    if (realThing) {
        // Placed on the physics body at once; otherwise the first frames would show the plane
        // gliding in from its starting place.
        GetTransform().SetPosition(realThing->Position());
        realBody_ = realThing->GetGameObject().GetComponent<Rigidbody>();
    }

    // The rest rotations that the control surfaces deflect from (a drone has none).
    if (pc && !pc->isDrone) {
        // Resizing fills new entries with the identity, so an empty part reference still has a
        // valid entry and the indexes of both lists keep matching.
        plane.start_rot_elevator.resize(plane.elevator.size(), Quaternion::Identity());
        for (size_t i = 0; i < plane.elevator.size(); ++i)
            if (plane.elevator[i]) plane.start_rot_elevator[i] = plane.elevator[i]->LocalRotation();
        plane.start_rot_rudder.resize(plane.rudder.size(), Quaternion::Identity());
        for (size_t i = 0; i < plane.rudder.size(); ++i)
            if (plane.rudder[i]) plane.start_rot_rudder[i] = plane.rudder[i]->LocalRotation();
        plane.start_rot_aileron.resize(std::max<size_t>(plane.start_rot_aileron.size(), 2), Quaternion::Identity());
        if (plane.ailerons.size() < 2)
            Log::Error("PlaneSmoother: " + GetGameObject().name + " has " + std::to_string(plane.ailerons.size()) +
                       " ailerons, needs two; they stay still");
        for (size_t i = 0; i < 2 && i < plane.ailerons.size(); ++i)
            if (plane.ailerons[i]) plane.start_rot_aileron[i] = plane.ailerons[i]->LocalRotation();
        elevatorSets_.resize(plane.elevator.size());
        rudderSets_.resize(plane.rudder.size());
    }

    co_await Until([this] {
        IFlightScene* scene = FindFlightScene(GetApp());
        return scene && scene->Start1();
    });
    // Sized here to match the breakable parts, all marked whole; DestroyPart refuses an index
    // beyond this list.
    plane.broken_parts.assign(plane.breackable_parts.size(), 0);
    IFlightScene* scene = FindFlightScene(GetApp());
    if (scene) scene->SetCameraTarget(&GetTransform(), inside_target.Get());
    if (scene && scene->CombatMode()) WeaponSetup();
    // Set last, since DestroyPart does nothing until started is true.
    started = true;
}

// Takes the first component on this object that implements IPlaneWeapons, sets it up and then
// gives it its owner. combat_mode is switched on even if none is found, which is why Update tests
// the weapons again.
void PlaneSmoother::WeaponSetup() {
    Log::Info("PlaneSmoother  WeaponSetup");
    weaponController = nullptr;
    for (Component* c : GetGameObject().GetComponents<Component>())
        if (dynamic_cast<IPlaneWeapons*>(c)) {
            weaponController = c;
            break;
        }
    if (IPlaneWeapons* w = Weapons()) {
        w->Setup();
        w->SetOwner(realBody_.Get(), player_index);
    }
    combat_mode = true;
}

// A number outside camera_infos is ignored and the present camera stays.
void PlaneSmoother::SetFollowCam(int set_) {
    Log::Info("[PlaneSmoother] SetFollowCam() set_ " + std::to_string(set_));
    if (set_ < 0 || set_ >= int(camera_infos.size())) return;
    if (MainCameraController* cam = MainCameraController::Instance()) cam->SetFollowCam(camera_infos[size_t(set_)]);
}

void PlaneSmoother::Update() {
    float dt = GetApp().GetTime().deltaTime;
    ShadowTest();
    ShadowChoice();

    Transform& self = GetTransform();
    // The factor is the share of the remaining gap closed in this frame: a dt of 0.02 with damping
    // 5 closes a tenth. Rotation uses twice its own damping.
    if (realThing) {
        // Spherical on purpose: the position vectors turn about the world origin.
        self.SetPositionAndRotation(Vector3::Slerp(self.Position(), realThing->Position(), dt * damping),
                                    Quaternion::Slerp(self.Rotation(), realThing->Rotation(), dt * rotationDamping * 2));
    }

    if (PlaneController* pc = Controller()) {
        if (pc->isDrone) {
            // Drone propellers turn about y, at 360 degrees a second when idle; a throttle of 0.5
            // gives 3960.
            const Quaternion& spin = propellerTurn_.Of({0, dt * (pc->throttle * 7200 + 360), 0});
            for (auto& p : plane.propellers)
                if (p) p->SetLocalRotation(spin * p->LocalRotation());
        } else {
            ControlSurfaces(dt);
        }
    }

    if (canLandOnWater) {
        // Emission is switched while the two values differ; SprayControl then sets the amount for
        // as long as the plane is on water.
        if (watered != prev_water)
            for (auto& ps : on_water_particles)
                if (ps) ParticleSystemExtensions::Emit(ps.Get(), watered);
        if (watered) SprayControl();
    }
    if (combat_mode)
        if (IPlaneWeapons* w = Weapons()) w->Watered(watered);
    if (isMultiplayerGame) MultiplayerUpdate();
}

// Casts at most once every 0.3 s and keeps the answer in between. The second ray goes out through
// the top of the body, so that an inverted plane finds the ground as well.
void PlaneSmoother::ShadowTest() {
    float now = float(GetApp().GetTime().time);
    if (now <= rayTimeCheck) return;
    canShadow = false;
    rayTimeCheck = now + 0.3f;
    Transform& self = GetTransform();
    RaycastHit hit;
    QueryFilter filter{shadow_raycast_mask};
    if (Physics::Raycast(self.Position(), -self.Up(), hit, shadow_dist, filter)) canShadow = true;
    else if (Physics::Raycast(self.Position(), self.Up(), hit, shadow_dist, filter)) canShadow = true;
}

// Shows at most one of the two shadow objects, chosen by whether the plane is banked past 120
// degrees. The references let one piece of code serve both cases: the flag of the wanted side is
// tested, and the opposite one is cleared.
void PlaneSmoother::ShadowChoice() {
    bool inverted = BankedPast120(GetTransform().LocalRotation());
    bool& shown = inverted ? downCheck : topCheck;
    bool& other = inverted ? topCheck : downCheck;
    if (shown && canShadow) return;
    shown = canShadow;
    other = false;
    GameObject* on = (inverted ? shadowDown : shadowTop).Get();
    GameObject* off = (inverted ? shadowTop : shadowDown).Get();
    if (on) on->SetActive(canShadow);
    if (off) off->SetActive(false);
}

// Bit for bit: the same bits give the same product, and the set would leave the surface as it is.
static bool SameBits(const Quaternion& a, const Quaternion& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// True when setting the surface again would change nothing: same transform, same rest, same turn,
// and a rotation still as Set left it. The last test matters when something else has moved the
// surface, which must then be posed anew.
bool PlaneSmoother::SurfaceSet::Holds(const Transform& to, const Quaternion& restRotation, const Quaternion& by) const {
    return surface == &to && SameBits(restRotation, rest) && SameBits(by, turn) && SameBits(to.LocalRotation(), left);
}

void PlaneSmoother::SurfaceSet::Set(Transform& to, const Quaternion& restRotation, const Quaternion& by) {
    to.SetLocalRotation(restRotation * by);
    surface = &to;
    rest = restRotation;
    turn = by;
    // Read back from the transform instead of reusing the product, because Holds later compares
    // bit for bit with what the transform returns.
    left = to.LocalRotation();
}

// Poses each surface as its rest rotation times a deflection, so errors do not build up from frame
// to frame. The controller must exist; Update checks this before calling.
void PlaneSmoother::ControlSurfaces(float dt) {
    const PlaneController& pc = *Controller();
    auto turn = [](SurfaceSet& set, Transform& to, const Quaternion& rest, const Quaternion& by) {
        if (!set.Holds(to, rest, by)) set.Set(to, rest, by);
    };
    // Surfaces added after the start get their sets here, once.
    if (elevatorSets_.size() < plane.elevator.size()) elevatorSets_.resize(plane.elevator.size());
    if (rudderSets_.size() < plane.rudder.size()) rudderSets_.resize(plane.rudder.size());
    // Full input with a multiplier of 1 deflects the elevator by 50 degrees.
    const Quaternion& pitch = elevatorTurn_.Of({pc.graphicalPitchInput * plane.elevator_mult * 50, 0, 0});
    for (size_t i = 0; i < plane.elevator.size() && i < plane.start_rot_elevator.size(); ++i)
        if (plane.elevator[i]) turn(elevatorSets_[i], *plane.elevator[i], plane.start_rot_elevator[i], pitch);
    if (plane.ailerons.size() >= 2 && plane.start_rot_aileron.size() >= 2) {
        // The two ailerons get opposite angles: an input of 0.5 with multiplier 1 turns the first
        // by 25 degrees and the second by -25. With fewer than two ailerons neither moves.
        float a = pc.rollInput * 50 * plane.aileronMultiplier;
        if (plane.ailerons[0]) turn(aileronSets_[0], *plane.ailerons[0], plane.start_rot_aileron[0], aileronTurns_[0].Of({a, 0, 0}));
        if (plane.ailerons[1]) turn(aileronSets_[1], *plane.ailerons[1], plane.start_rot_aileron[1], aileronTurns_[1].Of({-a, 0, 0}));
    }
    for (size_t j = 0; j < plane.rudder.size() && j < plane.start_rot_rudder.size(); ++j) {
        if (!plane.rudder[j]) continue;
        // Just the second rudder can be inverted. An input of 0.5 turns a normal one by -15
        // degrees and an inverted one by 15; the flag also picks the turn object, so the two signs
        // do not share one.
        const bool inverted = j == 1 && plane.doubleRudderInverter;
        const float s = inverted ? 30.0f : -30.0f;
        turn(rudderSets_[j], *plane.rudder[j], plane.start_rot_rudder[j], rudderTurns_[inverted].Of({0, pc.turnInput * s, 0}));
    }
    // Idles at 360 degrees a second.
    const Quaternion& spin = propellerTurn_.Of({0, 0, dt * (pc.thrustInput * 720 + 360)});
    for (auto& p : plane.propellers)
        if (p) p->SetLocalRotation(p->LocalRotation() * spin);
    if (isJetPlane)
        for (auto& e : jetEngine)
            if (e) e->Thrust(pc.throttleLock ? 0.0f : pc.thrustInput);
}

// Above a speed of 3 the spray grows with it: 10 gives a range of 240 to 280. At or below 3, or
// without a physics body, both limits are 0. Systems that are not emitting are left alone.
void PlaneSmoother::SprayControl() {
    float v = realBody_ ? realBody_->Velocity().Magnitude() : 0.0f;
    for (auto& ref : on_water_particles) {
        ParticleSystem* ps = ref.Get();
        if (!ps || !ps->IsEmitting()) continue;
        ParticleSystemExtensions::MinEmission(ps, v > 3 ? v * 24 : 0.0f);
        ParticleSystemExtensions::MaxEmission(ps, v > 3 ? v * 28 : 0.0f);
    }
}

// Copies pose and inputs into the record that belongs to the caller of SetupMultiplayer. It needs
// both the controller and the record, so a plane set up by player number alone writes nothing.
void PlaneSmoother::MultiplayerUpdate() {
    if (!multiplayerController || !multiplayer_obj_data_) return;
    MultiplayerObjectData& d = *multiplayer_obj_data_;
    d.position = GetTransform().Position();
    d.rotation = GetTransform().Rotation();
    if (PlaneController* pc = Controller()) {
        d.thrustInput = pc->thrustInput;
        d.pitchInput = pc->pitchInput;
        d.rollInput = pc->rollInput;
        d.turnInput = pc->turnInput;
    }
}

// Outside a multiplayer game nothing happens. Within one, tmp_msg keeps the last text even if no
// controller is there to send it.
void PlaneSmoother::Send(const std::string& text) {
    if (!isMultiplayerGame) return;
    tmp_msg = text;
    if (auto* net = dynamic_cast<IPlaneNetwork*>(multiplayerController.Get())) net->SendReliableData(text);
}

void PlaneSmoother::OnDestroy() {
    multiplayerController = nullptr;
    multiplayer_obj_data_ = nullptr;
}

// Jumps straight to the physics body, without the easing that Update applies.
void PlaneSmoother::ForceSet() {
    if (!realThing) return;
    GetTransform().SetPositionAndRotation(realThing->Position(), realThing->Rotation());
}

void PlaneSmoother::StartTrail() {
    trailOn = true;
    for (auto& t : trail_renderers) {
        if (!t) continue;
        t->SetEnabled(true);
        t->time = 0.8f;
    }
}

// The renderers stay enabled with a short trail time, so the tail shrinks instead of vanishing;
// StopTrail is what switches them off.
void PlaneSmoother::SlowTrail() {
    trailOn = false;
    for (auto& t : trail_renderers)
        if (t) t->time = 0.1f;
}

void PlaneSmoother::StopTrail() {
    trailOn = false;
    for (auto& t : trail_renderers)
        if (t) t->SetEnabled(false);
}

// LandCheck calls this once per accepted landing: the plane's multiplayer life is reset and its
// guns are refilled.
void PlaneSmoother::LandedReload() {
    ++landedReloads;
    if (PlaneController* pc = Controller()) pc->ResetMultiplayerLife();
    if (IPlaneWeapons* w = Weapons()) w->ReloadAllWeapons();
}

// Starts smoke and sound once; later calls do nothing until TurnSmokeDamage clears the flag.
// Without an effect to copy, neither the sound starts nor the message goes out. The peer receives,
// for player 1, the text SmokeDamage#1.
void PlaneSmoother::HandleSmokeDamage() {
    if (smoke_damage_on || !smoke_damage_effect) return;
    smoke_damage_on = true;
    Transform& self = GetTransform();
    GameObject* copy = GetApp().Instantiate(*smoke_damage_effect, self.Position(), self.Rotation(), &self);
    smoke_damage_effect_obj = copy;
    smoke_damage_effect_controller = copy ? copy->GetComponentInChildren<JetEngineController>() : nullptr;
    if (damaged_sound_effect && audio_source_2) {
        audio_source_2->clip = damaged_sound_effect;
        audio_source_2->loop = true;
        audio_source_2->Play();
    }
    if (smoke_damage_effect_controller) smoke_damage_effect_controller->Thrust(0.7f);
    Send("SmokeDamage#" + std::to_string(player_index));
}

// Undoes HandleSmokeDamage, and by clearing the flag lets the next damage start the smoke again.
// No message is sent for this.
void PlaneSmoother::TurnSmokeDamage() {
    if (!smoke_damage_on || !smoke_damage_effect_obj) return;
    GetApp().DestroyImmediate(smoke_damage_effect_obj.Get());
    smoke_damage_on = false;
    if (audio_source_2) {
        audio_source_2->Stop();
        audio_source_2->loop = false;
    }
}

// Breaks a part off as a physics object of its own. Requests before StartUp has finished, with a
// bad index, or for a part already broken are dropped, so repeated hits neither add a second body
// nor send a second message.
void PlaneSmoother::DestroyPart(int part) {
    if (!started || part < 0 || part >= int(plane.breackable_parts.size())) return;
    GameObject* obj = plane.breackable_parts[size_t(part)].Get();
    if (!obj || size_t(part) >= plane.broken_parts.size() || plane.broken_parts[size_t(part)]) return;
    plane.broken_parts[size_t(part)] = 1;
    // The bounds are measured in the part's own space, which is also the space of the box added to
    // it. A part without meshes keeps the collider's default size.
    Bounds local;
    bool any = MeshBoundsIn(obj->GetTransform(), local);
    auto& box = obj->AddComponent<BoxCollider>();
    if (any) box.FitToBounds(local);
    obj->AddComponent<Rigidbody>();
    obj->GetTransform().SetParent(GetTransform().Parent(), true);  // it falls free
    // Player 2 losing part 3 sends DestroyPart#2#3; the index is the position in breackable_parts,
    // so both sides need the same order.
    Send("DestroyPart#" + std::to_string(player_index) + "#" + std::to_string(part));
}

// Runs once per plane. The weapons are stopped before the explosion, and a missing explosion
// object, scene or clip merely leaves out its own effect while the peer is still told.
void PlaneSmoother::DestroyPlane() {
    if (destroyed) return;
    if (IPlaneWeapons* w = Weapons()) w->Crash();
    destroyed = true;
    if (explosionController) explosionController->SendMessage("Explode");
    IFlightScene* scene = FindFlightScene(GetApp());
    AudioClip* bang = scene ? scene->ExplosionClip() : nullptr;
    if (bang)
        if (auto* source = GetComponent<AudioSource>()) source->PlayOneShot(bang);
    Send("DestroyPlane#" + std::to_string(player_index));
}

// Shifts the present state into prev_water first, so a change leaves the two different, and a
// second call with the same state makes them equal again.
void PlaneSmoother::Watered(int stat) {
    prev_water = watered;
    watered = stat != 0;
}

void PlaneSmoother::SetupPlayer(int id) { player_index = id; }

// Marks the plane as multiplayer and passes its number to the weapons, but attaches neither record
// nor controller; the other overload does that.
void PlaneSmoother::SetupMultiplayer(int player_id) {
    Log::Info("PlaneSmoother   SetupMultiplayer    id" + std::to_string(player_id));
    player_index = player_id;
    isMultiplayerGame = true;
    if (IPlaneWeapons* w = Weapons()) w->SetPlayerIndex(player_id);
    else Log::Info("PLaneSmoother   SetupMultiplayer id " + std::to_string(player_id) + " ERROR !!! !no weaponController");
}

// mp_d is kept by address and not copied: it must stay alive until OnDestroy drops the pointer,
// because MultiplayerUpdate writes to it each frame.
void PlaneSmoother::SetupMultiplayer(MultiplayerObjectData& mp_d, int id, Component* mpc) {
    multiplayer_obj_data_ = &mp_d;
    multiplayerController = mpc;
    player_index = id;
    if (IPlaneWeapons* w = Weapons()) w->SetPlayerIndex(id);
    isMultiplayerGame = true;
}

void PlaneSmoother::MultiplayerSimpleHit(float dmg, int s_id) {
    Log::Info("PlaneSmoother MultiplayerSimpleHit () ");
    last_hit_by = s_id;
    // The peer's shot counts in whole points, truncated toward zero; the part struck plays no part.
    if (PlaneController* pc = Controller()) pc->MultiplayerBulletHit(s_id, int(dmg), 0);
}

// Stores the raw x and z components of the quaternion, not angles in degrees; Pos2 takes the
// second sample in the same form for comparison.
void PlaneSmoother::Pos1() {
    if (!realThing) return;
    Quaternion q = realThing->Rotation();
    pitchRot1 = q.x;
    rollRot1 = q.z;
}

void PlaneSmoother::Pos2() {
    if (!realThing) return;
    Quaternion q = realThing->Rotation();
    pitchRot2 = q.x;
    rollRot2 = q.z;
}

// Makes the body follow much more tightly, so jolts of the physics body show. The factors apply to
// the saved originals, so calling it twice is no stronger than once, and StartUp must have saved
// them first.
void PlaneSmoother::Shake() {
    smooth = 0;
    rotationDamping = originalRotDamp * 10;
    damping = originalDamping * 3;
}

void PlaneSmoother::ShakeOff() {
    damping = originalDamping;
    rotationDamping = originalRotDamp;
    smooth = originalSmooth;
}

}  // namespace pw
