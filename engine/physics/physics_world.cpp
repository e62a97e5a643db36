// PhysicsWorld: the Bullet objects, registration of the components, and the sync of what changed
// outside physics (hierarchy, shapes, layers, moved transforms, joints).
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/joints.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"

namespace pw {

// ---------------------------------------------------------------------------------------------
// Bullet objects

PhysicsWorld::Impl::World::World(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                                 btConstraintSolver* solver, btCollisionConfiguration* config)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config) {
    if (m_ownsIslandManager) {
        m_islandManager->~btSimulationIslandManager();
        btAlignedFree(m_islandManager);
    }
    void* mem = btAlignedAlloc(sizeof(Islands), 16);
    auto* islands = new (mem) Islands();
    islands->bodies = &ordered;
    m_islandManager = islands;
    m_ownsIslandManager = true;   // freed by Bullet's destructor, as its own would be
}

const btAlignedObjectArray<btRigidBody*>& PhysicsWorld::Impl::World::OrderedBodies() {
    if (!orderStale) return ordered;
    orderStale = false;
    ordered.resize(0);
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) ordered.push_back(m_nonStaticRigidBodies[i]);
    // Mostly in order already: an insertion sort.
    for (int i = 1; i < ordered.size(); ++i) {
        btRigidBody* b = ordered[i];
        int j = i - 1;
        for (; j >= 0 && ordered[j]->getWorldArrayIndex() > b->getWorldArrayIndex(); --j) ordered[j + 1] = ordered[j];
        ordered[j + 1] = b;
    }
    return ordered;
}

void PhysicsWorld::Impl::World::updateAabbs() { UpdateAabbsOn(kAllLayers); }

void PhysicsWorld::Impl::World::UpdateAabbsOn(uint32_t layers, const btCollisionObject* skip) {
    const auto& bodies = OrderedBodies();
    for (int i = 0; i < bodies.size(); ++i) {
        btRigidBody* b = bodies[i];
        if (b == skip || (!getForceUpdateAllAabbs() && !b->isActive())) continue;
        auto* p = static_cast<const PhysicsProxy*>(b->getUserPointer());
        if (layers == kAllLayers || !p || (p->layerBits & layers)) updateSingleAabb(b);
    }
}

// A moving kinematic body wakes the dynamic bodies it is paired with in Bullet's island bookkeeping.
static bool KinematicWakes(const btCollisionObject* k, const btCollisionObject* other) {
    return k->isKinematicObject() && k->getActivationState() != ISLAND_SLEEPING && k->hasContactResponse() &&
           !other->isStaticOrKinematicObject();
}

// Whether Bullet's solver meets a contact this step. It solves the contact points between solids in
// the islands its bookkeeping keeps awake: an island stays awake when one of its bodies is awake
// and not about to sleep, and the islands are known by now (each body holds its island's tag).
bool PhysicsWorld::Impl::World::SolverMeetsContact() {
    bool liveRead = false;
    for (int i = 0, n = m_dispatcher1->getNumManifolds(); i < n; ++i) {
        const btPersistentManifold* m = m_dispatcher1->getManifoldByIndexInternal(i);
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        if (KinematicWakes(a, b) || KinematicWakes(b, a)) return true;
        if (m->getNumContacts() == 0 || !m_dispatcher1->needsResponse(a, b)) continue;
        for (const btCollisionObject* o : {a, b}) {
            if (o->isStaticOrKinematicObject()) continue;
            const int state = o->getActivationState();
            if (state == ACTIVE_TAG || state == DISABLE_DEACTIVATION) return true;
            if (!liveRead) {
                liveRead = true;
                liveIslands.clear();
                const auto& bodies = OrderedBodies();
                for (int k = 0; k < bodies.size(); ++k) {
                    const int s = bodies[k]->getActivationState();
                    if (!bodies[k]->isStaticOrKinematicObject() && (s == ACTIVE_TAG || s == DISABLE_DEACTIVATION))
                        liveIslands.push_back(bodies[k]->getIslandTag());
                }
            }
            if (std::find(liveIslands.begin(), liveIslands.end(), o->getIslandTag()) != liveIslands.end()) return true;
        }
    }
    return false;
}

void PhysicsWorld::Impl::World::solveConstraints(btContactSolverInfo& info) {
    solverLeftOut = !(m_constraints.size() > 0 || SolverMeetsContact());
    if (!solverLeftOut) {
        btDiscreteDynamicsWorld::solveConstraints(info);
        return;
    }
    m_islandManager->buildIslands(m_dispatcher1, this);
}

void PhysicsWorld::Impl::World::integrateTransforms(btScalar dt) {
    if (!solverLeftOut || m_applySpeculativeContactRestitution) {
        btDiscreteDynamicsWorld::integrateTransforms(dt);
        return;
    }
    int next = 0;   // the next predicted body: they come in the same order
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        const bool wasPredicted = next < predicted.size() && predicted[next] == body;
        if (wasPredicted) ++next;
        if (!body->isActive() || body->isStaticOrKinematicObject()) {
            body->setHitFraction(1.f);
            continue;
        }
        if (!wasPredicted || (body->getCcdSquareMotionThreshold() != 0 && body->getCollisionShape()->isConvex())) {
            integrateTransformsInternal(&m_nonStaticRigidBodies[i], 1, dt);
            continue;
        }
        body->setHitFraction(1.f);
        const btTransform predictedPose = body->getInterpolationWorldTransform();
        body->proceedToTransform(predictedPose);
    }
}

void PhysicsWorld::Impl::World::createPredictiveContacts(btScalar dt) {
    releasePredictiveContacts();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->getCcdSquareMotionThreshold() != 0 && body->getCollisionShape()->isConvex()) {
            createPredictiveContactsInternal(&m_nonStaticRigidBodies[i], 1, dt);
            continue;
        }
        body->setHitFraction(1.f);
    }
}

void PhysicsWorld::Impl::World::saveKinematicState(btScalar dt) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject()) body->saveKinematicState(dt);
    }
}

