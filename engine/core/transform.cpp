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
// spares Matrix4x4::TRS's normalisation: the world cache rebuilds this for every moved transform.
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
// a * b for two matrices of that kind (bottom row 0 0 0 1, as every world matrix here is): the
// bottom row is not worked out, and the translation column is a.MultiplyPoint3x4 of b's, to the bit.
#if defined(__SSE2__)
// A column at a time: each of r's columns is a's first three columns weighted by b's column, in
// the order the scalar sum adds them (no fused multiply-add, so the same bits).
Matrix4x4 AffineProduct(const Matrix4x4& a, const Matrix4x4& b) {
    const __m128 a0 = _mm_loadu_ps(&a.m[0]), a1 = _mm_loadu_ps(&a.m[4]), a2 = _mm_loadu_ps(&a.m[8]);
    const __m128 rows = _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1));   // the top three rows
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c) {
        const float* col = &b.m[c * 4];
        __m128 v = _mm_add_ps(_mm_add_ps(_mm_mul_ps(a0, _mm_set1_ps(col[0])), _mm_mul_ps(a1, _mm_set1_ps(col[1]))),
                              _mm_mul_ps(a2, _mm_set1_ps(col[2])));
        if (c == 3) v = _mm_add_ps(v, _mm_loadu_ps(&a.m[12]));
        // The bottom row stays as the identity has it.
        v = _mm_or_ps(_mm_and_ps(v, rows), _mm_andnot_ps(rows, _mm_loadu_ps(&r.m[c * 4])));
        _mm_storeu_ps(&r.m[c * 4], v);
    }
    return r;
}
#else
Matrix4x4 AffineProduct(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c) {
        const float* col = &b.m[c * 4];
        for (int row = 0; row < 3; ++row)
            r.m[c * 4 + row] = a.m[row] * col[0] + a.m[4 + row] * col[1] + a.m[8 + row] * col[2];
    }
    r.m[12] += a.m[12];
    r.m[13] += a.m[13];
    r.m[14] += a.m[14];
    return r;
}
#endif
}  // namespace

void Transform::Recompute() const {
    const Matrix4x4 local = UnitTRS(localPosition_, localRotation_, localScale_);
    if (parent_) {
        parent_->Refresh();
        localToWorld_ = AffineProduct(parent_->localToWorld_, local);
        worldPosition_ = {localToWorld_.m[12], localToWorld_.m[13], localToWorld_.m[14]};
        worldRotation_ = parent_->worldRotation_ * localRotation_;
        lossyScale_ = Vector3::Scale(parent_->lossyScale_, localScale_);
    } else {
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        lossyScale_ = localScale_;
        localToWorld_ = local;
    }
    worldStale_ = false;
    ++worldVersion_;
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

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    Vector3 v = parent_ ? parent_->InverseTransformPoint(p) : p;
    v = Quaternion::Inverse(localRotation_) * (v - localPosition_);
    auto inv = [](float s) { return s == 0 ? 0.0f : 1.0f / s; };
    return Vector3{v.x * inv(localScale_.x), v.y * inv(localScale_.y), v.z * inv(localScale_.z)};
}

Vector3 Transform::TransformVector(const Vector3& v) const { return LocalToWorldMatrix().MultiplyVector(v); }

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    Vector3 r = parent_ ? parent_->InverseTransformVector(v) : v;
    r = Quaternion::Inverse(localRotation_) * r;
    auto inv = [](float s) { return s == 0 ? 0.0f : 1.0f / s; };
    return Vector3{r.x * inv(localScale_.x), r.y * inv(localScale_.y), r.z * inv(localScale_.z)};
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
