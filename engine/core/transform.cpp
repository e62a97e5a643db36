#include "engine/core/app.h"
#include "engine/core/transform_watch.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pw {

Transform::~Transform() {
    // The transforms above it go with it (a destroyed subtree is cut loose from its parent first),
    // so no count above is walked.
    if (watch_) watch_->Drop(*this, false);
}

// A value set again unchanged changes nothing: what reads the pose (the world matrices below,
// renderers' bounds, the physics world's watch) is not told of a move that did not happen.
void Transform::SetLocalPosition(const Vector3& p) {
    if (p == localPosition_) return;
    localPosition_ = p;
    Changed();
}
void Transform::SetLocalRotation(const Quaternion& q) {
    Quaternion n = q.Normalized();
    if (SameComponents(n, localRotation_)) return;
    localRotation_ = n;
    Changed();
}
void Transform::SetLocalScale(const Vector3& s) {
    if (s == localScale_) return;
    localScale_ = s;
    ++scaleVersion_;
    Changed();
}

void Transform::Changed() {
    ++version_;
    Invalidate();
    GetGameObject().GetApp().NotePoseChange();
}

void Transform::Invalidate() {
    if (worldStale_) {   // its subtree is stale already: only the watch hears of the change
        if (followedBelow_ > 0) NoteFollowedBelow();
        return;
    }
    worldStale_ = true;
    if (watch_ && !watchQueued_) TransformWatch::NoteChanged(*this);   // most transforms are not followed
    for (Transform* c : children_) c->Invalidate();
}

// A followed transform hears of every change above it, whether or not its world pose was read
// since the last one.
void Transform::NoteFollowedBelow() const {
    TransformWatch::NoteChanged(*this);
    for (const Transform* c : children_)
        if (c->followedBelow_ > 0) c->NoteFollowedBelow();
}

void Transform::AddFollowedUp(int delta) const {
    for (const Transform* t = this; t; t = t->parent_) t->followedBelow_ += uint32_t(delta);
}

namespace {
// TRS of a rotation known to be of unit length (local rotations are normalised when set), which
// spares Matrix4x4::TRS's normalisation: the world cache rebuilds this for every moved transform
// whose matrix is read.
Matrix4x4 UnitTRS(const Vector3& p, const Quaternion& q, const Vector3& s) {
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix4x4 r;
    r.m[0] = (1.0f - 2.0f * (yy + zz)) * s.x;
    r.m[1] = 2.0f * (xy + wz) * s.x;
    r.m[2] = 2.0f * (xz - wy) * s.x;
    r.m[4] = 2.0f * (xy - wz) * s.y;
    r.m[5] = (1.0f - 2.0f * (xx + zz)) * s.y;
    r.m[6] = 2.0f * (yz + wx) * s.y;
    r.m[8] = 2.0f * (xz + wy) * s.z;
    r.m[9] = 2.0f * (yz - wx) * s.z;
    r.m[10] = (1.0f - 2.0f * (xx + yy)) * s.z;
    r.m[12] = p.x;
    r.m[13] = p.y;
    r.m[14] = p.z;
    return r;
}
// a * b for two matrices of that kind (bottom row 0 0 0 1, as every world matrix here is): each of
// the product's first three columns is a's first three columns weighted by b's, and its
// translation is a's transform of b's translation. A world position is worked out on its own the
// same way (Transform::Recompute), so it has the bits the matrix's translation would have.
#if defined(__SSE2__)
// a column at a time, in the order the scalar sum adds them (no fused multiply-add, so the same bits).
__m128 Weighted(const Matrix4x4& a, float x, float y, float z) {
    const __m128 a0 = _mm_loadu_ps(&a.m[0]), a1 = _mm_loadu_ps(&a.m[4]), a2 = _mm_loadu_ps(&a.m[8]);
    return _mm_add_ps(_mm_add_ps(_mm_mul_ps(a0, _mm_set1_ps(x)), _mm_mul_ps(a1, _mm_set1_ps(y))),
                      _mm_mul_ps(a2, _mm_set1_ps(z)));
}
Vector3 AffinePoint(const Matrix4x4& a, const Vector3& p) {
    alignas(16) float r[4];
    _mm_store_ps(r, _mm_add_ps(Weighted(a, p.x, p.y, p.z), _mm_loadu_ps(&a.m[12])));
    return {r[0], r[1], r[2]};
}
// a * b with `translation` (AffinePoint(a, b's translation), worked out already) as its last column.
Matrix4x4 AffineProduct(const Matrix4x4& a, const Matrix4x4& b, const Vector3& translation) {
    const __m128 rows = _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1));   // the top three rows
    Matrix4x4 r;
    for (int c = 0; c < 3; ++c) {
        const float* col = &b.m[c * 4];
        // The bottom row stays as the identity has it.
        const __m128 v = Weighted(a, col[0], col[1], col[2]);
        _mm_storeu_ps(&r.m[c * 4], _mm_or_ps(_mm_and_ps(v, rows), _mm_andnot_ps(rows, _mm_loadu_ps(&r.m[c * 4]))));
    }
    r.m[12] = translation.x;
    r.m[13] = translation.y;
    r.m[14] = translation.z;
    return r;
}
#else
Vector3 AffinePoint(const Matrix4x4& a, const Vector3& p) {
    float r[3];
    for (int row = 0; row < 3; ++row)
        r[row] = a.m[row] * p.x + a.m[4 + row] * p.y + a.m[8 + row] * p.z + a.m[12 + row];
    return {r[0], r[1], r[2]};
}
Matrix4x4 AffineProduct(const Matrix4x4& a, const Matrix4x4& b, const Vector3& translation) {
    Matrix4x4 r;
    for (int c = 0; c < 3; ++c) {
        const float* col = &b.m[c * 4];
        for (int row = 0; row < 3; ++row)
            r.m[c * 4 + row] = a.m[row] * col[0] + a.m[4 + row] * col[1] + a.m[8 + row] * col[2];
    }
    r.m[12] = translation.x;
    r.m[13] = translation.y;
    r.m[14] = translation.z;
    return r;
}
#endif
}  // namespace

