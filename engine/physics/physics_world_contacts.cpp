// PhysicsWorld: which pairs may touch, the filtering of Bullet's manifolds per collider, and the
// enter / stay / exit callbacks of triggers and collisions.
#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/physics/rigidbody.h"

namespace pw {

namespace {

enum EventKind { kTriggerEnter, kTriggerStay, kTriggerExit, kCollisionEnter, kCollisionStay, kCollisionExit };

bool PairLess(const Collider* a1, const Collider* b1, const Collider* a2, const Collider* b2) {
    if (a1 != a2) return std::less<const Collider*>()(a1, a2);
    return std::less<const Collider*>()(b1, b2);
}

// The callback bit a contact event of `kind` calls.
uint32_t CallbackBitOf(int kind) { return kind <= kTriggerExit ? kCbTrigger : kCbCollision; }

}  // namespace

// Most contacts (a box on the ground) have no listener, and then nothing is described or called.
// A component destroyed but not yet cleared away may still count: delivery skips it.
bool PhysicsWorld::Listens(const Collider& c, uint32_t bit) {
    const GameObject& self = c.GetGameObject();
    uint32_t bits = self.ComponentCallbacks();
    if (c.attached_ && &c.attached_->GetGameObject() != &self) bits |= c.attached_->GetGameObject().ComponentCallbacks();
    return (bits & bit) != 0;
}

bool PhysicsWorld::NeedBroadphase(const PhysicsProxy& a, const PhysicsProxy& b) const {
    if (!a.body && !b.body) return false;   // static against static
    if (!a.dynamic && !b.dynamic && !a.hasTrigger && !b.hasTrigger) return false;
    return (a.layerBits & b.collideMask) != 0;
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* o, int childIndex) const {
    auto* p = static_cast<const PhysicsProxy*>(o->getUserPointer());
    if (!p) return nullptr;
    if (p->collider) return p->collider;
    if (p->only) return p->only;   // one child: whatever the index says
    if (!p->body) return nullptr;
    const auto& children = p->body->children_;
    if (childIndex >= 0 && childIndex < int(children.size())) return children[childIndex];
    return children.size() == 1 ? children[0] : nullptr;
}

bool PhysicsWorld::ChildPairAllowed(const Collider& a, const Collider& b) const {
    if (((collide_[a.layer_] >> b.layer_) & 1u) == 0) return false;
    if (!ignoredPairs_.empty() && GetIgnoreCollision(a, b)) return false;
    return true;
}

// Called for every manifold of every pair Bullet tested this step, before the solver: trigger
// pairs are recorded and leave no points (no response), pairs that may not touch leave no points.
void PhysicsWorld::FilterManifold(btPersistentManifold& m) {
    int n = m.getNumContacts();
    if (n == 0) return;
    const btManifoldPoint& p0 = m.getContactPoint(0);
    Collider* ca = ColliderOf(m.getBody0(), p0.m_index0);
    Collider* cb = ColliderOf(m.getBody1(), p0.m_index1);
    if (!ca || !cb || ca == cb || !ChildPairAllowed(*ca, *cb)) {
        m.clearManifold();
        return;
    }
    if (ca->trigger_ || cb->trigger_) {
        for (int i = 0; i < n; ++i)
            if (m.getContactPoint(i).getDistance() < contactOffset) {
                if (std::less<Collider*>()(cb, ca)) std::swap(ca, cb);
                stepTriggers_.emplace_back(ca, cb);
                break;
            }
        m.clearManifold();
        return;
    }
    bool dynamicA = ca->attached_ && !ca->attached_->appliedKinematic_;
    bool dynamicB = cb->attached_ && !cb->attached_->appliedKinematic_;
    if (!dynamicA && !dynamicB) m.clearManifold();
}

Vector3 PhysicsWorld::VelocityForContacts(const Collider& c) const {
    Rigidbody* rb = c.attached_;
    if (!rb || !rb->body_) return Vector3();
    if (rb->appliedKinematic_) return FromBt(rb->body_->getLinearVelocity());
    return rb->preStepVelocity_;
}

bool PhysicsWorld::ObjectActive(const Collider& c) const {
    if (c.attached_ && c.attached_->body_) return c.attached_->body_->isActive();
    return false;   // static
}

// Whether Bullet looked at pairs of this object in the step just run: a body awake before or
// after it. Static objects and sleeping bodies keep their old manifolds untouched.
bool PhysicsWorld::TestedThisStep(const btCollisionObject* o) const {
    if (o->isActive()) return !o->isStaticObject();   // read first: the object is in cache from the step
    auto* p = static_cast<const PhysicsProxy*>(o->getUserPointer());
    if (!p || !p->body) return false;
    return p->body->activeBeforeStep_;
}

void PhysicsWorld::GatherContacts() {
    current_.clear();
    // Every body slept through the step: Bullet tested no pair, so every touching pair is a quiet
    // one (made in a step that left both sides asleep) and stays as it is. A collider that left
    // the world took its pairs with it.
    if (!anyTested_ && stepTriggers_.empty()) return;
    auto add = [&](Collider* a, Collider* b, bool trigger) {
        PairState s;
        s.a = a;
        s.b = b;
        s.trigger = trigger;
        current_.push_back(std::move(s));
    };

    stepManifolds_.clear();
    btDispatcher& d = impl_->dispatcher;
    for (int i = 0, n = d.getNumManifolds(); i < n; ++i) {
        btPersistentManifold* m = d.getManifoldByIndexInternal(i);
        int count = m->getNumContacts();
        if (count == 0) continue;
        // A pair that was not tested is one of the quiet pairs kept below.
        if (!TestedThisStep(m->getBody0()) && !TestedThisStep(m->getBody1())) continue;
        bool touching = false;
        for (int k = 0; k < count && !touching; ++k) touching = m->getContactPoint(k).getDistance() < contactOffset;
        if (!touching) continue;
        const btManifoldPoint& p0 = m->getContactPoint(0);
        Collider* ca = ColliderOf(m->getBody0(), p0.m_index0);
        Collider* cb = ColliderOf(m->getBody1(), p0.m_index1);
        if (!ca || !cb || ca == cb) continue;
        bool flip = std::less<Collider*>()(cb, ca);
        if (flip) std::swap(ca, cb);
        stepManifolds_.push_back({ca, cb, m, flip});
    }
    // The manifolds sorted by pair (small records), then one state per pair in that order; the
    // trigger pairs, few, merged in.
    std::sort(stepManifolds_.begin(), stepManifolds_.end(),
              [](const ManifoldRef& x, const ManifoldRef& y) { return PairLess(x.a, x.b, y.a, y.b); });
    for (const ManifoldRef& r : stepManifolds_)
        if (current_.empty() || current_.back().a != r.a || current_.back().b != r.b) add(r.a, r.b, false);

    auto less = [](const PairState& x, const PairState& y) { return PairLess(x.a, x.b, y.a, y.b); };
    auto same = [](const PairState& x, const PairState& y) { return x.a == y.a && x.b == y.b; };
    if (!stepTriggers_.empty()) {
        for (auto& [a, b] : stepTriggers_) add(a, b, true);
        std::sort(current_.begin(), current_.end(), less);
        current_.erase(std::unique(current_.begin(), current_.end(), same), current_.end());
    }

    // The handles are made for new pairs only (below): a pair that goes on keeps its old ones.
    for (PairState& p : current_) {
        p.relativeVelocity = VelocityForContacts(*p.b) - VelocityForContacts(*p.a);
        p.quiet = !ObjectActive(*p.a) && !ObjectActive(*p.b);
    }

    // The events: begun, going on, ended. The next list is the merge of the old and the new, so
    // it stays sorted; an old pair whose two sides sleep (or are static) was not tested and still
    // touches: it is carried over as it is, with no event.
    events_.clear();
    eventContacts_.clear();
    next_.clear();
    size_t mi = 0;
    auto addContacts = [&](ContactEvent& e, const PairState& p) {
        while (mi < stepManifolds_.size() && PairLess(stepManifolds_[mi].a, stepManifolds_[mi].b, p.a, p.b)) ++mi;
        e.first = uint32_t(eventContacts_.size());
        for (size_t k = mi; k < stepManifolds_.size() && stepManifolds_[k].a == p.a && stepManifolds_[k].b == p.b; ++k) {
            const ManifoldRef& r = stepManifolds_[k];
            for (int i = 0, n = r.m->getNumContacts(); i < n; ++i) {
                const btManifoldPoint& pt = r.m->getContactPoint(i);
                if (pt.getDistance() >= contactOffset) continue;
                // Bullet's normal points from body 1 toward body 0.
                Vector3 toward0 = FromBt(pt.m_normalWorldOnB);
                Vector3 towardA = r.flip ? -toward0 : toward0;
                ContactPoint cp;
                cp.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
                cp.normal = towardA;
                cp.thisCollider = p.a;
                cp.otherCollider = p.b;
                cp.separation = pt.getDistance();
                eventContacts_.push_back(cp);
                e.impulse += towardA * pt.getAppliedImpulse();
            }
        }
        e.count = uint32_t(eventContacts_.size()) - e.first;
    };
    auto emit = [&](int kind, const PairState& p, bool contacts) {
        ContactEvent e;
        e.kind = kind;
        e.a = p.refA;
        e.b = p.refB;
        e.relativeVelocity = p.relativeVelocity;
        if (contacts) addContacts(e, p);
        events_.push_back(std::move(e));
    };
    // Read before any callback runs: a stay reaches the components that were there when the step's
    // contacts were read.
    auto eitherListens = [&](const PairState& p) {
        const uint32_t bit = p.trigger ? kCbTrigger : kCbCollision;
        return Listens(*p.a, bit) || Listens(*p.b, bit);
    };
    auto stillQuiet = [&](const PairState& p) {
        return p.refA && p.refB && p.a->world_ == this && p.b->world_ == this && !ObjectActive(*p.a) &&
               !ObjectActive(*p.b);
    };

    // Nothing was tested this step (every body asleep): the old list is kept in place, and only
    // pairs that are no longer quiet end. No moves, no second list.
    if (current_.empty()) {
        bool anyEnded = false;
        for (PairState& p : pairs_) {
            if (stillQuiet(p)) {
                p.quiet = true;
                continue;
            }
            emit(p.trigger ? kTriggerExit : kCollisionExit, p, false);
            p.a = nullptr;   // marks it for removal below
            anyEnded = true;
        }
        if (anyEnded) std::erase_if(pairs_, [](const PairState& p) { return p.a == nullptr; });
        return;
    }

    size_t i = 0, j = 0;
    while (i < pairs_.size() || j < current_.size()) {
        bool takeOld = j == current_.size() ||
                       (i < pairs_.size() && PairLess(pairs_[i].a, pairs_[i].b, current_[j].a, current_[j].b));
        bool takeNew = i == pairs_.size() ||
                       (j < current_.size() && PairLess(current_[j].a, current_[j].b, pairs_[i].a, pairs_[i].b));
        if (takeOld) {
            PairState& p = pairs_[i++];
            if (stillQuiet(p)) {
                p.quiet = true;
                next_.push_back(std::move(p));
                continue;
            }
            emit(p.trigger ? kTriggerExit : kCollisionExit, p, false);
        } else if (takeNew) {
            PairState& p = current_[j++];
            p.refA = p.a;
            p.refB = p.b;
            emit(p.trigger ? kTriggerEnter : kCollisionEnter, p, !p.trigger);
            next_.push_back(std::move(p));
        } else {
            const PairState& old = pairs_[i++];
            PairState& p = current_[j++];
            p.refA = old.refA;   // the same two colliders, still in the world
            p.refB = old.refB;
            if (old.trigger != p.trigger) {   // the flag changed: the old pair ends, a new one begins
                emit(old.trigger ? kTriggerExit : kCollisionExit, old, false);
                emit(p.trigger ? kTriggerEnter : kCollisionEnter, p, !p.trigger);
            } else if (!p.quiet && eitherListens(p)) {
                // A stay nobody listens to (a box resting on the ground) is not described at all.
                emit(p.trigger ? kTriggerStay : kCollisionStay, p, !p.trigger);
            }
            next_.push_back(std::move(p));
        }
    }
    pairs_.swap(next_);
}


void PhysicsWorld::Deliver(Collider& self, Collider& other, int kind, const Collision* collision) {
    const uint32_t bit = CallbackBitOf(kind);
    Ref<Collider> otherRef(&other);
    Ref<Collider> selfRef(&self);
    Ref<GameObject> first(&self.GetGameObject());
    Ref<GameObject> second;
    if (self.attached_ && &self.attached_->GetGameObject() != &self.GetGameObject())
        second = &self.attached_->GetGameObject();
    for (GameObject* g : {first.Get(), second.Get()}) {
        if (!g) continue;
        Ref<GameObject> gref(g);
        const auto& comps = g->Components();
        for (size_t i = 0; i < comps.size(); ++i) {
            if (!gref || !otherRef || !g->ActiveInHierarchy()) break;
            Component* c = comps[i].get();
            if (c->IsDestroyed() || !(c->callbacks_ & bit)) continue;
            switch (kind) {
                case kTriggerEnter: c->OnTriggerEnter(other); break;
                case kTriggerStay: c->OnTriggerStay(other); break;
                case kTriggerExit: c->OnTriggerExit(other); break;
                case kCollisionEnter: c->OnCollisionEnter(*collision); break;
                case kCollisionStay: c->OnCollisionStay(*collision); break;
                case kCollisionExit: c->OnCollisionExit(*collision); break;
                default: break;
            }
        }
        if (!otherRef) return;
    }
}

static void DescribeOther(Collision& col, Collider& other) {
    col.collider = &other;
    col.rigidbody = other.AttachedRigidbody();
    col.gameObject = &other.GetGameObject();
    col.transform = col.rigidbody ? &col.rigidbody->GetTransform() : &other.GetTransform();
}

void PhysicsWorld::DeliverEvents() {
    for (size_t i = 0; i < events_.size(); ++i) {
        // Copy what is needed: a callback may disable colliders, which touches the pair lists.
        int kind = events_[i].kind;
        Ref<Collider> ra = events_[i].a, rb = events_[i].b;
        Vector3 rel = events_[i].relativeVelocity, impulse = events_[i].impulse;
        uint32_t first = events_[i].first, count = events_[i].count;
        bool exit = kind == kTriggerExit || kind == kCollisionExit;
        bool trigger = kind <= kTriggerExit;
        for (int side = 0; side < 2; ++side) {
            Collider* self = (side == 0 ? ra : rb).Get();
            Collider* other = (side == 0 ? rb : ra).Get();
            if (!self || !other) break;
            // A collider that has left the world sent its own exits already (and gets none).
            if (self->world_ != this) continue;
            if (!exit && other->world_ != this) continue;
            if (!Listens(*self, CallbackBitOf(kind))) continue;
            if (trigger) {
                Deliver(*self, *other, kind, nullptr);
                continue;
            }
            Collision& col = collision_;
            DescribeOther(col, *other);
            col.relativeVelocity = side == 0 ? rel : -rel;
            col.impulse = side == 0 ? impulse : -impulse;
            col.contacts.assign(eventContacts_.begin() + first, eventContacts_.begin() + first + count);
            if (side == 1)
                for (ContactPoint& cp : col.contacts) {
                    cp.normal = -cp.normal;
                    std::swap(cp.thisCollider, cp.otherCollider);
                }
            Deliver(*self, *other, kind, &col);
        }
    }
    events_.clear();
}

void PhysicsWorld::FireExitsFor(Collider& c) {
    std::vector<PairState> ending;
    for (const PairState& p : pairs_)
        if (p.a == &c || p.b == &c) ending.push_back(p);
    if (ending.empty()) return;
    std::erase_if(pairs_, [&](const PairState& p) { return p.a == &c || p.b == &c; });
    for (const PairState& p : ending) {
        bool cIsA = p.a == &c;
        Collider* other = (cIsA ? p.refB : p.refA).Get();
        if (!other || other->world_ != this) continue;
        if (p.trigger) {
            Deliver(*other, c, kTriggerExit, nullptr);
        } else {
            Collision col;
            DescribeOther(col, c);
            col.relativeVelocity = cIsA ? -p.relativeVelocity : p.relativeVelocity;   // c's minus other's
            Deliver(*other, c, kCollisionExit, &col);
        }
    }
}

}  // namespace pw
