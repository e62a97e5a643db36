// bomb_water: the water bucket. "Setup" hangs it from the aircraft's body on its joint (it leaves
// its parent); "Drop" lets it go with the motion it had. Armed 0.1 s (scaled) after the drop, it
// sends "WaterHit" with `power` to the object of every collider that enters its trigger volume,
// hides at the first one and goes 1 s after it; colliders entering within that second are
// watered too.
//
// The bucket's body is kinematic while it hangs: the joint holds it once "Setup" names a body.
// Set up without a body, the joint stays off (a joint to no body would pin it to the world) and
// the bucket stays where it is, on its parent, until "Drop".
#pragma once

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class ExplosionEffect;
class FixedJoint;
class ParticleSystem;
class Rigidbody;

class bomb_water : public Behaviour {
public:
    Ref<ParticleSystem> emitter;        // water spray; optional
    int power = 1;                      // water given by each "WaterHit"
    bool notWater = false;              // not read
    Ref<FixedJoint> joint;              // hangs the bucket from the aircraft's body
    bool activated = false;             // state: armed; never cleared
    Ref<ExplosionEffect> explosion_effect;   // not read

    static void Reflect(TypeBuilder<bomb_water>& t);
    void Setup(Ref<Rigidbody> orig);
    void SetupBody(Rigidbody* body);
    Routine Drop();
    void OnTriggerEnter(Collider& other) override;

private:
    Routine Pour(Ref<GameObject> target);
};

}  // namespace pw
