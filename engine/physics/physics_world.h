// PhysicsWorld: the one Bullet dynamics world of an App (an AppSystem). Each fixed step it
//  1. syncs what changed outside: colliders added, removed or reshaped, layers, trigger flags,
//     scale, objects moved by their transforms (a kinematic body is put where its transform says,
//     with no velocity; a dynamic body whose transform was written is put there keeping its
//     velocities; a static collider follows its object); settings reach Bullet only when changed;
//     a body whose compound is rebuilt (a collider reshaped, added or removed) is woken; only the
//     transforms that moved are looked at (a TransformWatch follows them), so a collider or body
//     that stands still costs a comparison of its fields, no more, and adding or removing one
//     costs the same however many there are;
//  2. applies, per dynamic body, drag, the forces gathered since the last step, gravity, the wheels
//     and the angular speed cap, straight to the velocities;
//  3. steps Bullet once by exactly the fixed time (stepSimulation(dt, 0));
//  4. writes the poses of the bodies back to their transforms (the object's origin, not the centre
//     of mass), checks the joints against their break limits;
//  5. sends trigger and collision enter / stay / exit callbacks (to the collider's object and to its
//     body's object, once per object), each for the pairs that began, went on or ended this step.
//     Like messages, they reach every component of an active object, enabled or not. Pairs whose two
//     sides sleep (or are static) stay touching without stay callbacks, left as they are (a step in
//     which every body slept does not look at the pairs at all). A stay is sent to the components
//     that listen when the step's contacts are read: one added by a callback hears the next step's.
//
// Contacts count while the two shapes are closer than contactOffset. Collisions are reported
// between two solid colliders when at least one belongs to a dynamic body; triggers when at least
// one of the two belongs to a body (dynamic or kinematic). Static against static reports nothing.
// Layers: a 32 x 32 collision matrix, per-pair ignores, and layer masks on queries.
// Queries hit triggers unless told (queriesHitTriggers, or the QueryFilter of a call).
// Wheel rays: one broadphase look-up per body covers all its wheels.
// Not here: interpolation, physic materials (friction is 0.6 for
// every pair, no bounce), soft bodies.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/app.h"
#include "engine/core/layers.h"
#include "engine/math/math.h"
#include "engine/physics/physics_types.h"

class btDiscreteDynamicsWorld;
class btCollisionObject;
class btRigidBody;
class btPersistentManifold;
struct btBroadphaseProxy;

namespace pw {

class Collider;
class Transform;
class Joint;
class Rigidbody;
class WheelCollider;
struct PhysicsProxy;

class PhysicsWorld : public AppSystem {
public:
    explicit PhysicsWorld(App& app);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void OnFixedStep(float dt) override;
    void OnFrameBegin() override;
    void OnFrameEnd() override;

    App& GetApp() const { return app_; }
    Vector3 Gravity() const { return gravity_; }
    void SetGravity(const Vector3& g) { gravity_ = g; }

    bool queriesHitTriggers = true;
    float contactOffset = 0.01f;   // m: shapes closer than this touch

    // ---- layers ----
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
    bool GetIgnoreCollision(const Collider& a, const Collider& b) const;

