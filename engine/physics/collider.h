// Collider: the base of the shapes that take part in physics (box, sphere, capsule, mesh) and of
// the ray-cast wheel. A collider belongs to the nearest Rigidbody on its object or a parent (the
// colliders of a body and of its children up to the next body form one compound), or, with no body
// above it, it is static and follows its object when the object is moved.
//
// Pattern: the fields are read at each physics step (and by queries): changing isTrigger, a size,
// the object's layer or scale, or moving a static collider's object takes effect at the next step.
// Queries see moves and layer changes at once; inside a frame they read the other fields at the
// frame's first query and the first after each step (PhysicsWorld::Sync). isTrigger and the fields
// that shape a collider are ColliderFields: each write that changes one is counted, and the step or
// query reads the colliders' fields only when the count moved since it last did (`.Get()` reads a
// member of one: `size.Get().x`).
// Enabling and disabling (Behaviour), activating the object and destroying the collider act at
// once; pairs it was touching get their exit callbacks on the other side when it leaves.
// Sharp edge: moving or reshaping a collider that belongs to a body rebuilds that body's compound
// at the next step (fine now and then, wasteful every step).
// Owner look-up: a collider finds its body again when a body above it comes or goes, and when an
// object between it and its body (or the root, for a static one) is moved or reparented.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/physics/collider_field.h"
#include "engine/physics/physics_proxy.h"
#include "engine/reflect/type_registry.h"

class btCollisionShape;
class btCollisionObject;

namespace pw {

class PhysicsWorld;
class Rigidbody;

class Collider : public Behaviour {
public:
    ColliderField<bool> isTrigger = false;

    Collider();
    ~Collider() override;

    static void Reflect(TypeBuilder<Collider>& t) { PW_FIELD(t, isTrigger); }

    // The body this collider is part of, or null (static). Known once the world has seen it.
    Rigidbody* AttachedRigidbody() const;
    // The world box around the collider (empty at its object's position before its first step).
    Bounds GetBounds() const;

    void OnEnable() override;
    void OnDisable() override;

    // False for colliders that have no shape of their own (the wheel).
    virtual bool HasShape() const { return true; }

protected:
    // Builds the Bullet shape for a world scale. `onBody` is true inside a body's compound (where
    // only convex shapes move). Returns null (after one error line) when the data is unusable.
    virtual std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale, bool onBody) = 0;
    // Where the shape's centre sits in the object's local space (before scale).
    virtual Vector3 ShapeCenter() const { return Vector3(); }
    // The fields that shape a primitive collider (ColliderFields) sit side by side in [first, end);
    // its constructor names them. The world keeps their bytes as they were at the build and compares
    // them at a sync that follows a write, with no key to work out.
    void ShapeFieldsAre(const void* first, const void* end);
    // For a collider whose shape is not in such fields (a mesh): changes whenever what shapes it
    // changes, and each change is counted as a ColliderField write is.
    virtual uint64_t ShapeKey() const { return 0; }
    // Drops the shape (a subclass whose shape borrows its storage calls this in its destructor).
    void ReleaseShape();

private:
    friend class PhysicsWorld;
    friend class Rigidbody;

    PhysicsWorld* world_ = nullptr;       // set while registered
    Transform* transform_ = nullptr;      // its object's, set on registration (read every step)
    Rigidbody* attached_ = nullptr;       // the owning body, once resolved
    bool resolved_ = false;               // attached_ / static object reflect the hierarchy
    bool hasShape_ = true;                // HasShape(), read once on registration
    int childIndex_ = -1;                 // index in the body's compound
    std::unique_ptr<btCollisionShape> shape_;
    // Whether the fields that shape it are as they were at the build.
    bool ShapeStands() const {
        const unsigned char* now = reinterpret_cast<const unsigned char*>(this) + shapeFieldsAt_;
        // Sizes known here compare in a few loads (a size read at run time would call the library).
        switch (shapeFieldBytes_) {
            case 0: return ShapeKey() == builtKey_;
            case 16: return std::memcmp(now, builtFields_, 16) == 0;
            case 24: return Shape24Stands();
            default: return std::memcmp(now, builtFields_, shapeFieldBytes_) == 0;
        }
    }
    void NoteShapeBuilt();
    static constexpr size_t kShapeFieldBytes = 24;
    uint16_t shapeFieldsAt_ = 0;          // offset from the collider's start; 0 bytes: ShapeKey decides
    uint8_t shapeFieldBytes_ = 0;
    unsigned char builtFields_[kShapeFieldBytes] = {};
    uint64_t builtKey_ = 0;
    bool built_ = false;                  // BuildShape ran for builtKey_/builtScale_/builtOnBody_
    Vector3 builtScale_;
    bool builtOnBody_ = false;
    std::unique_ptr<btCollisionObject> static_;   // when static
    PhysicsProxy proxy_;                          // of the static object
    uint64_t signature_ = 0;              // pose signature at the last sync
    uint64_t scaleSignature_ = 0;         // when scaleSeen_ was read: the chain's scale signature (on a
                                          // body) or world version (static)
    Vector3 scaleSeen_;                   // |lossy scale| then
    int layer_ = 0;                       // the layer and trigger flag the world last saw
    bool trigger_ = false;
    Transform* parentSeen_ = nullptr;
    uint32_t syncedInPass_ = 0;           // the world's sync that placed it again (it moved)
    bool unsettled_ = false;              // in the world's list of those a sync changed
    // What the world's field pass finds without reading the fields: nothing to compare (not filed
    // or no shape), no build for the scale last seen (it does not stand), or the fields to compare
    // (24 bytes of them, as a box's and a capsule's, told apart: the pass's common case).
    // Noted again at each change of what decides it.
    enum class FieldCheck : uint8_t { Nothing, Unbuilt, Compare, Compare24 };
    FieldCheck fieldCheck_ = FieldCheck::Nothing;
    void NoteFieldCheck() {
        const FieldCheck compare = shapeFieldBytes_ == 24 ? FieldCheck::Compare24 : FieldCheck::Compare;
        fieldCheck_ = !resolved_ || !hasShape_              ? FieldCheck::Nothing
                      : built_ && scaleSeen_ == builtScale_ ? compare
                                                            : FieldCheck::Unbuilt;
        // A build pending counts as a written field: the next field pass looks at every collider.
        if (fieldCheck_ == FieldCheck::Unbuilt) ColliderFieldWrites::Note();
    }
    bool Shape24Stands() const {
        return std::memcmp(reinterpret_cast<const unsigned char*>(this) + shapeFieldsAt_, builtFields_, 24) == 0;
    }
};

}  // namespace pw
