// WeaponController: the weapon system of an armed aircraft, on its visual body. It holds the
// aircraft's weapons (one current), fires ray shots, physical shots and bursts of either, hangs
// bombs under the aircraft and drops them, refills a water tank over water, keeps the HUD's
// ammunition line and places the aiming pointer (the crosshair ahead of the gun, the bomb marker
// below). It stays inactive unless the template sets `debug` and the scene is a combat scene;
// then it enables weapon `debug_weapon` once start1 is set.
//
// Each ray shot casts its own ray at the trigger and, 0.1 s later, hits what that ray found: the
// struck object is held by Ref, so one destroyed during the wait gets nothing. A burst stops when
// the stock reaches 0 rather than running the stock below zero.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/layers.h"
#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/reflect/type_registry.h"
#include "engine/routines/routine.h"
#include "game/combat/damage.h"
#include "game/combat/weapon.h"
#include "game/controls/weapon_button_target.h"
#include "game/flight/plane_interfaces.h"

namespace pw {

class AudioClip;
class AudioSource;
class FireButton;
class AutoFireButton;
class PointerInfo;
class Camera;
class Rigidbody;
class TargetLockG;
class TurretController;
class Transform;

// The fall of a bomb released now, vd metres above the ground, at local_speed in the axes of the
// bomb origin: speed of fall at impact, fall time (with 0.2 s added), forward and sideways travel.
// A gravity factor of 0 or below counts as 1.
struct BombFall {
    float sp1 = 0, t1 = 0, hd = 0, ld = 0;
};
BombFall PredictBombFall(float vd, const Vector3& local_speed, float grav_mult);
// The ballistic marker's size: full at max_vd and above, in proportion below.
float BombPointerSize(float vd, float max_vd, float max_pointer_size);

class WeaponController : public WeaponButtonTarget, public IPlaneWeapons {
public:
    bool debug = false;
    Ref<Transform> main_origin;          // aim and shot rays
    Ref<Transform> main_bomb_origin;     // where bombs hang; frame of the bomb marker
    Ref<Rigidbody> main_rigidbody;       // the aircraft's body
    std::vector<Ref<Transform>> gun_holders;   // entry i: muzzle of weapon i
    std::vector<Ref<Transform>> bomb_holders;
    std::vector<Ref<TurretController>> turrets;   // the aircraft's own turrets
    bool touch_target_lock = false;
    Ref<Transform> actual_touch_target;  // the locked target
    Ref<Transform> prev_touch_target;    // the target that carries the lock marker
    Ref<GameObject> target_lock_prefab;
    Ref<GameObject> target_lock_obj;
    Ref<TargetLockG> target_lock_controller;
    Ref<AudioSource> other_audio;
    Ref<AudioClip> lock_sound;
    Ref<Camera> mainCamera;
    bool canChangeWeapon = false;
    bool advancedBombPointer = false;
    Ref<AudioSource> shotAudio;
    std::vector<Weapon> weapons;
    float pointer_fix_dist = 10;
    Ref<GameObject> pointer_prefab;
    Ref<GameObject> active_pointer;
    float pointer_smooth = 1;
    int player_index = 0;
    bool weapon_active = false;
    int current_weapon = 0;
    Ref<FireButton> fire_button_1, fire_button_2;
    Ref<AutoFireButton> autoFire_button;
    bool firing = false;
    int debug_weapon = 0;
    Ref<GameObject> cloned_bomb_pos;
    Ref<PointerInfo> pointerInfo;
    bool isRemote = false;
    bool autoFire_status = false;
    LayerMask layerMask = LayerMask::DefaultRaycast();

    // pointer state and settings
    Vector3 velocity;
    Vector3 wanted_point_pos;
    int curr_pointer = 0;
    float dist_log = 0;
    std::string trgt_tag = "Target";
    float max_vd = 80;
    float max_pointer_size = 12;
    float grav_mult = 1;
    Vector3 hit_point_d;
    Vector3 local_speed;
    float lc = 0;
    Vector3 wanted_point_pos_work;
    float vd = 0, hd = 0, ld = 0, sp1 = 0, t1 = 0;

    Damage tmp_dmg;
    std::string tmp_str;                 // the last shot text sent to the peer
    float fire_rate_calc = 0;
    Ref<GameObject> actual_bullet;
    int loaded_water = 0;
    bool watered = false;
    float water_time = 0;
    std::string waterTank_txt = "WATER TANK : ", full_txt = "FULL", filling_txt = "FILLING",
                empty_txt = "EMPTY", ammo_txt = "AMMO : ";
    bool crashed = false;

    static void Reflect(TypeBuilder<WeaponController>& t);
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void Setup() override;
    void SetupBody(Rigidbody* body);
    void SetOwner(Rigidbody* body, int id) override;
    void SetPlayerIndex(int id) override { player_index = id; }
    void SetFiring(bool on) override { firing = on; }
    bool AutoFire() override;
    void EnableWeapon(int weapon);
    void Fire();
    void FireBomb();
    void LoadBomb();
    void LoadWaterBomb();
    void Watered(bool stat) override;
    void Landed() { UpdateGui(); }
    void ReloadWeapon(int id);
    void ReloadAllWeapons() override;
    void Crash() override;
    void UpdateGui();
    void UnlockTarget(Transform* tr);
    void UpdateLockedTarget(Transform* trgt);
    void UpdateTurrets(Transform* trgt);

    // pointers
    void PointerHandle(int pt);
    void FixedPointer();
    void FixedPointerHit2(const Vector3& point, float distance, GameObject* hitObject);
    void BombPointer();

    Weapon* CurrentWeapon();

private:
    int sceneLoadedListener_ = 0;
    void InputControllerSetup();
    void TouchLockCheck();
    void LockOn(Transform* hit);
    Routine StartRoutine();
    GameObject* SpawnAtGunHolder(const GameObject& original, const char* withoutHolder);
    Routine RayShot();
    void PhysicalShot();
    void PlayShot();   // the sound bank's shot, once, on shotAudio
    Routine Burst();
    Routine ReloadBomb(float delay);
    void SmoothPointer(const Vector3& wanted, const Quaternion& reference);
    bool started_ = false;
};

}  // namespace pw
