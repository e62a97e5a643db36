// Weapon: one entry of the weapon system's list; every value comes from the aircraft's template.
// Guns fire ray shots or physical shots, singly or in bursts; bomb weapons hang a bomb (or a
// water bomb) under the aircraft and drop it.
#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class GameObject;

struct Weapon {
    std::string weapon_name;
    bool is_active = false;
    bool isBomb = false;
    bool isWater = false;
    float range = 0;            // metres: the aim, shot and bomb-pointer rays
    float damage = 0;           // carried by each ray shot's Damage
    int type_ = 0;
    bool burstMode = false;
    float burst_ratio = 0;      // seconds between the shots of a burst
    float burst_shots = 0;      // a burst fires every whole j from 0 with j < burst_shots + 1
    float fire_ratio = 0;       // seconds between triggers; for bombs also the reload delay
    bool range_affected = false;
    int bullets = 0;            // shots left; for bombs the loads hanging
    int bullets_left = 0;
    int max_bullets = 0;
    int water_tank = 0;         // water units that load one water bomb
    bool handleFireButtons = false;
    Ref<GameObject> weapon_disp;
    bool isRigid_bullet = false;
    float shoot_force = 0;
    Ref<GameObject> bullet_disp;     // tracer, physical bullet, bomb or water bomb (template)
    Ref<GameObject> water_disp;
    Ref<GameObject> active_bullet;   // the bomb hanging now
    bool autoFire = false;

    static void Reflect(TypeBuilder<Weapon>& t);
};

}  // namespace pw
