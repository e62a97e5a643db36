// PhysicsWorld: ray, line, sphere-cast and sphere-overlap queries.
#include <algorithm>
#include <cmath>

#if defined(__SSE2__) && !defined(BT_USE_DOUBLE_PRECISION)
#define PW_RAY_SSE 1
#include <xmmintrin.h>
#else
#define PW_RAY_SSE 0
#endif

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/physics/rigidbody.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

namespace pw {

namespace {

// Bullet needs a finite end; "infinite" queries reach this far (m).
constexpr float kFarQuery = 1e5f;

float QueryLength(float maxDistance) {
    if (std::isnan(maxDistance) || maxDistance <= 0) return 0;
    return std::min(maxDistance, kFarQuery);
}

int ChildIndexOf(const btCollisionWorld::LocalShapeInfo* info) { return info ? info->m_triangleIndex : -1; }

}  // namespace

PhysicsWorld::QueryRule PhysicsWorld::MakeRule(const QueryFilter& filter) const {
    QueryRule f;
    f.mask = filter.mask.value;
    f.hitTriggers = filter.triggers == QueryTriggerInteraction::Collide ||
                    (filter.triggers == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
    return f;
}

bool PhysicsWorld::AcceptsProxy(const PhysicsProxy& p, const QueryRule& f) const {
    if ((p.layerBits & f.mask) == 0) return false;
    return f.hitTriggers || p.hasSolid;
}

bool PhysicsWorld::AcceptsCollider(const Collider& c, const QueryRule& f) const {
    if (((f.mask >> c.layer_) & 1u) == 0) return false;
    return f.hitTriggers || !c.trigger_;
}

void PhysicsWorld::FillHit(RaycastHit& hit, Collider& c, const Vector3& point, const Vector3& normal, float distance) const {
    hit.point = point;
    hit.normal = normal.Normalized();
    hit.distance = distance;
    hit.collider = &c;
    hit.rigidbody = c.attached_;
    hit.transform = c.attached_ ? &c.attached_->GetTransform() : &c.GetTransform();
}

// Small trampolines so the callbacks (outside the class) can use the world's private tests.
struct PhysicsQueryAccess {
    static bool ProxyOk(const PhysicsWorld& w, const btBroadphaseProxy* p, const void* filter) {
        auto& f = *static_cast<const PhysicsWorld::QueryRule*>(filter);
        auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
        if (o == f.ignore) return false;
        auto* px = static_cast<const PhysicsProxy*>(o->getUserPointer());
        return px && w.AcceptsProxy(*px, f);
    }
    static bool ColliderOk(const PhysicsWorld& w, const btCollisionObject* o, int child, Collider*& out, const void* filter) {
        auto& f = *static_cast<const PhysicsWorld::QueryRule*>(filter);
        if (o == f.ignore) return false;
        out = w.ColliderOf(o, child);
        return out && w.AcceptsCollider(*out, f);
    }
};

namespace {

struct RayCallback : btCollisionWorld::RayResultCallback {
    RayCallback(const PhysicsWorld& w, const void* filter, bool all, const btVector3& from, const btVector3& to)
        : world(w), filter(filter), all(all), from(from), to(to) {
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    // Boxes, alone or as every child of a compound, are tested here, exactly: Bullet's convex cast
    // misses long thin boxes (a runway slab) for short rays. Everything else goes on to Bullet.
    bool needsCollision(btBroadphaseProxy* p) const override { return ProxyOk(p) && NeedsShapeTest(p); }
    bool ProxyOk(const btBroadphaseProxy* p) const { return PhysicsQueryAccess::ProxyOk(world, p, filter); }

    // For a proxy the filter took: its boxes are tested here; true when Bullet's test is wanted.
    bool NeedsShapeTest(btBroadphaseProxy* p) const {
        auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
        const btCollisionShape* shape = o->getCollisionShape();
        auto* self = const_cast<RayCallback*>(this);
        if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            self->TestBox(o, static_cast<const btBoxShape&>(*shape), o->getWorldTransform(), -1);
            return false;
        }
        if (shape->getShapeType() != COMPOUND_SHAPE_PROXYTYPE) return true;
        auto* compound = static_cast<const btCompoundShape*>(shape);
        for (int i = 0; i < compound->getNumChildShapes(); ++i)
            if (compound->getChildShape(i)->getShapeType() != BOX_SHAPE_PROXYTYPE) return true;
        for (int i = 0; i < compound->getNumChildShapes(); ++i)
            self->TestBox(o, static_cast<const btBoxShape&>(*compound->getChildShape(i)),
                          o->getWorldTransform() * compound->getChildTransform(i), i);
        return false;
    }

    // The ray against a box at `t`: the entry through its faces (a ray starting inside the box does
    // not hit it), reported like Bullet's own hits.
    void TestBox(const btCollisionObject* o, const btBoxShape& box, const btTransform& t, int child) {
        const btVector3 half = box.getHalfExtentsWithMargin();
        const btTransform inv = t.inverse();
        const btVector3 a = inv * from, d = inv * to - a;
        btScalar enter = -BT_LARGE_FLOAT, leave = BT_LARGE_FLOAT;
        int axis = -1;
        for (int i = 0; i < 3; ++i) {
            if (std::fabs(d[i]) < btScalar(1e-12)) {
                if (a[i] < -half[i] || a[i] > half[i]) return;
                continue;
            }
            btScalar t1 = (-half[i] - a[i]) / d[i], t2 = (half[i] - a[i]) / d[i];
            if (t1 > t2) std::swap(t1, t2);
            if (t1 > enter) {
                enter = t1;
                axis = i;
            }
            leave = std::min(leave, t2);
            if (enter > leave) return;
        }
        if (axis < 0 || enter < 0 || enter > 1) return;
        if (!all && enter >= m_closestHitFraction) return;
        btVector3 n(0, 0, 0);
        n[axis] = d[axis] > 0 ? -1 : 1;
        btCollisionWorld::LocalShapeInfo info;
        info.m_shapePart = -1;
        info.m_triangleIndex = child;
        btCollisionWorld::LocalRayResult r(o, child >= 0 ? &info : nullptr, t.getBasis() * n, enter);
        addSingleResult(r, true);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        Collider* c = nullptr;
        if (!PhysicsQueryAccess::ColliderOk(world, r.m_collisionObject, ChildIndexOf(r.m_localShapeInfo), c, filter))
            return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (all) {
            hits.push_back({c, r.m_hitFraction, FromBt(n)});
            return m_closestHitFraction;
        }
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        best = {c, r.m_hitFraction, FromBt(n)};
        return r.m_hitFraction;
    }

    struct Hit {
        Collider* collider = nullptr;
        float fraction = 1;
        Vector3 normal;
    };
    const PhysicsWorld& world;
    const void* filter;
    bool all;
    Hit best;
    std::vector<Hit> hits;
    btVector3 from, to;
};

// A ray's slab test against the broadphase's boxes: where along the ray (in metres from its start)
// it enters a box, as Bullet's btRayAabb2 works it out, without copying the box. The entry is the
// latest of the three near slabs and the exit the earliest of the far ones, so the axes can be
// worked out side by side: the same values, and the same answer, as one axis at a time.
struct RaySlabs {
    RaySlabs(const btVector3& start, const btVector3& dir) {
#if PW_RAY_SSE
        // The three divisions at once (each lane rounds as the scalar division does); an axis the
        // ray does not move along takes BT_LARGE_FLOAT.
        from4 = _mm_set_ps(0, start.z(), start.y(), start.x());
        const __m128 dir4 = _mm_set_ps(1, dir.z(), dir.y(), dir.x());
        const __m128 still = _mm_cmpeq_ps(dir4, _mm_setzero_ps());
        const __m128 inverted = _mm_div_ps(_mm_set1_ps(1), dir4);
        inverse4 = _mm_or_ps(_mm_and_ps(still, _mm_set1_ps(BT_LARGE_FLOAT)), _mm_andnot_ps(still, inverted));
#else
        from = start;
        for (int i = 0; i < 3; ++i)
            inverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
#endif
    }
    // True when the ray enters `box` before `reach` and leaves it after its start.
    bool Enters(const btDbvtAabbMm& box, btScalar reach, btScalar& enter) const {
        const btVector3& lo = box.Mins();
        const btVector3& hi = box.Maxs();
#if PW_RAY_SSE
        // The corners are loaded whole: their fourth lane is never read.
        const __m128 t0 = _mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(lo.m_floats), from4), inverse4);
        const __m128 t1 = _mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(hi.m_floats), from4), inverse4);
        const __m128 near = _mm_min_ps(t0, t1), far = _mm_max_ps(t0, t1);
        const btScalar tmin = _mm_cvtss_f32(_mm_max_ss(_mm_max_ss(near, _mm_shuffle_ps(near, near, _MM_SHUFFLE(1, 1, 1, 1))),
                                                      _mm_shuffle_ps(near, near, _MM_SHUFFLE(2, 2, 2, 2))));
        const btScalar tmax = _mm_cvtss_f32(_mm_min_ss(_mm_min_ss(far, _mm_shuffle_ps(far, far, _MM_SHUFFLE(1, 1, 1, 1))),
                                                      _mm_shuffle_ps(far, far, _MM_SHUFFLE(2, 2, 2, 2))));
#else
        btScalar tmin = 0, tmax = 0;
        for (int i = 0; i < 3; ++i) {
            const btScalar t0 = (lo[i] - from[i]) * inverse[i], t1 = (hi[i] - from[i]) * inverse[i];
            const btScalar near = t0 < t1 ? t0 : t1, far = t0 < t1 ? t1 : t0;
            tmin = i == 0 || near > tmin ? near : tmin;
            tmax = i == 0 || far < tmax ? far : tmax;
        }
#endif
        enter = tmin;
        return tmin <= tmax && tmin < reach && tmax > btScalar(0);
    }