    // ---- queries (directions need not be unit length; a zero direction hits nothing) ----
    // Each takes a QueryFilter: layer mask and trigger rule, `{}` for the defaults.
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance = kInfinity,
                 const QueryFilter& filter = {});
    // Every collider on the ray (the nearest hit on each), nearest first.
    std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
                                       const QueryFilter& filter = {});
    bool Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit, const QueryFilter& filter = {});
    // Sweeps a sphere; the hit's distance is how far the sphere's centre travelled.
    bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                    float maxDistance = kInfinity, const QueryFilter& filter = {});
    std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, const QueryFilter& filter = {});

    // Applies pending changes (new, moved, reshaped colliders and bodies). The step and every query
    // do it first; call it to see a change in Bullet before then. Inside a frame a query sees every
    // move, added or removed collider and layer change at once, but reads the other fields of the
    // colliders and bodies (sizes, trigger flags, settings) only when neither a step nor an earlier
    // query of the frame has: a field written after the frame's step or first query reaches
    // queries at the next step (or a Sync()). Between frames every query reads them.
    void Sync();

    // Bullet's world, for the benchmark and tools.
    btDiscreteDynamicsWorld& BulletWorld();
    int BodyCount() const { return int(bodies_.size()); }
    int ColliderCount() const { return int(colliders_.size()); }

    // ---- used by the components ----
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void AddJoint(Joint& j);
    void RemoveJoint(Joint& j);
    void ApplyBodyConfig(Rigidbody& rb);
    void TeleportBody(Rigidbody& rb, const Vector3& position, const Quaternion& rotation);
    void ResetMassDistribution(Rigidbody& rb);
    // A body has work left for the next sync (a MovePosition, a rebuild, a re-add): a query's sync,
    // which skips the bodies otherwise, looks at them.
    void NoteBodyWork() { bodyWork_ = true; }
    // The registered body a collider belongs to (its object's or the nearest parent's), or null.
    Rigidbody* BodyFor(const Collider& c) const;

    struct Impl;   // Bullet objects and callbacks (physics_world_impl.h)

private:
    friend struct Impl;
    friend struct PhysicsQueryAccess;

    // A QueryFilter resolved against the world's settings.
    struct QueryRule {
        uint32_t mask = 0;
        bool hitTriggers = true;
        const btCollisionObject* ignore = nullptr;
    };
    struct PairState {
        Collider* a = nullptr;
        Collider* b = nullptr;
        Ref<Collider> refA, refB;
        bool trigger = false;
        bool quiet = false;         // both sides asleep or static: kept, but no stay callback
        Vector3 relativeVelocity;   // b's velocity minus a's
    };

    // Sync
    void ResolveAttachments();
    void Unresolve(Collider& c);   // its owner is to be found again at the next Sync
    void Forget(const Transform& t, Collider* c, Rigidbody* rb);   // no longer carried by `t`
    void Detach(Collider& c);
    void Attach(Collider& c, Rigidbody* rb);
    void SyncCollider(Collider& c);
    void SyncBody(Rigidbody& rb);
    void BuildBody(Rigidbody& rb);
    void RemoveBodyFromBullet(Rigidbody& rb);
    void AddBodyToBullet(Rigidbody& rb);
    void MakeStatic(Collider& c);
    void RemoveStatic(Collider& c);
    void UpdateBodyProxy(Rigidbody& rb);
    void UpdateStaticProxy(Collider& c);
    bool EnsureShape(Collider& c, const Vector3& scale, bool onBody);
    void SyncJoints();
    void DestroyConstraint(Joint& j);
    void DropJointsOf(Rigidbody& rb);

    // Step
    void PreStep(float dt);
    void PlaceKinematic(Rigidbody& rb, btRigidBody& b);
    void SettleWrites();
    static bool FieldsStand(const Collider& c);
    void ApplyWheels(Rigidbody& rb, float dt, Vector3& v, Vector3& w);
    void ComputeSprungMasses(Rigidbody& rb, const Vector3& com, const Quaternion& rotation);
    void PostStep();
    void CheckJoints();
    void GatherContacts();
    void DeliverEvents();
    void FireExitsFor(Collider& c);

    // Contacts (called by Bullet's near callback)
public:
    void FilterManifold(btPersistentManifold& m);
    bool NeedBroadphase(const PhysicsProxy& a, const PhysicsProxy& b) const;

