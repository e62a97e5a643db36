// Physics: short forms for game code, acting on the PhysicsWorld of the current App (the one
// running its frame). With no App or no physics world they write one error line and hit nothing.
#pragma once

#include <vector>

#include "engine/core/layers.h"
#include "engine/math/math.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"

namespace pw::Physics {

inline constexpr float kInfinity = PhysicsWorld::kInfinity;

// The current App's world, or null (with an error line).
PhysicsWorld* World();

Vector3 Gravity();
void SetGravity(const Vector3& g);
bool QueriesHitTriggers();
void SetQueriesHitTriggers(bool on);
void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
bool GetIgnoreLayerCollision(int layerA, int layerB);
void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);

bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance = kInfinity,
             LayerMask mask = LayerMask::DefaultRaycast(),
             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
             LayerMask mask = LayerMask::DefaultRaycast(),
             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity, LayerMask mask = LayerMask::DefaultRaycast(),
             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
                                   LayerMask mask = LayerMask::DefaultRaycast(),
                                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                   LayerMask mask = LayerMask::DefaultRaycast(),
                                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
bool Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit, LayerMask mask = LayerMask::DefaultRaycast(),
              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
bool Linecast(const Vector3& start, const Vector3& end, LayerMask mask = LayerMask::DefaultRaycast(),
              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                float maxDistance = kInfinity, LayerMask mask = LayerMask::DefaultRaycast(),
                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
bool SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance = kInfinity,
                LayerMask mask = LayerMask::DefaultRaycast(),
                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, LayerMask mask = LayerMask::DefaultRaycast(),
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

}  // namespace pw::Physics
