// Shapes of the box, sphere and capsule colliders.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/bullet_convert.h"

namespace pw {

namespace {

// Smallest half size a box keeps (m): a flat box still collides.
constexpr float kMinHalfExtent = 1e-3f;

void BadShape(const Collider& c, const char* type, const std::string& what) {
    Log::Error(std::string(type) + " on '" + c.GetGameObject().Path() + "': " + what + "; it has no shape");
}

}  // namespace

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const Vector3& scale, bool) {
    // Bullet's box takes half extents, so a size of 2 under a scale of 3 gives 3 here.
    Vector3 half = Vector3::Scale(size, scale) * 0.5f;
    if (!half.IsFinite() || !center.Get().IsFinite()) {
        BadShape(*this, "BoxCollider", "the size or centre is not a finite number");
        return nullptr;
    }
    // A mirrored (negative) scale flips the sign of a half extent, so the magnitude is taken
    // before the floor replaces a near-zero thickness.
    half = {std::max(std::fabs(half.x), kMinHalfExtent), std::max(std::fabs(half.y), kMinHalfExtent),
            std::max(std::fabs(half.z), kMinHalfExtent)};
    auto box = std::make_unique<btBoxShape>(ToBt(half));
    float smallest = std::min({half.x, half.y, half.z});
    // The margin is 0.04 until the thinnest half extent drops below 0.2, then shrinks with it: 0.1
    // gives 0.02. It never exceeds a fifth of that extent.
    box->setMargin(std::min(0.04f, 0.2f * smallest));
    return box;
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(const Vector3& scale, bool) {
    float r = radius * std::max({scale.x, scale.y, scale.z});
    // Written as !(r > 0) so that NaN, which fails the comparison, is refused along with zero and
    // negative radii.
    if (!(r > 0) || !std::isfinite(r) || !center.Get().IsFinite()) {
        BadShape(*this, "SphereCollider", "the radius must be above 0, got " + std::to_string(radius));
        return nullptr;
    }
    return std::make_unique<btSphereShape>(r);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(const Vector3& scale, bool) {
    int axis = direction;
    if (axis < 0 || axis > 2) {
        BadShape(*this, "CapsuleCollider", "direction must be 0, 1 or 2, got " + std::to_string(direction));
        return nullptr;
    }
    // The modulo picks the two axes across the capsule: direction 1 gives z and x.
    float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    float r = radius * across;
    float h = height * scale[axis];
    if (!(r > 0) || !std::isfinite(r) || !std::isfinite(h) || !center.Get().IsFinite()) {
        BadShape(*this, "CapsuleCollider", "the radius must be above 0, got " + std::to_string(radius));
        return nullptr;
    }
    // Radius 0.5 and height 2 at scale 1 give 1. A height below the diameter gives 0, which leaves
    // a sphere.
    float between = std::max(0.0f, h - 2.0f * r);   // Bullet's height is between the caps' centres
    if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, between);
    if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, between);
    return std::make_unique<btCapsuleShape>(r, between);
}

}  // namespace pw
