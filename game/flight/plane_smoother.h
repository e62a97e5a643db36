// PlaneSmoother: the visual body of a plane, VTOL plane or drone, a separate object from the
// physics body (realThing) that PlaneController flies. Each frame it follows the physics body with
// smoothing (position by a spherical interpolation of the position vectors, as the game has always
// done, rotation by a spherical interpolation), deflects the ailerons, elevators and rudders from
// the control values, spins the propellers, drives the jet exhaust and the on-water spray, and
// shows the upper or the lower blob shadow. It hands the follow camera its preset, keeps the wing-
// tip trails the plane asks for, shows the damage smoke, breaks parts off and explodes the plane.
// In a two-player game it writes the aircraft's state record each frame and tells the peer of part
// losses, smoke and the explosion.
//
// Guarantees: every optional reference is tested (weapons, smoke template, damaged sound, jet
// engines, spray, camera presets); DestroyPart before start1 is ignored, not queued; a part breaks
// and the plane explodes at most once; a part index outside the breakable parts is ignored. The
// shadow ground test runs at most every 0.3 s of game time. No allocation in the frame update.
// Sharp edge: the position is interpolated along great circles about the world origin, so far from
// the origin a large gap closes on a curve, not a line.
//
// Reaches up only through interfaces it owns: the weapons (IPlaneWeapons, on the visual body), the
// match controller (IPlaneNetwork); the explosion effect by the by-name message "Explode".
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/layers.h"
#include "engine/core/object.h"
#include "engine/math/euler_memo.h"
#include "engine/reflect/type_registry.h"
#include "game/cameras/main_camera_controller.h"
#include "game/flight/plane_interfaces.h"
#include "game/flight/plane_parts.h"

namespace pw {

class AudioClip;
class AudioSource;
class JetEngineController;
class ParticleSystem;
class Rigidbody;
class TrailRenderer;

// The per-aircraft state record of a two-player game, filled by the visual body each frame.
struct MultiplayerObjectData {
    Vector3 position;
    Quaternion rotation = Quaternion::Identity();
    float thrustInput = 0, rollInput = 0, pitchInput = 0, turnInput = 0;
    float input1 = 0, input2 = 0;
    std::string special_message;
};

class PlaneSmoother : public Behaviour {
public:
    bool isMultiplayerGame = false;
    Ref<Component> multiplayerController;   // the match controller, an IPlaneNetwork
    int v_type = 0;
    int player_index = 0;
    PlaneParts plane;
    std::vector<Ref<TrailRenderer>> trail_renderers;
    bool isJetPlane = false;
    std::vector<Ref<JetEngineController>> jetEngine;
    Ref<GameObject> explosionController;    // receives "Explode"
    Ref<Component> weaponController;        // an IPlaneWeapons, or none
    Ref<Transform> realThing;               // the physics body
    std::vector<CameraFollowInfo> camera_infos;
    Ref<AudioSource> audio_source_2;        // the damage sound, added at start
    Ref<AudioClip> damaged_sound_effect;
    float rollRot1 = 0, rollRot2 = 0, pitchRot1 = 0, pitchRot2 = 0;
    float rotationDamping = 10;             // per second
    bool combat_mode = false;
    bool watered = false;
    std::vector<Ref<ParticleSystem>> on_water_particles;
    float damping = 12;                     // per second
    float wantedRotZ = 0, vel = 0, zAngle = 0, xAngle = 0, yAngle = 0;
    float smooth = 0;
    float originalDamping = 0, originalRotDamp = 0, originalSmooth = 0;
    Ref<GameObject> shadowTop, shadowDown;  // upright and inverted flight
    Vector3 relativePos;
    Ref<Transform> bottom_sensor;
    Ref<GameObject> myShadow;
    float shadow_dist = 20;                 // metres
    bool trailOn = false;
    Ref<Transform> inside_target;           // where the inside camera sits
    LayerMask shadow_raycast_mask = LayerMask::DefaultRaycast();
    Ref<Transform> this_transform;
    bool canLandOnWater = false;
    bool prev_water = false;
    Ref<GameObject> multiplayer_obj;
    bool started = false;                   // start1 seen
    bool canShadow = false;                 // ground within shadow_dist above or below
    float rayTimeCheck = 0;                 // game time of the next shadow test
    bool topCheck = false, downCheck = false;
    std::string tmp_msg;
    bool destroyed = false;
    Quaternion tmp_rot = Quaternion::Identity();
    Ref<GameObject> smoke_damage_effect;    // template
    Ref<JetEngineController> smoke_damage_effect_controller;
    Ref<GameObject> smoke_damage_effect_obj;
    bool smoke_damage_on = false;
    int last_hit_by = 0;
    int landedReloads = 0;                  // LandedReload calls

    static void Reflect(TypeBuilder<PlaneSmoother>& t);
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void SetFollowCam(int set_);
    void ForceSet();
    void StartTrail();
    void SlowTrail();
    void StopTrail();
    void LandedReload();
    void HandleSmokeDamage();
    void TurnSmokeDamage();
    void DestroyPart(int part);
    void DestroyPlane();
    void Watered(int stat);
    void SetupPlayer(int id);
    void SetupMultiplayer(int player_id);
    // Binds the state record (which lives in the match controller: it is written only while that
    // controller exists), the player index and the controller.
    void SetupMultiplayer(MultiplayerObjectData& mp_d, int id, Component* mpc);
    void MultiplayerSimpleHit(float dmg, int s_id);
    void PrepareRespawn() {}
    void Pos1();
    void Pos2();
    void Shake();
    void ShakeOff();

private:
    Routine StartUp();
    void WeaponSetup();
    void ShadowTest();
    void ShadowChoice();
    void ControlSurfaces(float dt);
    void SprayControl();
    void MultiplayerUpdate();
    void Send(const std::string& text);
    IPlaneWeapons* Weapons() const;
    PlaneController* Controller() const;

    // The last set of a control surface to its rest rotation times a turn. While the control is
    // held, the same rest and turn come again and the surface still has the rotation that set left
    // (nothing else turned it): it holds, and is not set again.
    struct SurfaceSet {
        const Transform* surface = nullptr;   // none yet
        Quaternion rest, turn, left;
        bool Holds(const Transform& to, const Quaternion& restRotation, const Quaternion& by) const;
        void Set(Transform& to, const Quaternion& restRotation, const Quaternion& by);
    };

    Ref<Rigidbody> realBody_;                    // realThing's rigid body
    // The control surfaces' and the propellers' turns: held controls turn them alike frame after
    // frame. The rudders turn one way, or the other for an inverted second rudder.
    EulerTurn elevatorTurn_, aileronTurns_[2], rudderTurns_[2], propellerTurn_;
    std::vector<SurfaceSet> elevatorSets_, rudderSets_;   // one a surface, sized at start
    SurfaceSet aileronSets_[2];
    MultiplayerObjectData* multiplayer_obj_data_ = nullptr;  // only while multiplayerController lives
};

}  // namespace pw