#if PW_RAY_SSE
    __m128 from4, inverse4;
#else
    btVector3 from;
    btVector3 inverse;
#endif
};

// The nearest hit along a ray through both of the broadphase's trees: a subtree whose box the ray
// enters beyond the nearest hit so far is not walked (Bullet's own walk visits every box the ray
// crosses). Each leaf met is tested as Bullet's ray test tests it. A node's two children are
// tested together: the walk goes on into the first the ray enters and keeps the other, with its
// entry, for later, so that a subtree passed by a nearer hit meanwhile is dropped untested. A leaf
// the query's filter turns away (by layer, most often) is dropped before its box is tested.
void NearestAlongRay(btDbvtBroadphase& broadphase, const btVector3& from, const btVector3& to, RayCallback& cb,
                     std::vector<PhysicsWorld::Impl::RayPending>& stack) {
    btVector3 dir = to - from;
    const btScalar length = dir.length();
    if (!(length > 0)) return;
    dir /= length;
    const RaySlabs ray(from, dir);
    // How far along the ray a box must be entered to matter: the nearest hit so far, which only a
    // leaf's test moves.
    btScalar reach = cb.m_closestHitFraction * length;
    auto proxyOf = [](const btDbvtNode* leaf) { return static_cast<btBroadphaseProxy*>(leaf->data); };
    auto wanted = [&](const btDbvtNode* n) { return n->isinternal() || cb.ProxyOk(proxyOf(n)); };
    for (const btDbvt* tree : {&broadphase.m_sets[1], &broadphase.m_sets[0]}) {
        btScalar enter = 0;
        if (!tree->m_root || !wanted(tree->m_root) || !ray.Enters(tree->m_root->volume, reach, enter)) continue;
        stack.clear();
        stack.push_back({tree->m_root, enter});
        while (!stack.empty()) {
            const PhysicsWorld::Impl::RayPending pending = stack.back();
            stack.pop_back();
            if (!(pending.enter < reach)) continue;
            const btDbvtNode* node = pending.node;
            while (node && node->isinternal()) {
                btScalar e0 = 0, e1 = 0;
                const bool in0 = wanted(node->childs[0]) && ray.Enters(node->childs[0]->volume, reach, e0);
                const bool in1 = wanted(node->childs[1]) && ray.Enters(node->childs[1]->volume, reach, e1);
                if (in0 && in1) stack.push_back({node->childs[1], e1});
                node = in0 ? node->childs[0] : in1 ? node->childs[1] : nullptr;
            }
            if (!node) continue;
            auto* o = static_cast<btCollisionObject*>(proxyOf(node)->m_clientObject);
            if (cb.NeedsShapeTest(proxyOf(node))) {
                const btTransform fromPose(btMatrix3x3::getIdentity(), from), toPose(btMatrix3x3::getIdentity(), to);
                btCollisionWorld::rayTestSingle(fromPose, toPose, o, o->getCollisionShape(), o->getWorldTransform(), cb);
            }
            if (cb.m_closestHitFraction == 0) return;
            reach = cb.m_closestHitFraction * length;
        }
    }
}

}  // namespace