// The world position needs the parent's matrix but not this one's: the matrix is built when it
// is read (most moved leaves, a trail's tip or a camera, are read for their pose alone).
void Transform::Recompute() const {
    if (parent_) {
        worldPosition_ = AffinePoint(parent_->LocalToWorldMatrix(), localPosition_);
        worldRotation_ = parent_->worldRotation_ * localRotation_;
        lossyScale_ = Vector3::Scale(parent_->lossyScale_, localScale_);
    } else {
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        lossyScale_ = localScale_;
    }
    worldStale_ = false;
    matrixStale_ = true;
    ++worldVersion_;
}

void Transform::BuildMatrix() const {
    const Matrix4x4 local = UnitTRS(localPosition_, localRotation_, localScale_);
    localToWorld_ = parent_ ? AffineProduct(parent_->LocalToWorldMatrix(), local, worldPosition_) : local;
    matrixStale_ = false;
}

Matrix4x4 Transform::WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }

void Transform::SetPosition(const Vector3& p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quaternion& q) {
    SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->Rotation()) * q : q);
}

// One change for both (the physics write-back sets every moving body's pose this way each step).
void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    const Vector3 position = parent_ ? parent_->InverseTransformPoint(p) : p;
    const Quaternion rotation = (parent_ ? Quaternion::Inverse(parent_->Rotation()) * q : q).Normalized();
    if (position == localPosition_ && SameComponents(rotation, localRotation_)) return;
    localPosition_ = position;
    localRotation_ = rotation;
    Changed();
}

Vector3 Transform::TransformPoint(const Vector3& p) const { return LocalToWorldMatrix().MultiplyPoint3x4(p); }

namespace {
// v undone of a local scale s (an axis of scale 0 gives 0). A scale of one, as most are, leaves v
// as it is: v times 1 / 1 is v to the bit.
Vector3 Unscaled(const Vector3& v, const Vector3& s) {
    if (s == Vector3::One()) return v;
    auto inv = [](float k) { return k == 0 ? 0.0f : 1.0f / k; };
    return Vector3{v.x * inv(s.x), v.y * inv(s.y), v.z * inv(s.z)};
}
}  // namespace

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    Vector3 v = parent_ ? parent_->InverseTransformPoint(p) : p;
    return Unscaled(Quaternion::Inverse(localRotation_) * (v - localPosition_), localScale_);
}

Vector3 Transform::TransformVector(const Vector3& v) const { return LocalToWorldMatrix().MultiplyVector(v); }

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    Vector3 r = parent_ ? parent_->InverseTransformVector(v) : v;
    return Unscaled(Quaternion::Inverse(localRotation_) * r, localScale_);
}

void Transform::Translate(const Vector3& d, Space space) {
    SetPosition(Position() + (space == Space::Self ? TransformDirection(d) : d));
}

void Transform::Rotate(const Vector3& euler, Space space) {
    Quaternion q = Quaternion::Euler(euler);
    if (space == Space::Self) SetLocalRotation(localRotation_ * q);
    else SetRotation(q * Rotation());
}

void Transform::Rotate(const Vector3& axis, float degrees, Space space) {
    if (space == Space::Self) SetLocalRotation(localRotation_ * Quaternion::AngleAxis(degrees, axis));
    else SetRotation(Quaternion::AngleAxis(degrees, axis) * Rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    Quaternion q = Quaternion::AngleAxis(degrees, axis);
    SetPosition(point + q * (Position() - point));
    SetRotation(q * Rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& up) {
    Vector3 d = target - Position();
    if (d.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(d, up));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    for (Transform* p = parent; p; p = p->parent_)
        if (p == this) {
            Log::Error("Transform.SetParent: '" + GetGameObject().name + "' cannot become a child of its own child");
            return;
        }
    GameObject& go = GetGameObject();
    bool wasActive = go.ActiveInHierarchy();
    Vector3 wp = Position();
    Quaternion wr = Rotation();
    Vector3 ws = LossyScale();
    if (parent_) {
        std::erase(parent_->children_, this);
        if (followedBelow_ > 0) parent_->AddFollowedUp(-int(followedBelow_));
    }
    parent_ = parent;
    ++scaleVersion_;
    if (parent_) {
        parent_->children_.push_back(this);
        if (followedBelow_ > 0) parent_->AddFollowedUp(int(followedBelow_));
    }
    go.GetApp().NoteParenting();
    Invalidate();
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        Vector3 ps = parent_ ? parent_->LossyScale() : Vector3::One();
        auto div = [](float a, float b) { return b == 0 ? a : a / b; };
        SetLocalScale({div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)});
    }
    Changed();
    bool nowActive = go.ActiveInHierarchy();
    if (!go.IsTemplate() && !go.inBatch_ && wasActive != nowActive) {
        if (nowActive) go.GetApp().ActivateTree(go);
        else go.GetApp().DeactivateTree(go);
    }
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= int(children_.size())) return nullptr;
    return children_[index];
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->GetGameObject().name == part) { next = c; break; }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur == this ? nullptr : cur);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return int(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    std::erase(s, this);
    index = std::clamp(index, 0, int(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(int(parent_->children_.size()));
}

void Transform::DetachChildren() {
    auto kids = children_;
    for (Transform* c : kids) c->SetParent(nullptr, true);
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

}  // namespace pw
