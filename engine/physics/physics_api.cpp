/*
 * Forwards free functions to the PhysicsWorld of the current App. Each call looks the world up
 * again through World() and keeps no state here, so it follows a change of current App. Without a
 * world, setters drop the call and getters and queries return a fixed fallback.
 */
#include "engine/physics/physics_api.h"

#include "engine/core/app.h"
#include "engine/core/log.h"

namespace pw::Physics {

PhysicsWorld* World() {
    App* app = App::Current();
    PhysicsWorld* w = app ? app->GetSystem<PhysicsWorld>() : nullptr;
    if (!w) Log::Error("Physics: there is no physics world in the running App");
    return w;
}

Vector3 Gravity() {
    PhysicsWorld* w = World();
    return w ? w->Gravity() : Vector3();
}

void SetGravity(const Vector3& g) {
    if (PhysicsWorld* w = World()) w->SetGravity(g);
}

bool QueriesHitTriggers() {
    PhysicsWorld* w = World();
    // The fallback matches the world's own default, which is true until changed.
    return w ? w->queriesHitTriggers : true;
}

void SetQueriesHitTriggers(bool on) {
    if (PhysicsWorld* w = World()) w->queriesHitTriggers = on;
}

void IgnoreLayerCollision(int a, int b, bool ignore) {
    if (PhysicsWorld* w = World()) w->IgnoreLayerCollision(a, b, ignore);
}

bool GetIgnoreLayerCollision(int a, int b) {
    PhysicsWorld* w = World();
    // False means the layers do collide, the same answer the world gives for a layer outside 0-31.
    return w ? w->GetIgnoreLayerCollision(a, b) : false;
}

void IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    if (PhysicsWorld* w = World()) w->IgnoreCollision(a, b, ignore);
}

bool Raycast(const Vector3& o, const Vector3& d, RaycastHit& hit, float max, const QueryFilter& f) {
    PhysicsWorld* w = World();
    // Without a world the && stops early, so hit keeps whatever the caller had in it; read it only
    // after a true result.
    return w && w->Raycast(o, d, hit, max, f);
}

std::vector<RaycastHit> RaycastAll(const Vector3& o, const Vector3& d, float max, const QueryFilter& f) {
    PhysicsWorld* w = World();
    return w ? w->RaycastAll(o, d, max, f) : std::vector<RaycastHit>{};
}

bool Linecast(const Vector3& s, const Vector3& e, RaycastHit& hit, const QueryFilter& f) {
    PhysicsWorld* w = World();
    return w && w->Linecast(s, e, hit, f);
}

bool SphereCast(const Vector3& o, float r, const Vector3& d, RaycastHit& hit, float max, const QueryFilter& f) {
    PhysicsWorld* w = World();
    return w && w->SphereCast(o, r, d, hit, max, f);
}

std::vector<Collider*> OverlapSphere(const Vector3& c, float r, const QueryFilter& f) {
    PhysicsWorld* w = World();
    return w ? w->OverlapSphere(c, r, f) : std::vector<Collider*>{};
}

}  // namespace pw::Physics
