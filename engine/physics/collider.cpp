/*
 * Registers a collider with the app's physics world while it is enabled, and records what its
 * Bullet shape was built from so that later changes can be detected. The owner and shape state
 * held in between decide which body it reports and how its world box is computed.
 */
#include "engine/physics/collider.h"

#include <btBulletDynamicsCommon.h>

#include <cstring>

#include "engine/core/app.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace pw {

Collider::Collider() = default;

// The shape fields are kept and compared as the bytes of their values.
static_assert(sizeof(ColliderField<Vector3>) == sizeof(Vector3) && sizeof(ColliderField<float>) == sizeof(float) &&
              sizeof(ColliderField<int>) == sizeof(int) && sizeof(ColliderField<bool>) == sizeof(bool));

void Collider::ShapeFieldsAre(const void* first, const void* end) {
    const auto* self = reinterpret_cast<const unsigned char*>(this);
    const auto* from = static_cast<const unsigned char*>(first);
    const size_t bytes = size_t(static_cast<const unsigned char*>(end) - from);
    // An end before first wraps to a huge size_t and is refused too. The upper bound keeps the
    // later memcpy inside builtFields_.
    if (bytes == 0 || bytes > kShapeFieldBytes) return;   // left to ShapeKey
    shapeFieldsAt_ = uint16_t(from - self);
    shapeFieldBytes_ = uint8_t(bytes);
}

void Collider::NoteShapeBuilt() {
    builtKey_ = ShapeKey();
    if (shapeFieldBytes_ > 0)
        std::memcpy(builtFields_, reinterpret_cast<const unsigned char*>(this) + shapeFieldsAt_, shapeFieldBytes_);
}
Collider::~Collider() = default;

void Collider::OnEnable() {
    if (auto* world = GetApp().GetSystem<PhysicsWorld>()) world->AddCollider(*this);
}

void Collider::OnDisable() {
    if (world_) world_->RemoveCollider(*this);
}

void Collider::ReleaseShape() {
    shape_.reset();
    built_ = false;
    // Must follow the reset of built_: a resolved collider with a shape then reads as Unbuilt,
    // which also counts as a field write.
    NoteFieldCheck();
}

Rigidbody* Collider::AttachedRigidbody() const {
    if (!world_) return nullptr;
    return resolved_ ? attached_ : world_->BodyFor(*this);
}

Bounds Collider::GetBounds() const {
    btVector3 mn, mx;
    if (static_ && shape_) {
        shape_->getAabb(static_->getWorldTransform(), mn, mx);
    } else if (attached_ && shape_ && childIndex_ >= 0) {
        // Child transforms are relative to the centre of mass, so the body's pose is shifted there
        // first: an unrotated body at (0, 10, 0) with its centre at (0, 1, 0) starts from (0, 11,
        // 0).
        btTransform body = ToBt(attached_->Position(), attached_->Rotation()) *
                           btTransform(btQuaternion::getIdentity(), ToBt(attached_->CenterOfMass()));
        const btCompoundShape* compound = attached_->compound_.get();
        if (compound && childIndex_ < compound->getNumChildShapes()) body = body * compound->getChildTransform(childIndex_);
        shape_->getAabb(body, mn, mx);
    } else {
        return Bounds{GetTransform().Position(), Vector3()};
    }
    return Bounds::FromMinMax(FromBt(mn), FromBt(mx));
}

}  // namespace pw