bool PhysicsWorld::RayQuery(const Vector3& from, const Vector3& direction, float maxDistance, const QueryRule& f,
                            RaycastHit& hit) {
    float len = QueryLength(maxDistance);
    Vector3 dir = direction.Normalized();
    if (len <= 0 || dir.SqrMagnitude() == 0 || !from.IsFinite()) return false;
    btVector3 a = ToBt(from), b = ToBt(from + dir * len);
    RayCallback cb(*this, &f, false, a, b);
    NearestAlongRay(impl_->broadphase, a, b, cb, impl_->rayStack);
    if (!cb.best.collider) return false;
    float distance = cb.best.fraction * len;
    FillHit(hit, *cb.best.collider, from + dir * distance, cb.best.normal, distance);
    return true;
}

namespace {
struct NearCallback : btBroadphaseAabbCallback {
    NearCallback(std::vector<const btBroadphaseProxy*>& out, const btCollisionObject* ignore)
        : out(out), ignore(ignore) {}
    bool process(const btBroadphaseProxy* p) override {
        if (p->m_clientObject != ignore) out.push_back(p);
        return true;
    }
    std::vector<const btBroadphaseProxy*>& out;
    const btCollisionObject* ignore;
};
}  // namespace

void PhysicsWorld::GatherNear(const Vector3& min, const Vector3& max, const btCollisionObject* ignore) {
    near_.clear();
    NearCallback cb(near_, ignore);
    impl_->broadphase.aabbTest(ToBt(min), ToBt(max), cb);
}

