// Transform: an object's local pose (position, rotation, scale relative to its parent), its parent
// and its children in order. World values (position, rotation, lossy scale and the local-to-world
// matrix) are derived from the chain of parents and cached: a change of the local pose or of the
// parent marks this transform and its whole subtree stale, and the next read recomputes them.
// Writing a world value sets the local one that gives it. Euler angles are degrees, applied z then
// x then y, and read back in [0, 360).
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace pw {

enum class Space { World, Self };

class TransformWatch;

class Transform final : public Component {
public:
    // ---- local ----
    const Vector3& LocalPosition() const { return localPosition_; }
    const Quaternion& LocalRotation() const { return localRotation_; }
    const Vector3& LocalScale() const { return localScale_; }
    Vector3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalPosition(const Vector3& p);
    void SetLocalRotation(const Quaternion& q);
    void SetLocalScale(const Vector3& s);
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }

    // ---- world ----
    Vector3 Position() const { Refresh(); return worldPosition_; }
    Quaternion Rotation() const { Refresh(); return worldRotation_; }
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    Vector3 LossyScale() const { Refresh(); return lossyScale_; }
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }
    void SetForward(const Vector3& f) { SetRotation(Quaternion::LookRotation(f)); }
    void SetUp(const Vector3& u) { SetRotation(Quaternion::FromToRotation(Vector3::Up(), u) ); }

    const Matrix4x4& LocalToWorldMatrix() const {
        Refresh();
        if (matrixStale_) BuildMatrix();
        return localToWorld_;
    }
    Matrix4x4 WorldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return Rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(Rotation()) * d; }
    Vector3 TransformVector(const Vector3& v) const;
    Vector3 InverseTransformVector(const Vector3& v) const;

    void Translate(const Vector3& d, Space space = Space::Self);
    void Rotate(const Vector3& eulerDegrees, Space space = Space::Self);
    void Rotate(const Vector3& axis, float degrees, Space space = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    void LookAt(const Vector3& target, const Vector3& up = Vector3::Up());
    void LookAt(const Transform& target, const Vector3& up = Vector3::Up()) { LookAt(target.Position(), up); }

    // ---- hierarchy ----
    Transform* Parent() const { return parent_; }
    // Keeps the world pose unless worldPositionStays is false (then the local pose is kept).
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& Root();
    int ChildCount() const { return int(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& Children() const { return children_; }
    // A child (or deeper, with "a/b/c") by name, inactive ones included.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    void DetachChildren();
    bool IsChildOf(const Transform& other) const;  // true for itself too

    // Incremented on every change of this transform's local pose; physics uses it to see moves.
    uint64_t Version() const { return version_; }
    // Incremented when its local scale or its parent changes: the lossy scale below it is the
    // product of the local scales up the chain, which moves and turns leave alone.
    uint32_t ScaleVersion() const { return scaleVersion_; }
    // Changes whenever the world pose may have changed: a change of this transform's local pose or
    // parent, or of any of its parents. Caches of values derived from the world pose (a renderer's
    // world bounds) compare it with the value they were made at.
    uint64_t WorldVersion() const {
        Refresh();
        return worldVersion_;
    }

    ~Transform() override;

private:
    friend class GameObject;
    friend class App;
    friend class TransformWatch;
    // Marks this transform and its subtree stale (a stale transform's children are all stale). A
    // subtree stale already is not walked again, except to tell the watch of the followed
    // transforms in it.
    void Invalidate();
    void NoteFollowedBelow() const;
    // Adds `delta` to the followed count of this transform and of every transform above it.
    void AddFollowedUp(int delta) const;
    // A change of the local pose or the parent: bumps this version and the App's pose epoch.
    void Changed();
    // Recomputes the cached world values when stale (read many times a frame: the test is inline).
    void Refresh() const {
        if (worldStale_) Recompute();
    }
    void Recompute() const;
    // Builds the local-to-world matrix of a transform whose other world values are fresh.
    void BuildMatrix() const;

    uint64_t version_ = 0;
    mutable uint32_t watchCount_ = 0;   // how many times the watch (below) follows it
    // How many transforms in this subtree (itself included) a watch follows: a change of a stale
    // transform walks down only where this is not 0.
    mutable uint32_t followedBelow_ = 0;
    // What a move of a parent reads of each transform below it (the children, the stale flag, the
    // watch) sits together, within 40 bytes: a transform reached costs a cache line or two, not three.
    std::vector<Transform*> children_;
    // The world cache; `worldStale_` starts true, so a new transform computes on its first read.
    mutable bool worldStale_ = true;
    // The watch that follows this transform (TransformWatch): whether it is in the watch's moved
    // list, and its place in the watch's list.
    mutable bool watchQueued_ = false;
    // Whether `localToWorld_` is behind the other world values (built on its first read after a
    // recomputation); meaningful only while `worldStale_` is false.
    mutable bool matrixStale_ = true;
    mutable uint32_t watchIndex_ = 0;
    mutable TransformWatch* watch_ = nullptr;
    Transform* parent_ = nullptr;

    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_{1, 1, 1};
    uint32_t scaleVersion_ = 0;

    // `worldVersion_` counts recomputations: with stale == false it names the values cached.
    mutable uint64_t worldVersion_ = 0;
    mutable Vector3 worldPosition_;
    mutable Quaternion worldRotation_;
    mutable Vector3 lossyScale_{1, 1, 1};
    mutable Matrix4x4 localToWorld_;
};

}  // namespace pw
