// Internal to engine/physics: the Bullet objects behind a PhysicsWorld, the callbacks Bullet calls
// back through, and small helpers shared by the world's sources.
#pragma once

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/transform.h"
#include "engine/core/transform_watch.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_proxy.h"
#include "engine/physics/physics_world.h"

namespace pw {

struct PhysicsWorld::Impl {
    // Carries the owner to the near callback (Bullet's callback has no user pointer).
    struct Dispatcher : btCollisionDispatcher {
        Dispatcher(btCollisionConfiguration* config, PhysicsWorld* owner) : btCollisionDispatcher(config), owner(owner) {}
        PhysicsWorld* owner;
        btManifoldArray scratch;
    };
    struct Filter : btOverlapFilterCallback {
        explicit Filter(PhysicsWorld* owner) : owner(owner) {}
        bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
        PhysicsWorld* owner;
    };

    // Bullet's island bookkeeping over the bodies alone. Bullet's own walks every collision object
    // each step, static ones included, to give them the tags they keep anyway (no island, no
    // solver slot); this one walks the bodies, in the world's order, so the islands come out the
    // same.
    struct Islands : btSimulationIslandManager {
        const btAlignedObjectArray<btRigidBody*>* bodies = nullptr;   // sorted by world index
        void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override;
        void storeIslandActivationState(btCollisionWorld* world) override;
    };

    // Bullet's world, less its integration of sleeping bodies: they have no velocity (Bullet zeroes
    // it when they fall asleep), so their predicted pose is the one they have; nothing reads it
    // while they sleep (no swept boxes, and a sleeping body has no motion to sweep), and a woken body's next
    // integration predicts afresh. Its per-step walks go over the bodies, not over every collision
    // object: static objects refresh their boxes when they move, are never kinematic and join no
    // island, so a static collider costs the step nothing.
    struct World : btDiscreteDynamicsWorld {
        World(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
              btCollisionConfiguration* config);
        void predictUnconstraintMotion(btScalar dt) override {
            predicted.resize(0);
            for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
                btRigidBody* body = m_nonStaticRigidBodies[i];
                if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
                body->applyDamping(dt);
                body->predictIntegratedTransform(dt, body->getInterpolationWorldTransform());
                predicted.push_back(body);
            }
        }
        // After a step that left the solver out, a body's velocity is the one its motion was
        // predicted with: the prediction is its new pose. Bodies woken since, and bodies that may
        // sweep, are integrated by Bullet.
        void integrateTransforms(btScalar dt) override;
        void updateAabbs() override;
        // Bullet's refresh, over the awake bodies with a collider on one of `layers` only, `skip`
        // aside. kAllLayers takes every awake body, one with no collider too.
        static constexpr uint32_t kAllLayers = ~0u;
        void UpdateAabbsOn(uint32_t layers, const btCollisionObject* skip = nullptr);
        void saveKinematicState(btScalar dt) override;
        // With no joint and no contact point for it to solve, Bullet's solver would only copy each
        // awake body's velocity out and back (this layer applies every force itself, so Bullet
        // holds none): the step then keeps the island bookkeeping, which puts quiet islands to
        // sleep and wakes touched ones, and leaves the solver out.
        void solveConstraints(btContactSolverInfo& info) override;
        bool SolverMeetsContact();
        // Bullet's, less the motion it predicts for bodies that could not sweep: a body with no
        // continuous collision, or whose shape is not convex (a compound of several colliders).
        void createPredictiveContacts(btScalar dt) override;
        std::vector<int> liveIslands;   // tags of the islands with a body awake and not about to sleep
        btAlignedObjectArray<btRigidBody*> predicted;   // this step's, in the order of the bodies
        bool solverLeftOut = false;
        // The bodies in the order of the world's array of collision objects (as Bullet's own walks
        // meet them), sorted again only after an object came or went (which is what moves them in
        // that array). Bullet adds a body through addCollisionObject and removes one through
        // removeRigidBody.
        const btAlignedObjectArray<btRigidBody*>& OrderedBodies();

        void addCollisionObject(btCollisionObject* o, int group, int mask) override {
            btDiscreteDynamicsWorld::addCollisionObject(o, group, mask);
            orderStale = true;
        }
        void removeCollisionObject(btCollisionObject* o) override {
            btDiscreteDynamicsWorld::removeCollisionObject(o);
            orderStale = true;
        }
        void removeRigidBody(btRigidBody* b) override {
            btDiscreteDynamicsWorld::removeRigidBody(b);
            orderStale = true;
        }

        btAlignedObjectArray<btRigidBody*> ordered;
        bool orderStale = true;
    };