bool PhysicsWorld::NearRayQuery(const Vector3& from, const Vector3& direction, float maxDistance, const QueryRule& f,
                                RaycastHit& hit) {
    if (near_.empty()) return false;   // a wheel in the air, most steps of a flight
    float len = QueryLength(maxDistance);
    Vector3 dir = direction.Normalized();
    if (len <= 0 || dir.SqrMagnitude() == 0 || !from.IsFinite()) return false;
    btTransform a(btQuaternion::getIdentity(), ToBt(from)), b(btQuaternion::getIdentity(), ToBt(from + dir * len));
    RayCallback cb(*this, &f, false, a.getOrigin(), b.getOrigin());
    for (const btBroadphaseProxy* p : near_) {
        if (!cb.needsCollision(const_cast<btBroadphaseProxy*>(p))) continue;
        auto* o = static_cast<btCollisionObject*>(p->m_clientObject);
        btCollisionWorld::rayTestSingle(a, b, o, o->getCollisionShape(), o->getWorldTransform(), cb);
    }
    if (!cb.best.collider) return false;
    float distance = cb.best.fraction * len;
    FillHit(hit, *cb.best.collider, from + dir * distance, cb.best.normal, distance);
    return true;
}

void PhysicsWorld::PrepareQuery(const QueryFilter& filter) {
    // With nothing to sync, Sync() would only build the joints still waiting for their
    // constraints: a world without joints skips the call.
    if (!joints_.empty() || !QuerySyncIdle()) {
        impl_->query = true;
        Sync();
        impl_->query = false;
    }
    const uint32_t layers = staleLayers_ & filter.mask.value;
    if (layers == 0) return;
    impl_->world.UpdateAabbsOn(layers);
    staleLayers_ &= ~layers;
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                           const QueryFilter& filter) {
    PrepareQuery(filter);
    return RayQuery(origin, direction, maxDistance, MakeRule(filter), hit);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                 const QueryFilter& filter) {
    PrepareQuery(filter);
    std::vector<RaycastHit> out;
    float len = QueryLength(maxDistance);
    Vector3 dir = direction.Normalized();
    if (len <= 0 || dir.SqrMagnitude() == 0 || !origin.IsFinite()) return out;
    QueryRule f = MakeRule(filter);
    const btVector3 a = ToBt(origin), b = ToBt(origin + dir * len);
    RayCallback cb(*this, &f, true, a, b);
    impl_->world.rayTest(a, b, cb);
    // The nearest hit on each collider (a mesh can be crossed more than once).
    std::sort(cb.hits.begin(), cb.hits.end(), [](auto& x, auto& y) { return x.fraction < y.fraction; });
    std::vector<Collider*> seen;
    for (auto& h : cb.hits) {
        if (std::find(seen.begin(), seen.end(), h.collider) != seen.end()) continue;
        seen.push_back(h.collider);
        RaycastHit hit;
        float distance = h.fraction * len;
        FillHit(hit, *h.collider, origin + dir * distance, h.normal, distance);
        out.push_back(hit);
    }
    return out;
}

