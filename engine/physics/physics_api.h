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

// The world's queries (PhysicsWorld has their contracts).
bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance = kInfinity,
             const QueryFilter& filter = {});
std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
                                   const QueryFilter& filter = {});
bool Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit, const QueryFilter& filter = {});
bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                float maxDistance = kInfinity, const QueryFilter& filter = {});
std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, const QueryFilter& filter = {});

}  // namespace pw::Physics
