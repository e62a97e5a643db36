// The primitive colliders: box, sphere and capsule, each in its object's local space and scaled
// by the object's (lossy) scale. Their fields are read at each physics step that follows a write
// (ColliderField counts the writes); `.Get()` reads a member of one (`size.Get().x`).
#pragma once

#include "engine/physics/collider.h"

namespace pw {

// BoxCollider: an axis-aligned box in its object's local space (scaled by the object's scale).
class BoxCollider : public Collider {
public:
    ColliderField<Vector3> center;                    // local space
    ColliderField<Vector3> size = Vector3(1, 1, 1);   // local space, full size

    BoxCollider() { ShapeFieldsAre(&center, &size + 1); }

    static void Reflect(TypeBuilder<BoxCollider>& t) {
        t.Base<Collider>();
        PW_FIELD(t, center);
        PW_FIELD(t, size);
    }

    // Makes the box cover `local` (bounds in the object's local space).
    void FitToBounds(const Bounds& local) {
        center = local.center;
        size = local.size();
    }

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale, bool onBody) override;
    Vector3 ShapeCenter() const override { return center; }
};

// SphereCollider: a sphere in its object's local space; the largest axis of the object's scale
// scales the radius.
class SphereCollider : public Collider {
public:
    ColliderField<Vector3> center;
    ColliderField<float> radius = 0.5f;

    SphereCollider() { ShapeFieldsAre(&center, &radius + 1); }

    static void Reflect(TypeBuilder<SphereCollider>& t) {
        t.Base<Collider>();
        PW_FIELD(t, center);
        PW_FIELD(t, radius);
    }

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale, bool onBody) override;
    Vector3 ShapeCenter() const override { return center; }
};

// CapsuleCollider: a capsule along one local axis (direction 0 = x, 1 = y, 2 = z). `height` is the
// full length, caps included; the radius is scaled by the larger of the two other axes' scales.
class CapsuleCollider : public Collider {
public:
    ColliderField<Vector3> center;
    ColliderField<float> radius = 0.5f;
    ColliderField<float> height = 2.0f;
    ColliderField<int> direction = 1;

    CapsuleCollider() { ShapeFieldsAre(&center, &direction + 1); }

    static void Reflect(TypeBuilder<CapsuleCollider>& t) {
        t.Base<Collider>();
        PW_FIELD(t, center);
        PW_FIELD(t, radius);
        PW_FIELD(t, height);
        PW_FIELD(t, direction);
    }

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale, bool onBody) override;
    Vector3 ShapeCenter() const override { return center; }
};

}  // namespace pw
