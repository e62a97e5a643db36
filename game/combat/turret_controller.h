// TurretController: a two-axis gun turret. It goes live `start_time` s (scaled) after it is
// enabled or set up (MainSetup, from an aircraft's weapon system); then, each frame that it has a
// target within attackRange and in sight, it leads the target by the first-order intercept point
// (InterceptPoint) at the speed shotSpeed / distanceFactor, spoils it by the gunner error, turns
// its traversing part (turret_x) and its barrel (turret_z) toward it and fires a copy of
// bullet_prefab whenever the barrel points within shootAngleDistance degrees; shots are at least
// fire_rate s apart. Record hits ("Hit" with a Damage) take life; at 0 it dies: it reports the
// kill to its targetController (the helicopter combat mode) and, only then, tumbles off on a body
// of its own. A turret marked `dead` from outside (its airship falling) just stops.
//
// The target is scene data, or comes from the airship ("SetTarget") or the weapon system; a target
// without a rigid body counts as standing still, as does a carrier without main_rigidbody.
// The gunner error is one-sided: each world axis of the aim point moves by 0 to 7 x gunner_error m,
// never less. The x limit clamps the local x and z angles as read in 0..360; the z limit pulls
// the elevation back by at most 1 degree a frame.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/layers.h"
#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/physics/physics_types.h"
#include "engine/reflect/type_registry.h"
#include "engine/routines/routine.h"
#include "game/combat/damage.h"

namespace pw {

class CombatModeLink;
class Rigidbody;
class Transform;

class TurretController : public Behaviour {
public:
    std::string turret_name;
    bool isIndipendent = false;         // not read
    float gunner_error = 0;
    Ref<GameObject> bullet_prefab;      // must carry a rigid body
    float shotSpeed = 0;                // force on each bullet; also the lead speed's numerator
    float target_zOffset = 0;           // not read
    int gameArea = 0;                   // not read
    float life = 50;
    bool isImportant = false;
    int score = 0;
    int start_time = 5;                 // s, scaled
    int ammo_type = 0;                  // not read
    Ref<CombatModeLink> targetController;   // the helicopter combat mode; scene data, never looked up
    Ref<Component> sceneController;     // the scene hub; found at creation when empty
    Ref<Transform> raycaster;
    Ref<Transform> turret_x;
    bool x_limit = false;
    Vector2 x_limits;                   // degrees, low and high, for local x and z of turret_x
    Ref<Transform> turret_z;
    bool z_limit = false;
    Vector2 z_limits;                   // degrees, low and high, for local x of turret_z
    float fire_rate = 1;                // s between shots
    float attackRange = 30;             // m
    float shootAngleDistance = 3;       // degrees
    Ref<Transform> target;
    float speed_x = 1, speed_y = 1;     // turn factors per second
    Ref<Rigidbody> main_rigidbody;      // the carrier
    LayerMask layerMask = LayerMask::DefaultRaycast();
    bool started = false;
    int lock_check = 0;                 // not otherwise used
    float target_speed = 0;             // not read
    float distanceFactor = 1;           // must be positive
    Vector3 interceptPoint;             // not read
    bool dead = false;

    static void Reflect(TypeBuilder<TurretController>& t);
    void Awake() override;
    void OnEnable() override;
    void Update() override;

    void MainSetup();
    void Hit(const Damage& damage);
    void SetTarget(Transform* trgt) { target = trgt; }
    Vector3 AbilityAdjust(const Vector3& trgt);
    // The aim point of the last aiming frame (lead point plus error), and its error.
    const Vector3& TargetPoint() const { return targetPoint; }
    const Vector3& LastError() const { return r_v; }
    float LastElevationStep() const { return angle; }
    Ref<GameObject> LastBullet() const { return actual_bullet; }
    int BulletsFired() const { return bulletsFired; }

    // Within `range` of `from`, and the first hit of a line from `from` to the target is the
    // target (any collider of its body) on the layers of `mask`. Shared with the launcher.
    static bool CanSeeTarget(const Transform* from, const Transform* trgt, float range, LayerMask mask);
    // A record hit on a turret or launcher of `life` (ignored once `dead`); at 0 or below it dies,
    // once: marked dead, and with a mode to report to, the report and the death tumble (a body
    // of mass 0.2, pushed at the hit point against the hit normal and spun). Shared with the
    // launcher.
    static void TakeHit(GameObject& obj, bool& dead, float& life, CombatModeLink* mode, bool isImportant, int score,
                        const Damage& damage);
    // The hub on "SceneController" (else anywhere) when `hub` is empty.
    static void FindHub(App& app, Ref<Component>& hub);

private:
    Routine GoLive();
    Routine FireRoutine();
    Routine TurretOff();
    void GetTarget();

    bool relCheck = false;              // not read
    Vector3 targetPoint;
    Vector3 forward;
    Vector3 targetDir;
    Quaternion targetRotation;
    RaycastHit hit;
    float angle = 0;
    Vector3 tmp_v;
    Vector3 r_v;
    bool fire_check = false;
    Ref<GameObject> actual_bullet;
    int bulletsFired = 0;
};

}  // namespace pw