bool PhysicsWorld::Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit, const QueryFilter& filter) {
    Vector3 d = end - start;
    float len = d.Magnitude();
    if (len <= 0) return false;
    return Raycast(start, d, hit, len, filter);
}

namespace {

struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    SweepCallback(const PhysicsWorld& w, const void* filter) : world(w), filter(filter) {}

    bool needsCollision(btBroadphaseProxy* p) const override { return PhysicsQueryAccess::ProxyOk(world, p, filter); }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        Collider* c = nullptr;
        if (!PhysicsQueryAccess::ColliderOk(world, r.m_hitCollisionObject, ChildIndexOf(r.m_localShapeInfo), c, filter))
            return m_closestHitFraction;
        if (r.m_hitFraction >= m_closestHitFraction && collider) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        collider = c;
        point = FromBt(r.m_hitPointLocal);
        normal = FromBt(normalInWorldSpace ? r.m_hitNormalLocal
                                           : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal);
        return r.m_hitFraction;
    }

    const PhysicsWorld& world;
    const void* filter;
    Collider* collider = nullptr;
    Vector3 point, normal;
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    OverlapCallback(const PhysicsWorld& w, const void* filter, const btCollisionObject* query)
        : world(w), filter(filter), query(query) {}

    bool needsCollision(btBroadphaseProxy* p) const override { return PhysicsQueryAccess::ProxyOk(world, p, filter); }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (cp.getDistance() > 1e-4f) return 0;
        bool firstIsQuery = w0->getCollisionObject() == query;
        const btCollisionObject* other = firstIsQuery ? w1->getCollisionObject() : w0->getCollisionObject();
        int child = firstIsQuery ? index1 : index0;
        Collider* c = nullptr;
        if (!PhysicsQueryAccess::ColliderOk(world, other, child, c, filter)) return 0;
        if (std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
        return 0;
    }

    const PhysicsWorld& world;
    const void* filter;
    const btCollisionObject* query;
    std::vector<Collider*> found;
};

}  // namespace

bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                              float maxDistance, const QueryFilter& filter) {
    PrepareQuery(filter);
    float len = QueryLength(maxDistance);
    Vector3 dir = direction.Normalized();
    if (len <= 0 || dir.SqrMagnitude() == 0 || !(radius > 0) || !origin.IsFinite()) return false;
    QueryRule f = MakeRule(filter);
    btSphereShape sphere(radius);
    btTransform from = ToBt(origin, Quaternion()), to = ToBt(origin + dir * len, Quaternion());
    SweepCallback cb(*this, &f);
    impl_->world.convexSweepTest(&sphere, from, to, cb, 0);
    if (!cb.collider) return false;
    FillHit(hit, *cb.collider, cb.point, cb.normal, cb.m_closestHitFraction * len);
    return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& center, float radius, const QueryFilter& filter) {
    PrepareQuery(filter);
    if (!(radius > 0) || !center.IsFinite()) return {};
    QueryRule f = MakeRule(filter);
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(ToBt(center, Quaternion()));
    OverlapCallback cb(*this, &f, &probe);
    impl_->world.contactTest(&probe, cb);
    return cb.found;
}

}  // namespace pw