    explicit Impl(PhysicsWorld* owner);
    ~Impl();

    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);

    btDefaultCollisionConfiguration config;
    Dispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    World world;
    Filter filter;
    btRigidBody anchor;   // the fixed end of joints connected to the world (never in the world)
    btCompoundShape placeholder{false, 0};   // a body's shape while its own is being rebuilt

    // The transforms of the registered colliders and bodies: a Sync looks at the poses of those
    // that moved only, so what stands still costs nothing per step or query.
    TransformWatch watch;
    // What each followed transform carries (its object's registered colliders and body), in an
    // open-addressed table keyed by the transform's address: a sync looks up every moved transform,
    // and a probe of flat slots costs less than a hash node's chase.
    struct Carried {
        const Transform* key = nullptr;   // null: a free slot
        Rigidbody* body = nullptr;
        std::vector<Collider*> colliders;
    };
    class CarriedTable {
    public:
        Carried* Find(const Transform* t) {
            if (slots_.empty()) return nullptr;
            for (size_t i = Home(t);; i = (i + 1) & Mask()) {
                if (slots_[i].key == t) return &slots_[i];
                if (!slots_[i].key) return nullptr;
            }
        }
        // The entry of `t`, made empty when it has none.
        Carried& Get(const Transform* t) {
            if (Carried* c = Find(t)) return *c;
            if ((used_ + 1) * 2 > slots_.size()) Grow();
            size_t i = Home(t);
            while (slots_[i].key) i = (i + 1) & Mask();
            slots_[i].key = t;
            ++used_;
            return slots_[i];
        }
        // Linear probing with the later entries of the run shifted back: no tombstones.
        void Erase(Carried& entry) {
            size_t i = size_t(&entry - slots_.data());
            for (size_t j = (i + 1) & Mask(); slots_[j].key; j = (j + 1) & Mask()) {
                size_t home = Home(slots_[j].key);
                // Whether j's entry may fill the hole at i: its home is not cyclically in (i, j].
                bool fits = i <= j ? (home <= i || home > j) : (home <= i && home > j);
                if (!fits) continue;
                slots_[i] = std::move(slots_[j]);
                i = j;
            }
            slots_[i] = Carried{};
            --used_;
        }

    private:
        size_t Mask() const { return slots_.size() - 1; }
        size_t Home(const Transform* t) const {
            return size_t((uint64_t(reinterpret_cast<uintptr_t>(t)) * 0x9e3779b97f4a7c15ull) >> 20) & Mask();
        }
        void Grow() {
            std::vector<Carried> old;
            old.swap(slots_);
            slots_.resize(old.empty() ? 64 : old.size() * 2);
            for (Carried& c : old) {
                if (!c.key) continue;
                size_t i = Home(c.key);
                while (slots_[i].key) i = (i + 1) & Mask();
                slots_[i] = std::move(c);
            }
        }
        std::vector<Carried> slots_;   // a power of two long, at most half full
        size_t used_ = 0;
    };
    CarriedTable carried;
    // A ray query's walk through the broadphase: the subtrees still to visit, each with the distance
    // along the ray at which it enters that subtree's box.
    struct RayPending {
        const btDbvtNode* node;
        btScalar enter;
    };
    std::vector<RayPending> rayStack;
    std::vector<const Transform*> moved;
    std::vector<Rigidbody*> movedBodies;
    // Colliders whose owner is to be found again (new, or a body above them came or went).
    std::vector<Collider*> unresolved;
    // Each collider's place in colliders_, for a removal in constant time.
    std::unordered_map<const Collider*, size_t> colliderSlot;
    // The fields of every collider and body are compared by the step, by Sync(), between frames
    // by every query, and inside a frame by a query only when nothing has compared them yet in
    // that frame (no step, no earlier query): a frame full of queries (turrets' sight lines, the
    // follow camera's) does not compare them all for each, nor again right after the step did.
    bool query = false;
    bool inFrame = false;
    bool fieldsSeen = false;            // compared inside this frame
    // Such a compare walks every collider only when a collider field was written (or a build fell
    // due) since the last walk began (ColliderFieldWrites); otherwise it compares only the colliders
    // a sync left changed and not yet as they were built (a body's rebuild pending), which it keeps
    // here until they stand.
    uint64_t fieldWritesSeen = ~0ull;
    std::vector<Collider*> unsettled;
    // Counts the syncs: what a sync placed again because it moved is not compared again by that
    // sync's field pass (the placing compared everything).
    uint32_t syncPass = 0;
    std::vector<const Transform*> settling;   // and what its writes moved
    uint32_t stepCount = 0;
};

inline bool PhysicsWorld::QuerySyncIdle() const {
    return impl_->inFrame && impl_->fieldsSeen && !proxiesDirty_ && !attachDirty_ && !bodyWork_ &&
           !impl_->watch.AnyMoved();
}

// Friction given to every Bullet object: Bullet multiplies the two, so each pair gets 0.6.
inline constexpr float kObjectFriction = 0.7745967f;

// Changes whenever a transform from `t` up to (not including) `stop` changes its local pose or
// its parent.
inline uint64_t PoseSignature(const Transform* t, const Transform* stop) {
    uint64_t h = 1469598103934665603ull;
    for (; t && t != stop; t = t->Parent()) {
        h ^= t->Version() + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        h = (h ^ static_cast<uint64_t>(reinterpret_cast<uintptr_t>(t))) * 1099511628211ull;
    }
    return h;
}

// Two signatures of `t` in one walk: of the scale of the whole chain (its transforms and their
// scale versions, returned: a body's moves leave it alone), and, in `toStop`, of the pose up to
// `stop` (PoseSignature(t, stop)); `toStop` is the whole chain's pose when `stop` is not above `t`.
inline uint64_t ScaleAndPoseSignatures(const Transform* t, const Transform* stop, uint64_t& toStop) {
    uint64_t scale = 1469598103934665603ull, pose = scale;
    bool passed = false;
    for (; t; t = t->Parent()) {
        if (t == stop) {
            toStop = pose;
            passed = true;
        }
        const uint64_t at = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(t));
        scale ^= t->ScaleVersion() + 0x9e3779b97f4a7c15ull + (scale << 6) + (scale >> 2);
        scale = (scale ^ at) * 1099511628211ull;
        if (passed) continue;
        pose ^= t->Version() + 0x9e3779b97f4a7c15ull + (pose << 6) + (pose >> 2);
        pose = (pose ^ at) * 1099511628211ull;
    }
    if (!passed) toStop = pose;
    return scale;
}

inline Vector3 AbsVector(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

inline Vector3 MulVec(const btMatrix3x3& m, const Vector3& v) { return FromBt(m * ToBt(v)); }

}  // namespace pw