void PhysicsWorld::Impl::Islands::updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) {
    static_cast<World*>(world)->OrderedBodies();
    int index = 0;
    for (int i = 0; i < bodies->size(); ++i) {
        btRigidBody* o = (*bodies)[i];
        if (!o->isStaticOrKinematicObject()) o->setIslandTag(index++);
        o->setCompanionId(-1);
        o->setHitFraction(btScalar(1.));
    }
    initUnionFind(index);
    findUnions(dispatcher, world);
}

void PhysicsWorld::Impl::Islands::storeIslandActivationState(btCollisionWorld*) {
    int index = 0;
    for (int i = 0; i < bodies->size(); ++i) {
        btRigidBody* o = (*bodies)[i];
        if (!o->isStaticOrKinematicObject()) {
            o->setIslandTag(getUnionFind().find(index));
            getUnionFind().getElement(index).m_sz = o->getWorldArrayIndex();
            o->setCompanionId(-1);
            ++index;
        } else {
            o->setIslandTag(-1);
            o->setCompanionId(-2);
        }
    }
}

PhysicsWorld::Impl::Impl(PhysicsWorld* owner)
    : dispatcher(&config, owner),
      world(&dispatcher, &broadphase, &solver, &config),
      filter(owner),
      anchor(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, nullptr)) {
    dispatcher.setNearCallback(&Impl::NearCallback);
    world.getPairCache()->setOverlapFilterCallback(&filter);
    world.setGravity(btVector3(0, 0, 0));   // our layer applies gravity with the other forces
    world.setForceUpdateAllAabbs(false);    // static objects refresh theirs when they move
    // Each time static objects join its tree, the broadphase re-balances that tree by one percent
    // of its leaves a step until it has gone through all of them: a static collider switched on
    // (an area of the level-of-detail grid shown) would cost steps in proportion to every static
    // collider there is. One leaf a step keeps that cost flat; insertion already places a leaf
    // beside its nearest neighbours.
    broadphase.m_fupdates = 0;
    anchor.setWorldTransform(btTransform::getIdentity());
}

PhysicsWorld::Impl::~Impl() = default;

bool PhysicsWorld::Impl::Filter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    auto* oa = static_cast<btCollisionObject*>(a->m_clientObject);
    auto* ob = static_cast<btCollisionObject*>(b->m_clientObject);
    auto* pa = static_cast<const PhysicsProxy*>(oa->getUserPointer());
    auto* pb = static_cast<const PhysicsProxy*>(ob->getUserPointer());
    if (!pa || !pb) return false;
    return owner->NeedBroadphase(*pa, *pb);
}

void PhysicsWorld::Impl::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info) {
    auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (!d.needsCollision(o0, o1)) return;   // two sleeping sides: Bullet leaves the manifolds as they are
    btCollisionDispatcher::defaultNearCallback(pair, d, info);
    if (!pair.m_algorithm) return;
    auto& disp = static_cast<Dispatcher&>(d);
    disp.scratch.resize(0);
    pair.m_algorithm->getAllContactManifolds(disp.scratch);
    for (int i = 0; i < disp.scratch.size(); ++i) disp.owner->FilterManifold(*disp.scratch[i]);
}

PhysicsWorld::PhysicsWorld(App& app) : app_(app), impl_(std::make_unique<Impl>(this)) {
    for (auto& m : collide_) m = 0xFFFFFFFFu;
}

PhysicsWorld::~PhysicsWorld() {
    for (Joint* j : joints_) {
        DestroyConstraint(*j);
        j->world_ = nullptr;
    }
    for (Collider* c : colliders_) {
        RemoveStatic(*c);
        c->world_ = nullptr;
        c->attached_ = nullptr;
        c->resolved_ = false;
        c->unsettled_ = false;
        c->NoteFieldCheck();
    }
    for (Rigidbody* rb : bodies_) {
        RemoveBodyFromBullet(*rb);
        rb->world_ = nullptr;
        rb->colliders_.clear();
        rb->children_.clear();
        rb->proxy_.only = nullptr;
        rb->wheels_.clear();
    }
}

btDiscreteDynamicsWorld& PhysicsWorld::BulletWorld() { return impl_->world; }

// ---------------------------------------------------------------------------------------------
// Layers

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) {
        Log::Error("Physics.IgnoreLayerCollision: layers must be 0-31, got " + std::to_string(a) + " and " +
                   std::to_string(b));
        return;
    }
    uint32_t before = collide_[a];
    if (ignore) {
        collide_[a] &= ~(1u << b);
        collide_[b] &= ~(1u << a);
    } else {
        collide_[a] |= 1u << b;
        collide_[b] |= 1u << a;
    }
    if (collide_[a] != before) proxiesDirty_ = true;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
    return ((collide_[a] >> b) & 1u) == 0;
}

static std::pair<uint64_t, uint64_t> PairKey(const Collider& a, const Collider& b) {
    uint64_t x = a.InstanceId(), y = b.InstanceId();
    return x < y ? std::make_pair(x, y) : std::make_pair(y, x);
}

void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    auto key = PairKey(a, b);
    if (ignore) {
        ignoredPairs_.insert(key);
        return;
    }
    if (ignoredPairs_.erase(key) == 0) return;
    // The broadphase may hold no pair for them any more: re-add both so that it looks again.
    for (Collider* c : {&a, &b}) {
        if (c->world_ != this) continue;
        if (c->attached_) {
            c->attached_->readd_ = true;
            bodyWork_ = true;
        } else if (c->static_) {
            impl_->world.removeCollisionObject(c->static_.get());
            impl_->world.addCollisionObject(c->static_.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        }
    }
}

bool PhysicsWorld::GetIgnoreCollision(const Collider& a, const Collider& b) const {
    return ignoredPairs_.count(PairKey(a, b)) > 0;
}

// ---------------------------------------------------------------------------------------------
// Registration

