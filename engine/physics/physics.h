// engine/physics: rigid bodies, colliders, triggers, contacts, queries, layers, joints and wheels,
// on Bullet 3 (float build), one dynamics world per App (PhysicsWorld, an AppSystem).
//
// What it does: Rigidbody (mass, drag and angular drag by our rule v <- v * max(0, 1 - c * dt),
// gravity on/off, kinematic, position and rotation locks, centre of mass and inertia, the four
// force modes, explosion force, sleeping); BoxCollider, SphereCollider, CapsuleCollider,
// MeshCollider (static triangle mesh, or convex hull); the colliders of an object and of its children
// up to the next body form one compound on that body; triggers; OnCollision/OnTrigger enter, stay and
// exit; ray, line, sphere-cast and overlap queries with layer masks; the layer matrix and per-pair
// ignores; our own ray-cast WheelCollider; FixedJoint and CharacterJoint, breakable by force.
//
// What it guarantees: one Bullet step of exactly fixedDeltaTime per fixed step, after FixedUpdate;
// forces added before a step act in that step; transforms written from outside are seen at the next
// step (a kinematic body follows, a dynamic one is put there keeping its velocity, a static collider
// follows); after a step each dynamic body's transform holds its pose (the object's origin, not the
// centre of mass); callbacks go to the collider's object and to its body's object, once per object;
// a collider that is disabled, destroyed or deactivated sends the exits of its pairs to the other
// side at once. Units: metres, seconds, kilograms, degrees in the API, rad/s for angular velocity.
// Bullet takes our numbers as they are (no mirror).
//
// Continuous collision is per body (`Rigidbody.collisionDetectionMode`), for small fast bodies.
// What it does not: no interpolation (the flag is stored), no
// physic materials (every pair has friction 0.6 and no bounce), no cloth or soft bodies; products
// of inertia are dropped; a body moves convex shapes only (a mesh on a body becomes its hull).
#pragma once

#include "engine/physics/collider.h"
#include "engine/physics/joints.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_api.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"

namespace pw {

class App;

// Registers the physics component types and adds the PhysicsWorld; does nothing the second time.
void RegisterPhysics(App& app);

}  // namespace pw
