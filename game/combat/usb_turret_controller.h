// UsbTurretController: the missile launcher of the helicopter combat mode. The mode makes a copy
// and hands it its record (ExternalSetup), which also loads the rails. Once start2 is set and
// start_time s (scaled) have passed it is live: each frame that its target (the object tagged
// "PlayerS" when none is given) is within attackRange and in sight (the gun turret's test), it
// turns its base (turret_x, about the world vertical, toward where the target was last frame) and
// its launch head (turret_y) and, whenever the head points within shootAngleDistance, tries a
// launch: the next loaded rail's missile gets "Fire" with the target; attempts are fire_rate s
// apart. The attempt after the last missile notices the empty rails: with canReload the rails
// are refilled reloadTime s later and it aims again 3 s after that; without, it switches itself
// off 2 s later. Record hits take life; at 0 it dies as the gun turret does, reporting to the
// helicopter combat mode.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/layers.h"
#include "engine/math/math.h"
#include "engine/reflect/type_registry.h"
#include "engine/routines/routine.h"
#include "game/combat/damage.h"

namespace pw {

class CombatModeLink;
class Transform;

struct UsbTurretSetup {
    int score = 0;
    int start_time = 5;
    int fire_rate = 2;
    int gameArea = 0;
    int ammo_type = 0;
    float life = 50;
    float attack_range = 30;
    float shootAngleDistance = 3;
    float reloadTime = 10;
    bool isImportant = false;
    bool canReload = false;
    Vector2 turret_speed{1, 1};

    static void Reflect(TypeBuilder<UsbTurretSetup>& t);
};

struct MissileHolder {
    Ref<GameObject> obj;
    Ref<Transform> holder;
    bool loaded = false;

    static void Reflect(TypeBuilder<MissileHolder>& t);
};

class UsbTurretController : public Behaviour {
public:
    bool canReload = false;
    bool isImportant = false;
    std::vector<Ref<GameObject>> missiles_prefabs;   // by ammo_type
    int gameArea = 0;                   // not read
    int score = 0;
    int start_time = 5;                 // s after start2, scaled
    int ammo_type = 0;
    float life = 50;
    float reloadTime = 10;              // s
    float fire_rate = 2;                // s between launch attempts
    float attackRange = 30;             // m
    float shootAngleDistance = 3;       // degrees
    float speed_x = 1, speed_y = 1;
    Ref<CombatModeLink> targetController;   // looked up by type when empty
    Ref<Component> sceneController;         // the scene hub
    Ref<Transform> raycaster;
    Ref<Transform> turret_x;
    Ref<Transform> turret_y;
    Ref<Transform> target;
    Ref<Transform> missiles_parent;
    std::vector<MissileHolder> missiles_comp;
    std::vector<Ref<GameObject>> missiles;   // not read
    LayerMask layerMask = LayerMask::DefaultRaycast();
    int lock_check = 0;
    int used_missiles = 0;
    bool dead = false;

    static void Reflect(TypeBuilder<UsbTurretController>& t);
    void Awake() override;
    void OnEnable() override;
    void Update() override;

    void ExternalSetup(const UsbTurretSetup& turretInfo);
    void ReloadMissiles();
    void MissilesSetup() { ReloadMissiles(); }
    void Hit(const Damage& damage);

    bool Started() const { return started; }
    bool MissilesFinished() const { return missilesFinished; }
    bool Reloading() const { return relCheck; }

private:
    void FindReferences();
    Routine StartRoutine();
    Routine FireRoutine();
    Routine ReloadRoutine();
    Routine SwitchOff();

    float nextReload = 0;
    bool started = false;
    bool relCheck = false;
    Vector3 targetPoint;
    Vector3 forward;
    Vector3 targetDir;
    Quaternion targetRotation;
    bool missilesFinished = false;
    bool fire_check = false;
    bool switchingOff = false;
};

}  // namespace pw