void PhysicsWorld::AddBody(Rigidbody& rb) {
    if (rb.world_ == this) return;
    rb.world_ = this;
    rb.transform_ = &rb.GetTransform();
    rb.EnsureBody();
    rb.shapeDirty_ = true;
    bodyWork_ = true;
    bodies_.push_back(&rb);
    ++bodiesVersion_;
    impl_->watch.Follow(rb.GetTransform());
    impl_->carried.Get(&rb.GetTransform()).body = &rb;
    // Colliders below it may belong to it now.
    for (Collider* c : rb.GetGameObject().GetComponentsInChildren<Collider>(true))
        if (c->world_ == this) Unresolve(*c);
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
    if (rb.world_ != this) return;
    DropJointsOf(rb);
    RemoveBodyFromBullet(rb);
    for (Collider* c : rb.colliders_) {
        c->attached_ = nullptr;
        c->childIndex_ = -1;
        Unresolve(*c);
    }
    for (WheelCollider* w : rb.wheels_) {
        w->attached_ = nullptr;
        Unresolve(*w);
    }
    for (WheelCollider* w : wheels_)
        if (w->groundBody_ == &rb) w->groundBody_ = nullptr;
    rb.colliders_.clear();
    rb.children_.clear();
    rb.proxy_.only = nullptr;
    rb.wheels_.clear();
    std::erase(bodies_, &rb);
    ++bodiesVersion_;
    std::erase(impl_->movedBodies, &rb);
    impl_->watch.Unfollow(rb.GetTransform());
    Forget(rb.GetTransform(), nullptr, &rb);
    rb.world_ = nullptr;
    attachDirty_ = true;
}

void PhysicsWorld::AddCollider(Collider& c) {
    if (c.world_ == this) return;
    c.world_ = this;
    c.transform_ = &c.GetTransform();
    c.attached_ = nullptr;
    c.hasShape_ = c.HasShape();
    c.NoteFieldCheck();
    impl_->colliderSlot[&c] = colliders_.size();
    colliders_.push_back(&c);
    if (auto* w = dynamic_cast<WheelCollider*>(&c)) wheels_.push_back(w);
    impl_->watch.Follow(*c.transform_);
    impl_->carried.Get(c.transform_).colliders.push_back(&c);
    c.resolved_ = true;   // so that Unresolve queues it
    Unresolve(c);
}

void PhysicsWorld::Forget(const Transform& t, Collider* c, Rigidbody* rb) {
    Impl::Carried* carried = impl_->carried.Find(&t);
    if (!carried) return;
    if (c) std::erase(carried->colliders, c);
    if (rb && carried->body == rb) carried->body = nullptr;
    if (carried->colliders.empty() && !carried->body) impl_->carried.Erase(*carried);
}

void PhysicsWorld::Unresolve(Collider& c) {
    if (c.resolved_) impl_->unresolved.push_back(&c);
    c.resolved_ = false;
    c.NoteFieldCheck();
    attachDirty_ = true;
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    if (c.world_ != this) return;
    Detach(c);
    // The last collider takes its place: no walk over the others.
    auto slot = impl_->colliderSlot.find(&c);
    if (slot != impl_->colliderSlot.end()) {
        size_t i = slot->second;
        impl_->colliderSlot.erase(slot);
        Collider* last = colliders_.back();
        colliders_.pop_back();
        if (last != &c) {
            colliders_[i] = last;
            impl_->colliderSlot[last] = i;
        }
    }
    if (!c.resolved_) std::erase(impl_->unresolved, &c);
    if (c.unsettled_) std::erase(impl_->unsettled, &c);
    c.unsettled_ = false;
    if (auto* w = dynamic_cast<WheelCollider*>(&c)) std::erase(wheels_, w);
    impl_->watch.Unfollow(*c.transform_);
    Forget(*c.transform_, &c, nullptr);
    c.world_ = nullptr;
    FireExitsFor(c);
}

void PhysicsWorld::AddJoint(Joint& j) {
    if (j.world_ == this) return;
    j.world_ = this;
    joints_.push_back(&j);
}

void PhysicsWorld::RemoveJoint(Joint& j) {
    if (j.world_ != this) return;
    DestroyConstraint(j);
    std::erase(joints_, &j);
    j.world_ = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Attachment of colliders to bodies

Rigidbody* PhysicsWorld::BodyFor(const Collider& c) const {
    for (Transform* t = &c.GetTransform(); t; t = t->Parent())
        for (auto& comp : t->GetGameObject().Components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()))
                if (rb->world_ == this && !rb->IsDestroyed()) return rb;
    return nullptr;
}

void PhysicsWorld::ResolveAttachments() {
    // Only colliders whose owner may have changed: new ones, those under a body that came or
    // went. (Moves in the hierarchy are caught by the pose signatures in SyncCollider.)
    std::vector<Collider*> pending;
    pending.swap(impl_->unresolved);
    for (Collider* cp : pending) {
        Collider& c = *cp;
        if (c.resolved_ || c.world_ != this) continue;
        Rigidbody* rb = BodyFor(c);
        Detach(c);
        Attach(c, rb);
    }
    // Handing the buffer back keeps its storage for the next time.
    if (impl_->unresolved.empty()) {
        pending.clear();
        impl_->unresolved.swap(pending);
    }
}

void PhysicsWorld::Detach(Collider& c) {
    if (Rigidbody* rb = c.attached_) {
        if (auto* w = dynamic_cast<WheelCollider*>(&c)) {
            std::erase(rb->wheels_, w);
        } else {
            RemoveBodyFromBullet(*rb);
            if (rb->body_ && rb->body_->getCollisionShape() == c.shape_.get())
                rb->body_->setCollisionShape(&impl_->placeholder);
            std::erase(rb->colliders_, &c);
            std::erase(rb->children_, &c);
            rb->proxy_.only = nullptr;
            rb->shapeDirty_ = true;
            bodyWork_ = true;
        }
        c.attached_ = nullptr;
        c.childIndex_ = -1;
    }
    RemoveStatic(c);
    c.resolved_ = false;
    c.NoteFieldCheck();
}

