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
    return w ? w->GetIgnoreLayerCollision(a, b) : false;
}

void IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    if (PhysicsWorld* w = World()) w->IgnoreCollision(a, b, ignore);
}

bool Raycast(const Vector3& o, const Vector3& d, RaycastHit& hit, float max, LayerMask mask, QueryTriggerInteraction q) {
    PhysicsWorld* w = World();
    return w && w->Raycast(o, d, hit, max, mask, q);
}

bool Raycast(const Vector3& o, const Vector3& d, float max, LayerMask mask, QueryTriggerInteraction q) {
    PhysicsWorld* w = World();
    return w && w->Raycast(o, d, max, mask, q);
}

bool Raycast(const Ray& ray, RaycastHit& hit, float max, LayerMask mask, QueryTriggerInteraction q) {
    PhysicsWorld* w = World();
    return w && w->Raycast(ray, hit, max, mask, q);
}

std::vector<RaycastHit> RaycastAll(const Vector3& o, const Vector3& d, float max, LayerMask mask,
                                   QueryTriggerInteraction q) {
    PhysicsWorld* w = World();
    return w ? w->RaycastAll(o, d, max, mask, q) : std::vector<RaycastHit>{};
}

std::vector<RaycastHit> RaycastAll(const Ray& ray, float max, LayerMask mask, QueryTriggerInteraction q) {
    PhysicsWorld* w = World();
    return w ? w->RaycastAll(ray, max, mask, q) : std::vector<RaycastHit>{};
}

bool Linecast(const Vector3& s, const Vector3& e, RaycastHit& hit, LayerMask mask, QueryTriggerInteraction q) {
    PhysicsWorld* w = World();
    return w && w->Linecast(s, e, hit, mask, q);
}

bool Linecast(const Vector3& s, const Vector3& e, LayerMask mask, QueryTriggerInteraction q) {
    PhysicsWorld* w = World();
    return w && w->Linecast(s, e, mask, q);
}

bool SphereCast(const Vector3& o, float r, const Vector3& d, RaycastHit& hit, float max, LayerMask mask,
                QueryTriggerInteraction q) {
    PhysicsWorld* w = World();
    return w && w->SphereCast(o, r, d, hit, max, mask, q);
}

bool SphereCast(const Ray& ray, float r, RaycastHit& hit, float max, LayerMask mask, QueryTriggerInteraction q) {
    PhysicsWorld* w = World();
    return w && w->SphereCast(ray, r, hit, max, mask, q);
}

std::vector<Collider*> OverlapSphere(const Vector3& c, float r, LayerMask mask, QueryTriggerInteraction q) {
    PhysicsWorld* w = World();
    return w ? w->OverlapSphere(c, r, mask, q) : std::vector<Collider*>{};
}

}  // namespace pw::Physics
