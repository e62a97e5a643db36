// Value types of the physics layer: force modes, query options, ray hits, contacts and the
// collision record handed to OnCollisionEnter/Stay/Exit. Pointers inside these records are valid
// for the call that receives them only; keep a Ref<T> to hold on to anything.
#pragma once

#include <vector>

#include "engine/core/layers.h"
#include "engine/math/math.h"

namespace pw {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// How AddForce and friends read their vector.
enum class ForceMode {
    Force,           // newtons, over the step: dv = F / m * dt
    Acceleration,    // m/s^2, mass ignored: dv = a * dt
    Impulse,         // newton-seconds, at once: dv = J / m
    VelocityChange,  // m/s, at once, mass ignored: dv = v
};

// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction {
    UseGlobal,  // PhysicsWorld::queriesHitTriggers (true unless changed)
    Ignore,
    Collide,
};

// What a query reports: colliders on the mask's layers, triggers as `triggers` says.
struct QueryFilter {
    LayerMask mask = LayerMask::DefaultRaycast();
    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal;
};

// Stored on the body; the headless loop does not interpolate.
enum class RigidbodyInterpolation { None, Interpolate, Extrapolate };
// Discrete: contacts are found where the body is after each step, so a small fast body (a bullet)
// can pass through a thin wall between two steps. Continuous: a body that moves farther than its
// own radius in a step is swept along its path and stopped at the first thing it touches.
enum class CollisionDetectionMode { Discrete, Continuous };

struct RaycastHit {
    Vector3 point;
    Vector3 normal;             // the surface normal at the point, unit length
    float distance = 0;         // from the query's origin along its direction
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;   // the body that owns the collider, or null
    Transform* transform = nullptr;   // that body's transform, or the collider's own without one
};

struct ContactPoint {
    Vector3 point;               // world space, midway between the two surfaces
    Vector3 normal;              // unit length, pointing toward the body receiving the callback
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
    float separation = 0;        // metres; negative when the shapes overlap
};

// What one side of a touching pair learns about the other.
struct Collision {
    Collider* collider = nullptr;       // the other collider
    Rigidbody* rigidbody = nullptr;     // the other collider's body, or null
    GameObject* gameObject = nullptr;   // the other collider's object
    Transform* transform = nullptr;     // the other body's transform, or the other collider's
    Vector3 relativeVelocity;           // the other's velocity minus this one's, at the step's start
    std::vector<ContactPoint> contacts; // empty for OnCollisionExit
    Vector3 impulse;                    // total normal impulse the contact gave THIS body (N s)
};

}  // namespace pw