void PhysicsWorld::Attach(Collider& c, Rigidbody* rb) {
    c.resolved_ = true;
    c.NoteFieldCheck();
    c.layer_ = c.GetGameObject().Layer();
    c.trigger_ = c.isTrigger;
    c.parentSeen_ = c.GetTransform().Parent();
    c.attached_ = rb;
    if (auto* w = dynamic_cast<WheelCollider*>(&c)) {
        if (rb) rb->wheels_.push_back(w);
        return;
    }
    if (rb) {
        RemoveBodyFromBullet(*rb);
        rb->colliders_.push_back(&c);
        rb->shapeDirty_ = true;
        bodyWork_ = true;
    } else {
        MakeStatic(c);
    }
}

// ---------------------------------------------------------------------------------------------
// Shapes and static colliders

bool PhysicsWorld::EnsureShape(Collider& c, const Vector3& scale, bool onBody) {
    if (c.built_ && c.ShapeStands() && scale == c.builtScale_ && onBody == c.builtOnBody_) return c.shape_ != nullptr;
    c.shape_.reset();
    c.shape_ = c.BuildShape(scale, onBody);
    c.built_ = true;
    c.NoteShapeBuilt();
    c.builtScale_ = scale;
    c.NoteFieldCheck();
    c.builtOnBody_ = onBody;
    return c.shape_ != nullptr;
}

static btTransform StaticPose(const Collider& c, const Vector3& scale, const Vector3& center) {
    Transform& t = c.GetTransform();
    Quaternion r = t.Rotation();
    return ToBt(t.Position() + r * Vector3::Scale(scale, center), r);
}

void PhysicsWorld::UpdateStaticProxy(Collider& c) {
    PhysicsProxy& p = c.proxy_;
    p.body = nullptr;
    p.collider = &c;
    p.layerBits = 1u << c.layer_;
    p.collideMask = collide_[c.layer_];
    p.hasTrigger = c.trigger_;
    p.hasSolid = !c.trigger_;
    p.dynamic = false;
}