private:
    Collider* ColliderOf(const btCollisionObject* o, int childIndex) const;
    bool ChildPairAllowed(const Collider& a, const Collider& b) const;
    bool AcceptsProxy(const PhysicsProxy& p, const QueryRule& f) const;
    bool AcceptsCollider(const Collider& c, const QueryRule& f) const;
    QueryRule MakeRule(const QueryFilter& filter) const;
    // Brings the world up to date for a query through `filter`: transforms, then the boxes of the
    // bodies it can meet.
    void PrepareQuery(const QueryFilter& filter);
    // A query's Sync() would find nothing to do: a query after the frame's step or an earlier
    // query, with nothing moved or left to do since (physics_world_impl.h).
    bool QuerySyncIdle() const;
    void RefreshBoxesForWheels();
    // Whether the write-back of `rb` moves only what is its own: no other body below it and every
    // collider filed. The step then need not hear of the transforms the write moves.
    bool WritesOnlyItsOwn(Rigidbody& rb);
    bool RayQuery(const Vector3& from, const Vector3& dir, float maxDistance, const QueryRule& f,
                  RaycastHit& hit);
    // Wheel rays: the broadphase proxies whose boxes meet [min, max] (a body's wheel rays),
    // gathered once per body and step (the body itself left out), then each ray against those alone.
    void GatherNear(const Vector3& min, const Vector3& max, const btCollisionObject* ignore);
    bool NearRayQuery(const Vector3& from, const Vector3& dir, float maxDistance, const QueryRule& f, RaycastHit& hit);
    void FillHit(RaycastHit& hit, Collider& c, const Vector3& point, const Vector3& normal, float distance) const;
    Vector3 VelocityForContacts(const Collider& c) const;
    bool ObjectActive(const Collider& c) const;
    bool TestedThisStep(const btCollisionObject* o) const;
    void Deliver(Collider& self, Collider& other, int kind, const Collision* collision);
    // Whether a component on the collider's object or on its body's object overrides a callback
    // of the family `bit`.
    static bool Listens(const Collider& c, uint32_t bit);

    App& app_;
    std::unique_ptr<Impl> impl_;
    Vector3 gravity_{0, -9.81f, 0};
    uint32_t collide_[kLayerCount];
    std::set<std::pair<uint64_t, uint64_t>> ignoredPairs_;

    std::vector<Rigidbody*> bodies_;
    std::vector<Collider*> colliders_;
    std::vector<WheelCollider*> wheels_;
    std::vector<Joint*> joints_;
    bool attachDirty_ = false;
    bool proxiesDirty_ = false;     // the layer matrix changed
    // The layers whose awake bodies' boxes a query would find out of date: the step moves bodies
    // and leaves their boxes where it found them. A query refreshes the boxes on the layers it
    // looks at; the wheels, which look at every layer, refresh them all.
    uint32_t staleLayers_ = 0;
    // The parenting epoch and the count of body additions and removals when each body's
    // bodyBelow_ was worked out.
    uint64_t bodiesBelowEpoch_ = 0;
    uint64_t bodiesBelowVersion_ = ~0ull;
    uint64_t bodiesVersion_ = 0;
    bool stepping_ = false;
    bool syncing_ = false;
    // True while Sync looks at colliders and bodies whose transforms did not move: it compares
    // fields only.
    bool posesUnchanged_ = false;
    bool anyTested_ = true;         // a body was awake before or after the last step
    bool bodyWork_ = true;          // a body's rebuild, re-add or move waits for a sync

    std::vector<PairState> pairs_;          // touching after the last step, sorted
    std::vector<PairState> current_;       // touching in the step just run (tested pairs)
    std::vector<PairState> next_;
    std::vector<std::pair<Collider*, Collider*>> stepTriggers_;
    struct ManifoldRef { Collider* a; Collider* b; btPersistentManifold* m; bool flip; };
    struct ContactEvent {
        int kind = 0;
        Ref<Collider> a, b;
        Vector3 relativeVelocity;   // b's velocity minus a's
        Vector3 impulse;            // on a
        uint32_t first = 0, count = 0;
    };
    std::vector<ManifoldRef> stepManifolds_;
    std::vector<const btBroadphaseProxy*> near_;
    std::vector<ContactEvent> events_;
    std::vector<ContactPoint> eventContacts_;
    Collision collision_;
};

}  // namespace pw
