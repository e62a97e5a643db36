// Bomb: hangs under the aircraft (a child of the weapon system's object, no body of its own, its
// collider a trigger), falls when dropped and, on its first contact once armed, explodes: it hides,
// starts its explosion effect, loses its body, sends the amount hit "Hit" with `power` to the
// object of every collider within explosion_range on the layers of layerMask (an object with two
// colliders in range is hit twice) and goes 3 s later. It arms 0.1 s (scaled) after the drop, so it
// bounces off the aircraft it left; a bomb that never touches anything stays in the world.
//
// "Setup" (the aircraft's body) and "Drop" come from the weapon system by name. Dropped without an
// aircraft body, the bomb falls from rest.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/layers.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class Collider;
class ExplosionEffect;
class FixedJoint;
class ParticleSystem;
class Rigidbody;

class Bomb : public Behaviour {
public:
    Ref<ParticleSystem> emitter;        // trail, on at the drop; optional
    int power = 10;                     // amount of the hit on each collider in the blast
    float explosion_range = 10.0f;      // m
    bool notWater = false;              // not read
    Ref<FixedJoint> joint;              // not read
    bool activated = false;             // state: armed
    Ref<Rigidbody> origin_rigidbody;    // state: the aircraft's body, from "Setup"
    Ref<ExplosionEffect> explosion_effect;   // optional
    LayerMask layerMask = LayerMask::DefaultRaycast();

    static void Reflect(TypeBuilder<Bomb>& t);
    void Setup(Ref<Rigidbody> rigid);
    void SetupBody(Rigidbody* body);
    Routine Drop();
    void OnCollisionEnter(const Collision& c) override;

    const std::vector<Ref<Collider>>& BlastColliders() const { return colliders; }

private:
    Routine Explode();
    std::vector<Ref<Collider>> colliders;   // found by the last blast
};

}  // namespace pw