void PhysicsWorld::MakeStatic(Collider& c) {
    RemoveStatic(c);
    if (!c.HasShape()) return;
    Transform& t = c.GetTransform();
    Vector3 scale = AbsVector(t.LossyScale());
    c.layer_ = c.GetGameObject().Layer();
    c.trigger_ = c.isTrigger;
    c.signature_ = t.WorldVersion();   // as SyncCollider reads a static collider's pose
    if (!EnsureShape(c, scale, false)) return;
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(c.shape_.get());
    obj->setWorldTransform(StaticPose(c, scale, c.ShapeCenter()));
    obj->setCollisionFlags(obj->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
    obj->setActivationState(ISLAND_SLEEPING);
    obj->setFriction(kObjectFriction);
    obj->setRestitution(0);
    UpdateStaticProxy(c);
    obj->setUserPointer(&c.proxy_);
    c.static_ = std::move(obj);
    impl_->world.addCollisionObject(c.static_.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
}

void PhysicsWorld::RemoveStatic(Collider& c) {
    if (!c.static_) return;
    impl_->world.removeCollisionObject(c.static_.get());
    c.static_.reset();
}

// A collider whose transform did not move and whose object's layer did not change (either files
// it with the moved ones): a built one whose own fields stand is as it was. An unresolved one, or
// one with no shape of its own (a wheel, which only a move can change), has nothing to do either.
bool PhysicsWorld::FieldsStand(const Collider& c) {
    // The field pass's common case ahead of the switch: a test and a branch, not a jump table.
    if (c.fieldCheck_ == Collider::FieldCheck::Compare24) return c.isTrigger == c.trigger_ && c.Shape24Stands();
    switch (c.fieldCheck_) {
        case Collider::FieldCheck::Nothing: return true;
        case Collider::FieldCheck::Unbuilt: return false;
        case Collider::FieldCheck::Compare24:   // taken above
        case Collider::FieldCheck::Compare: break;
    }
    return c.isTrigger == c.trigger_ && c.ShapeStands();
}

void PhysicsWorld::SyncCollider(Collider& c) {
    if (!c.resolved_) return;
    bool trigger = c.isTrigger;
    // Its transform did not move and its object's layer did not change (either files it with the
    // moved ones): a built collider whose own fields stand is as it was.
    if (posesUnchanged_ && FieldsStand(c)) return;
    Transform& t = *c.transform_;
    int layer = c.GetGameObject().Layer();
    // The scale is read again only when a transform up the chain changed. A static collider goes
    // by its world version (no walk up the chain); one on a body hashes the chain's scale versions,
    // which the body's moves leave alone and which spare the world matrices of moving bodies'
    // children that nothing else reads.
    // One walk up the chain gives both signatures of a collider on a body.
    uint64_t onBody = 0;
    uint64_t whole = c.attached_ ? ScaleAndPoseSignatures(&t, c.attached_->transform_, onBody) : t.WorldVersion();
    // Most colliders, most steps: built, and nothing that shapes or places it changed.
    if (c.built_ && whole == c.scaleSignature_ && layer == c.layer_ && trigger == c.trigger_ &&
        c.scaleSeen_ == c.builtScale_ && c.ShapeStands()) {
        uint64_t sig = c.attached_ ? onBody : whole;
        if (sig == c.signature_) return;
    }
    if (!c.HasShape()) return;
    if (whole != c.scaleSignature_ || !c.built_) {
        c.scaleSeen_ = AbsVector(t.LossyScale());
        c.NoteFieldCheck();
        c.scaleSignature_ = whole;
    }
    Vector3 scale = c.scaleSeen_;
    bool shapeChanged = !c.built_ || !c.ShapeStands() || scale != c.builtScale_;
    bool flagsChanged = layer != c.layer_ || trigger != c.trigger_;
    // Its fields do not stand: the field passes compare it (with no write to tell them) until they
    // do, which on a body is once its compound is built again.
    if ((shapeChanged || trigger != c.trigger_) && !c.unsettled_) {
        c.unsettled_ = true;
        impl_->unsettled.push_back(&c);
    }

    if (Rigidbody* rb = c.attached_) {
        uint64_t sig = onBody;
        if (sig != c.signature_) {
            Rigidbody* now = BodyFor(c);
            if (now != rb) {   // moved under another body (or out from under this one)
                Detach(c);
                Attach(c, now);
                return;
            }
        }
        if (shapeChanged || sig != c.signature_ || trigger != c.trigger_) {
            RemoveBodyFromBullet(*rb);
            rb->shapeDirty_ = true;   // the rebuild reads layer, trigger flag and pose again
            bodyWork_ = true;
        } else if (flagsChanged) {
            c.layer_ = layer;
            UpdateBodyProxy(*rb);
            rb->readd_ = true;
            bodyWork_ = true;
        }
        return;
    }

    uint64_t sig = whole;
    if (sig != c.signature_) {
        if (Rigidbody* now = BodyFor(c)) {
            Detach(c);
            Attach(c, now);
            return;
        }
    }
    if (shapeChanged || !c.static_) {
        if (shapeChanged) MakeStatic(c);
        return;
    }
    if (sig != c.signature_) {
        c.static_->setWorldTransform(StaticPose(c, scale, c.ShapeCenter()));
        impl_->world.updateSingleAabb(c.static_.get());
        c.signature_ = sig;
    }
    if (flagsChanged) {
        c.layer_ = layer;
        c.trigger_ = trigger;
        UpdateStaticProxy(c);
        impl_->world.removeCollisionObject(c.static_.get());
        impl_->world.addCollisionObject(c.static_.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    }
}

// ---------------------------------------------------------------------------------------------
// Bodies

void PhysicsWorld::RemoveBodyFromBullet(Rigidbody& rb) {
    if (!rb.inBullet_) return;
    impl_->world.removeRigidBody(rb.body_.get());
    rb.inBullet_ = false;
    bodyWork_ = true;
}

void PhysicsWorld::AddBodyToBullet(Rigidbody& rb) {
    if (rb.inBullet_) return;
    impl_->world.addRigidBody(rb.body_.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    rb.body_->setGravity(btVector3(0, 0, 0));
    rb.inBullet_ = true;
    rb.kinematicMoved_ = true;   // new to its neighbours: a kinematic body meets them awake
    impl_->world.updateSingleAabb(rb.body_.get());
}

void PhysicsWorld::UpdateBodyProxy(Rigidbody& rb) {
    PhysicsProxy& p = rb.proxy_;
    p.body = &rb;
    p.collider = nullptr;
    p.only = rb.children_.size() == 1 ? rb.children_[0] : nullptr;
    p.layerBits = 0;
    p.collideMask = 0;
    p.hasTrigger = false;
    p.hasSolid = false;
    for (Collider* c : rb.children_) {
        p.layerBits |= 1u << c->layer_;
        p.collideMask |= collide_[c->layer_];
        if (c->trigger_) p.hasTrigger = true;
        else p.hasSolid = true;
    }
    p.dynamic = !rb.appliedKinematic_;
    // A body that came onto a layer whose boxes a query already refreshed may have a stale box.
    if (staleLayers_) staleLayers_ |= p.layerBits;
}

static float ShapeVolume(const btCollisionShape& s) {
    switch (s.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            btVector3 h = static_cast<const btBoxShape&>(s).getHalfExtentsWithMargin();
            return 8.0f * h.x() * h.y() * h.z();
        }
        case SPHERE_SHAPE_PROXYTYPE: {
            float r = static_cast<const btSphereShape&>(s).getRadius();
            return 4.0f / 3.0f * Mathf::PI * r * r * r;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            auto& c = static_cast<const btCapsuleShape&>(s);
            float r = c.getRadius(), h = 2.0f * c.getHalfHeight();
            return Mathf::PI * r * r * h + 4.0f / 3.0f * Mathf::PI * r * r * r;
        }
        default: {
            btVector3 mn, mx;
            s.getAabb(btTransform::getIdentity(), mn, mx);
            btVector3 d = mx - mn;
            return std::max(0.0f, d.x() * d.y() * d.z());
        }
    }
}

void PhysicsWorld::BuildBody(Rigidbody& rb) {
    RemoveBodyFromBullet(rb);
    DropJointsOf(rb);
    btRigidBody& body = rb.EnsureBody();
    Transform& bt = rb.GetTransform();
    Vector3 bodyPos = bt.Position();
    Quaternion bodyRot = bt.Rotation();
    Quaternion inv = Quaternion::Inverse(bodyRot);

    struct Part {
        Collider* c;
        Vector3 origin;
        Quaternion rotation;
        float volume;
        bool solid;
    };
    std::vector<Part> parts;
    parts.reserve(rb.colliders_.size());
    rb.children_.clear();
    rb.proxy_.only = nullptr;
    for (Collider* c : rb.colliders_) {
        c->childIndex_ = -1;
        Transform& ct = c->GetTransform();
        c->layer_ = c->GetGameObject().Layer();
        c->trigger_ = c->isTrigger;
        c->signature_ = PoseSignature(&ct, &bt);
        c->parentSeen_ = ct.Parent();
        Vector3 scale = AbsVector(ct.LossyScale());
        if (!EnsureShape(*c, scale, true)) continue;
        Quaternion relRot = inv * ct.Rotation();
        Vector3 relPos = inv * (ct.Position() - bodyPos);
        parts.push_back({c, relPos + relRot * Vector3::Scale(scale, c->ShapeCenter()), relRot,
                         ShapeVolume(*c->shape_), !c->isTrigger});
    }

    bool anySolid = std::any_of(parts.begin(), parts.end(), [](const Part& p) { return p.solid; });
    auto counts = [&](const Part& p) { return anySolid ? p.solid : true; };
    float totalVolume = 0;
    for (auto& p : parts)
        if (counts(p)) totalVolume += std::max(p.volume, 1e-9f);

    if (!rb.comUser_) {
        Vector3 com;
        if (totalVolume > 0) {
            for (auto& p : parts)
                if (counts(p)) com += p.origin * (std::max(p.volume, 1e-9f) / totalVolume);
        }
        rb.comLocal_ = com;
    }
    Vector3 com = rb.comLocal_;

    Vector3 perKg{1.0f / 6, 1.0f / 6, 1.0f / 6};
    if (totalVolume > 0) {
        perKg = Vector3();
        for (auto& p : parts) {
            if (!counts(p)) continue;
            float share = std::max(p.volume, 1e-9f) / totalVolume;
            btVector3 li(0, 0, 0);
            p.c->shape_->calculateLocalInertia(share, li);
            // Diagonal of R * diag(li) * R^T, then the parallel axis term to the centre of mass.
            btMatrix3x3 r(ToBt(p.rotation));
            Vector3 d = p.origin - com;
            for (int i = 0; i < 3; ++i) {
                float v = 0;
                for (int k = 0; k < 3; ++k) v += r[i][k] * r[i][k] * li[k];
                perKg[i] += v;
            }
            perKg.x += share * (d.y * d.y + d.z * d.z);
            perKg.y += share * (d.x * d.x + d.z * d.z);
            perKg.z += share * (d.x * d.x + d.y * d.y);
        }
        for (int i = 0; i < 3; ++i) perKg[i] = std::max(perKg[i], 1e-7f);
    }
    rb.inertiaPerKg_ = perKg;

    for (size_t i = 0; i < parts.size(); ++i) {
        parts[i].c->childIndex_ = int(i);
        rb.children_.push_back(parts[i].c);
    }
    // One shape sitting at the centre of mass, unturned: Bullet gets it bare (no compound to walk).
    bool direct = parts.size() == 1 && (parts[0].origin - com).SqrMagnitude() < 1e-12f &&
                  SameComponents(parts[0].rotation, Quaternion::Identity());
    if (direct) {
        body.setCollisionShape(parts[0].c->shape_.get());
        rb.compound_.reset();
    } else {
        auto compound = std::make_unique<btCompoundShape>(parts.size() > 8, int(parts.size()));
        for (const Part& part : parts)
            compound->addChildShape(ToBt(part.origin - com, part.rotation), part.c->shape_.get());
        body.setCollisionShape(compound.get());
        rb.compound_ = std::move(compound);
    }
    body.setCenterOfMassTransform(ToBt(bodyPos + bodyRot * com, bodyRot));

    rb.appliedMass_ = -1;
    rb.configValid_ = false;
    ApplyBodyConfig(rb);
    UpdateBodyProxy(rb);
    AddBodyToBullet(rb);
    if (!rb.appliedKinematic_) body.activate(true);   // a new shape may overlap what it rested on
    rb.signature_ = PoseSignature(&bt, nullptr);
    rb.syncedPosition_ = bodyPos;
    rb.syncedRotation_ = bodyRot;
    rb.shapeDirty_ = false;
    rb.readd_ = false;
}

void Rigidbody::NoteFieldsApplied() {
    size_t n = FieldBytes();
    configValid_ = n <= kFieldBytes;
    if (configValid_) std::memcpy(appliedFields_, &mass, n);
}

void PhysicsWorld::ApplyBodyConfig(Rigidbody& rb) {
    // The fields are read every step; Bullet hears only of changes.
    if (rb.body_ && !rb.FieldsChanged()) return;
    rb.NoteFieldsApplied();
    btRigidBody& b = rb.EnsureBody();
    float mass = rb.mass;
    if (!(mass > 0) || !std::isfinite(mass)) {
        if (!rb.massErrorShown_)
            Log::Error("Rigidbody.mass on '" + rb.GetGameObject().name + "' must be above 0, got " +
                       std::to_string(mass) + ": using 1");
        rb.massErrorShown_ = true;
        mass = 1;
    } else {
        rb.massErrorShown_ = false;
    }

    bool kinematic = rb.isKinematic;
    if (kinematic != rb.appliedKinematic_) {
        b.setLinearVelocity(btVector3(0, 0, 0));
        b.setAngularVelocity(btVector3(0, 0, 0));
        if (kinematic) {
            b.setCollisionFlags(b.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            b.forceActivationState(DISABLE_DEACTIVATION);
            b.setInterpolationWorldTransform(b.getWorldTransform());
            rb.kinematicMoved_ = true;
        } else {
            b.setCollisionFlags(b.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
            b.forceActivationState(ACTIVE_TAG);
            b.activate(true);
        }
        rb.appliedKinematic_ = kinematic;
        rb.appliedMass_ = -1;
        rb.proxy_.dynamic = !kinematic;
        if (rb.inBullet_) rb.readd_ = true;
        bodyWork_ = true;
    }

    Vector3 inertia = rb.inertiaUser_ ? rb.inertiaUserValue_ : rb.inertiaPerKg_ * mass;
    if (mass != rb.appliedMass_ || inertia != rb.inertia_) {
        if (kinematic) {
            b.setMassProps(0, btVector3(0, 0, 0));
            b.setCollisionFlags(b.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT);
        } else {
            b.setMassProps(mass, ToBt(inertia));
        }
        b.updateInertiaTensor();
        rb.appliedMass_ = mass;
        rb.inertia_ = inertia;
    }

    bool all = rb.freezeRotation;
    b.setLinearFactor(btVector3(rb.freezePositionX ? 0 : 1, rb.freezePositionY ? 0 : 1, rb.freezePositionZ ? 0 : 1));
    b.setAngularFactor(btVector3(all || rb.freezeRotationX ? 0 : 1, all || rb.freezeRotationY ? 0 : 1,
                                 all || rb.freezeRotationZ ? 0 : 1));
    float threshold = rb.sleepThreshold > 0 ? std::sqrt(2.0f * rb.sleepThreshold) : 0.0f;
    b.setSleepingThresholds(threshold, threshold);
    // Continuous collision sweeps a sphere a little inside the body along each step's motion once
    // the body moves farther than its own half size in one step. The sphere stays inside so that
    // a body resting on or skimming a surface is not stopped by the sweep.
    float half = 0;
    if (rb.collisionDetectionMode == CollisionDetectionMode::Continuous && b.getCollisionShape()) {
        btTransform identity;
        identity.setIdentity();
        btVector3 lo, hi;
        b.getCollisionShape()->getAabb(identity, lo, hi);
        btVector3 h = (hi - lo) * 0.5f;
        half = float(std::min(h.x(), std::min(h.y(), h.z())));
    }
    b.setCcdMotionThreshold(half);
    b.setCcdSweptSphereRadius(half * 0.8f);
}

void PhysicsWorld::ResetMassDistribution(Rigidbody& rb) {
    RemoveBodyFromBullet(rb);
    rb.shapeDirty_ = true;
    bodyWork_ = true;
}

static btTransform CenterOfMassPose(const Rigidbody& rb, const Vector3& position, const Quaternion& rotation) {
    return ToBt(position + rotation * rb.CenterOfMass(), rotation);
}

void PhysicsWorld::TeleportBody(Rigidbody& rb, const Vector3& position, const Quaternion& rotation) {
    Transform& t = *rb.transform_;
    t.SetPositionAndRotation(position, rotation);
    if (!rb.body_ || !rb.inBullet_ || rb.shapeDirty_) return;   // the next sync builds it there
    rb.body_->setCenterOfMassTransform(CenterOfMassPose(rb, position, rotation));
    if (!rb.appliedKinematic_) {
        // Awake now, so the step boxes it again: until then its box is stale on its layers, which
        // a query refreshes before it looks (a plane levelled in flight is re-aimed many steps).
        rb.body_->activate(true);
        staleLayers_ |= rb.proxy_.layerBits;
    } else {
        rb.kinematicMoved_ = true;
        impl_->world.updateSingleAabb(rb.body_.get());
    }
    rb.signature_ = PoseSignature(&t, nullptr);
    rb.syncedPosition_ = t.Position();
    rb.syncedRotation_ = t.Rotation();
}

void PhysicsWorld::SyncBody(Rigidbody& rb) {
    if (rb.FieldsChanged()) ApplyBodyConfig(rb);
    if (rb.shapeDirty_) {
        BuildBody(rb);
    } else if (!rb.inBullet_ || rb.readd_) {
        RemoveBodyFromBullet(rb);
        UpdateBodyProxy(rb);
        AddBodyToBullet(rb);
        rb.readd_ = false;
    }
    btRigidBody& b = *rb.body_;
    Transform& t = *rb.transform_;
    uint64_t sig = posesUnchanged_ ? rb.signature_ : PoseSignature(&t, nullptr);
    if (sig != rb.signature_) {
        Vector3 p = t.Position();
        Quaternion q = t.Rotation();
        if (p != rb.syncedPosition_ || !SameComponents(q, rb.syncedRotation_)) {
            btTransform target = CenterOfMassPose(rb, p, q);
            if (rb.appliedKinematic_) {
                // A teleport (a parked vehicle put on its next spot): Bullet derives a kinematic
                // body's velocity from its last pose, so both poses move and the move carries no
                // velocity. MovePosition is the sweep.
                b.setWorldTransform(target);
                b.setInterpolationWorldTransform(target);
                b.setLinearVelocity(btVector3(0, 0, 0));
                b.setAngularVelocity(btVector3(0, 0, 0));
                rb.kinematicMoved_ = true;
            } else {
                b.setCenterOfMassTransform(target);
                b.activate(true);
            }
            impl_->world.updateSingleAabb(&b);
        }
        rb.signature_ = sig;
        rb.syncedPosition_ = p;
        rb.syncedRotation_ = q;
    }
    if (rb.hasMovePosition_ || rb.hasMoveRotation_) {
        const btTransform& now = b.getCenterOfMassTransform();
        Quaternion q = rb.hasMoveRotation_ ? rb.moveRotation_.Normalized() : FromBt(now.getRotation());
        Vector3 p = rb.hasMovePosition_ ? rb.movePosition_ : FromBt(now.getOrigin()) - FromBt(now.getRotation()) * rb.comLocal_;
        btTransform target = CenterOfMassPose(rb, p, q);
        if (rb.appliedKinematic_) {
            b.setWorldTransform(target);
            rb.kinematicMoved_ = true;
        } else {
            b.setCenterOfMassTransform(target);
            b.activate(true);
        }
        impl_->world.updateSingleAabb(&b);
        rb.writeBack_ = true;
        rb.hasMovePosition_ = rb.hasMoveRotation_ = false;
    }
}

// ---------------------------------------------------------------------------------------------
// Joints

void PhysicsWorld::DestroyConstraint(Joint& j) {
    if (j.constraint_) {
        impl_->world.removeConstraint(j.constraint_.get());
        j.constraint_.reset();
    }
    j.bodyA_ = j.bodyB_ = nullptr;
}

void PhysicsWorld::DropJointsOf(Rigidbody& rb) {
    for (Joint* j : joints_)
        if (j->constraint_ && (j->bodyA_ == &rb || j->bodyB_ == &rb)) DestroyConstraint(*j);
}

void PhysicsWorld::SyncJoints() {
    for (Joint* jp : joints_) {
        Joint& j = *jp;
        if (j.constraint_ || j.broken_) continue;
        Rigidbody* a = j.GetComponent<Rigidbody>();
        if (!a || a->world_ != this) {
            if (!j.missingBodyReported_)
                Log::Error("Joint on '" + j.GetGameObject().name + "' needs a Rigidbody on its object");
            j.missingBodyReported_ = true;
            continue;
        }
        j.missingBodyReported_ = false;
        if (!a->inBullet_) continue;
        Rigidbody* b = j.connectedBody.Get();
        if (j.connectedBody.WasSet() && !b) continue;   // the connected body is gone: holds nothing
        if (b == a) continue;
        if (b && (b->world_ != this || !b->inBullet_)) continue;

        Transform& ta = a->GetTransform();
        if (!j.captured_) {
            Vector3 lp;
            Quaternion lq;
            j.LocalFrame(lp, lq);
            Quaternion ra = ta.Rotation();
            Vector3 wp = ta.Position() + ra * lp;
            Quaternion wq = ra * lq;
            j.framePosA_ = lp;
            j.frameRotA_ = lq;
            if (b) {
                Transform& tb = b->GetTransform();
                Quaternion invB = Quaternion::Inverse(tb.Rotation());
                j.framePosB_ = invB * (wp - tb.Position());
                j.frameRotB_ = invB * wq;
            } else {
                j.framePosB_ = wp;
                j.frameRotB_ = wq;
            }
            j.captured_ = true;
        }
        btTransform inA = ToBt(j.framePosA_ - a->comLocal_, j.frameRotA_);
        btTransform inB = b ? ToBt(j.framePosB_ - b->comLocal_, j.frameRotB_) : ToBt(j.framePosB_, j.frameRotB_);
        btRigidBody& rbB = b ? *b->body_ : impl_->anchor;
        j.constraint_ = j.Build(*a->body_, rbB, inA, inB);
        if (!j.constraint_) continue;
        j.feedback_ = std::make_unique<btJointFeedback>();
        j.constraint_->setJointFeedback(j.feedback_.get());
        j.constraint_->enableFeedback(true);
        impl_->world.addConstraint(j.constraint_.get(), !j.enableCollision);
        j.bodyA_ = a;
        j.bodyB_ = b;
    }
}

// ---------------------------------------------------------------------------------------------
// Sync

void PhysicsWorld::OnFrameBegin() {
    impl_->inFrame = true;
    impl_->fieldsSeen = false;
}

void PhysicsWorld::OnFrameEnd() { impl_->inFrame = false; }

void PhysicsWorld::Sync() {
    if (syncing_ || stepping_) return;
    syncing_ = true;
    if (impl_->query && QuerySyncIdle()) {
        SyncJoints();
        syncing_ = false;
        return;
    }
    if (proxiesDirty_) {
        proxiesDirty_ = false;
        for (Collider* c : colliders_)
            if (c->static_) {
                UpdateStaticProxy(*c);
                impl_->world.removeCollisionObject(c->static_.get());
                impl_->world.addCollisionObject(c->static_.get(), btBroadphaseProxy::DefaultFilter,
                                                btBroadphaseProxy::AllFilter);
            }
        for (Rigidbody* rb : bodies_) rb->readd_ = true;
        bodyWork_ = true;
    }
    if (attachDirty_) {
        attachDirty_ = false;
        ResolveAttachments();
    }
    // What moved: its colliders are placed again, its bodies compared with Bullet's pose.
    impl_->watch.TakeMoved(impl_->moved);
    impl_->movedBodies.clear();
    const uint32_t pass = ++impl_->syncPass;
    posesUnchanged_ = false;
    for (const Transform* t : impl_->moved) {
        const Impl::Carried* carried = impl_->carried.Find(t);   // placing adds and removes nothing
        if (!carried) continue;
        for (size_t i = 0; i < carried->colliders.size(); ++i) {
            Collider& c = *carried->colliders[i];
            SyncCollider(c);
            c.syncedInPass_ = pass;
        }
        if (carried->body) impl_->movedBodies.push_back(carried->body);
    }
    // The rest stood still: only their fields can have changed.
    posesUnchanged_ = true;
    // Inside a frame a query compares them only when neither the frame's steps nor its earlier
    // queries have: the step's own pass counts for the queries after it.
    const bool fields = !impl_->query || !impl_->inFrame || !impl_->fieldsSeen;
    if (fields) {
        impl_->fieldsSeen = impl_->inFrame;
        // The fields first: most stand, and what a move placed again this pass is rarely a change.
        // Every collider when a collider field was written since the last such walk began, else
        // only those an earlier sync left changed. The list is held in registers between syncs,
        // and read again after each (as an index loop would read it).
        const uint64_t writes = ColliderFieldWrites::Count();
        const bool all = writes != impl_->fieldWritesSeen;
        impl_->fieldWritesSeen = writes;
        std::vector<Collider*>& from = all ? colliders_ : impl_->unsettled;
        Collider* const* list = from.data();
        size_t count = from.size();
        for (size_t i = 0; i < count; ++i) {
            Collider& c = *list[i];
            if (FieldsStand(c) || c.syncedInPass_ == pass) continue;
            SyncCollider(c);
            list = from.data();
            count = from.size();
        }
    }
    posesUnchanged_ = false;
    for (size_t i = 0; i < impl_->movedBodies.size(); ++i) {
        SyncBody(*impl_->movedBodies[i]);
        impl_->movedBodies[i]->syncedInPass_ = pass;
    }
    posesUnchanged_ = true;
    // Without the field pass, only what a move or a call left to do: a compound to rebuild, a body
    // to put back into Bullet, a MovePosition. Work that this pass leaves is noted again.
    const bool bodyWork = bodyWork_;
    bodyWork_ = false;
    // What SyncBody finds to do for a body that did not move: a compound to rebuild, a re-add, a
    // MovePosition, and, in the field pass, fields Bullet has not been given. A body with none of
    // them is passed by here, without the call.
    auto workLeft = [](const Rigidbody& rb) {
        return rb.shapeDirty_ || !rb.inBullet_ || rb.readd_ || rb.hasMovePosition_ || rb.hasMoveRotation_;
    };
    for (size_t i = 0; (fields || bodyWork) && i < bodies_.size(); ++i) {
        Rigidbody& rb = *bodies_[i];
        if (rb.syncedInPass_ == pass) continue;   // compared above with its moved transform
        if (workLeft(rb) || (fields && rb.FieldsChanged())) SyncBody(rb);
    }
    SyncJoints();
    // What this sync changed and built again stands now; the rest stays for the next field pass.
    if (!impl_->unsettled.empty())
        std::erase_if(impl_->unsettled, [](Collider* c) {
            if (!FieldsStand(*c)) return false;
            c->unsettled_ = false;
            return true;
        });
    posesUnchanged_ = false;
    syncing_ = false;
}

}  // namespace pw
