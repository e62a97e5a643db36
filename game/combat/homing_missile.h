// HomingMissile: what the two homing rockets (UsbMissile, PlaneMissile) share. On "Fire" with a
// target it leaves its rail (keeping its world pose), turns its collider into a trigger, becomes a
// dynamic body without gravity and is pushed forward (2 x thrust_power, once); 0.1 s (scaled)
// later it is armed. Armed, it pushes forward each frame until thrust_time is over, then falls
// under gravity; homing turns its nose toward the target (linear factor frame time x
// homing_speed; the up hint is world forward, so flying along world z, or sitting on its target,
// keeps the current rotation). It detonates within detect_range of the target or on touching
// anything: every collider within explosion_range whose object carries a body is pushed
// (explosion force power_2, upwards modifier 3) and sent the record hit "Hit" with `power`, one
// per collider; 2 s later the missile is gone. One that never detonates goes 60 s after launch.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/reflect/type_registry.h"
#include "engine/routines/routine.h"
#include "game/combat/damage.h"

namespace pw {

class Collider;
class ParticleSystem;
class Transform;

class HomingMissile : public Behaviour {
public:
    static constexpr float kLifeSeconds = 60;   // scaled, from the launch

    bool isHoming = true;
    float homing_speed = 1;         // per second
    float power = 10;               // damage per collider hit
    float detect_range = 2;         // m, proximity fuse
    float explosion_range = 5;      // m, blast radius
    Ref<Transform> target;
    Ref<ParticleSystem> explosion;  // optional
    Ref<Component> sceneController; // the scene hub
    bool armed = false;
    float dist = 0;
    float thrust_power = 10;
    float thrust_time = 2;          // s
    bool exploded = false;
    float power_2 = 100;            // blast force

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

    Routine Fire(Transform* tgt);
    const std::vector<Ref<Collider>>& BlastColliders() const { return colliders; }
    const Damage& LastDamage() const { return dmg_info; }
    bool BurnedOut() const { return burnedOut; }

    // The shared fields and "Fire"; the missiles take them with Base<HomingMissile>().
    static void Reflect(TypeBuilder<HomingMissile>& t);

protected:
    virtual void OnLaunch() {}
    virtual void OnBurnout() {}
    virtual void OnDetonateStart() {}   // before `exploded` is set
    virtual void OnDetonated() {}       // after

private:
    Routine Detonate();
    Routine Expire();
    float thrust_endTime = 0;
    Quaternion wantedRotation;
    std::vector<Ref<Collider>> colliders;
    Damage dmg_info;
    bool burnedOut = false;
};

}  // namespace pw
