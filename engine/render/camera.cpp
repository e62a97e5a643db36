/*
 * Converts points between world, viewport (0 to 1 across the camera's rectangle) and screen
 * pixels, and tests boxes against what the camera sees. The way out multiplies by the view matrix
 * and the projection; the way back uses the inverse projection and the transform's pose. The
 * inverse and the frustum planes are cached, each with a key that copies the inputs it was
 * computed from. Const methods refill these caches, so even read-only calls write shared state. A
 * new setting that affects the projection must also go into MakeProjectionKey, or the caches will
 * return old results.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/render/render_system.h"

namespace pw {

void Camera::Reflect(TypeBuilder<Camera>& t) {
    // Each member's name is also its key in content, so renaming a member here changes which JSON
    // loads.
    PW_FIELD(t, fieldOfView);
    PW_FIELD(t, nearClipPlane);
    PW_FIELD(t, farClipPlane);
    PW_FIELD(t, cullingMask);
    PW_FIELD(t, orthographic);
    PW_FIELD(t, orthographicSize);
    PW_FIELD(t, depth);
    PW_FIELD(t, rect);
    PW_FIELD(t, clearFlags);
    PW_FIELD(t, backgroundColor);
    PW_FIELD(t, layerCullDistances);
    PW_FIELD(t, targetDisplay);
}

// Searches on each call and keeps nothing. Returns null when no tagged object has an active,
// enabled camera.
Camera* Camera::Main(App& app) {
    for (GameObject* g : app.FindGameObjectsWithTag("MainCamera"))
        for (Camera* c : g->GetComponents<Camera>())
            if (c->IsActiveAndEnabled()) return c;
    return nullptr;
}

std::vector<Camera*> Camera::AllCameras(App& app) {
    std::vector<Camera*> out;
    for (Camera* c : app.FindObjectsOfType<Camera>())
        if (c->IsActiveAndEnabled()) out.push_back(c);
    // Stable, so cameras of equal depth keep the order in which the search found them.
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return out;
}

void Camera::Awake() {
    // Without a render system the camera is simply not registered; ScreenSize has a fallback for
    // that case.
    if (auto* rs = GetApp().GetSystem<RenderSystem>()) rs->AddCamera(*this);
}

void Camera::OnDestroy() {
    if (system_) system_->RemoveCamera(*this);
}

Vector2 Camera::ScreenSize() const {
    // A registered camera knows its render system (the view keys ask for the screen many times a frame).
    if (const RenderSystem* rs = system_ ? system_ : GetApp().GetSystem<RenderSystem>())
        return {float(rs->GetScreen().width), float(rs->GetScreen().height)};
    // With no render system, a default-constructed Screen supplies the size.
    Screen defaults;
    return {float(defaults.width), float(defaults.height)};
}

Rect Camera::PixelRect() const {
    Vector2 s = ScreenSize();
    // Clamps the edges rather than the width, so the part off the screen is cut away. With x =
    // -0.5 and width 1 on an 800 pixel screen, the edges become 0 and 0.5, giving pixels 0 to 400.
    float x0 = Mathf::Clamp01(rect.xMin()), x1 = Mathf::Clamp01(rect.xMax());
    float y0 = Mathf::Clamp01(rect.yMin()), y1 = Mathf::Clamp01(rect.yMax());
    return {x0 * s.x, y0 * s.y, (x1 - x0) * s.x, (y1 - y0) * s.y};
}

float Camera::Aspect() const {
    Rect p = PixelRect();
    // An empty rectangle gives 1, which avoids a division by zero and keeps the projection finite.
    return p.width > 0 && p.height > 0 ? p.width / p.height : 1.0f;
}

Matrix4x4 Camera::ProjectionMatrix() const {
    // A custom matrix replaces all the lens settings, including the aspect.
    if (customProjection_) return customMatrix_;
    float aspect = Aspect();
    if (orthographic) {
        // orthographicSize is half the height: size 5 at aspect 2 shows an area 20 wide and 10
        // high.
        float h = orthographicSize, w = orthographicSize * aspect;
        return Matrix4x4::Ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return Matrix4x4::Perspective(fieldOfView, aspect, nearClipPlane, farClipPlane);
}

void Camera::SetProjectionMatrix(const Matrix4x4& m) {
    customProjection_ = true;
    customMatrix_ = m;
    // The cache keys hold this number, not the matrix, so without the increment a second custom
    // matrix would go unnoticed.
    ++customVersion_;
}

// No version change is needed: the key also records whether a custom matrix is in use.
void Camera::ResetProjectionMatrix() { customProjection_ = false; }

Matrix4x4 Camera::CameraToWorldMatrix() const {
    const Transform& t = GetTransform();
    // Unit scale on purpose of the result: the object's own scale does not enter, so view
    // distances stay in world units.
    return Matrix4x4::TRS(t.Position(), t.Rotation(), Vector3::One());
}

// The inverse of a rotation and a translation: the transposed rotation, then the position moved
// back (no general 4x4 inverse).
Matrix4x4 Camera::WorldToCameraMatrix() const {
    const Transform& t = GetTransform();
    const Matrix4x4 inverseRotation = Matrix4x4::Rotate(Quaternion::Inverse(t.Rotation()));
    Matrix4x4 r = inverseRotation;
    // A world point x maps to R⁻¹(x - p), which is R⁻¹x plus this constant vector; elements 12 to
    // 14 are the matrix's translation.
    const Vector3 back = inverseRotation.MultiplyVector(-t.Position());
    r.m[12] = back.x;
    r.m[13] = back.y;
    r.m[14] = back.z;
    return r;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 view = WorldToCameraMatrix().MultiplyPoint3x4(world);
    Vector4 clip = ProjectionMatrix() * Vector4(view, 1.0f);
    float w = clip.w;
    // A point level with the camera has w near 0 in perspective. The tiny substitute keeps the
    // sign and avoids dividing by zero.
    if (Mathf::Abs(w) < 1e-20f) w = w < 0 ? -1e-20f : 1e-20f;
    // Maps -1..1 to 0..1, so the centre lands on 0.5. The third value is the view-space z, not a
    // depth-buffer value, which ViewportToWorldPoint expects back.
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
    Rect p = PixelRect();
    return {p.x + v.x * p.width, p.y + v.y * p.height, v.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    Rect p = PixelRect();
    return {p.width != 0 ? (s.x - p.x) / p.width : 0.0f, p.height != 0 ? (s.y - p.y) / p.height : 0.0f, s.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

const Matrix4x4& Camera::InverseProjection() const {
    FrustumKey key = MakeProjectionKey();
    // Pinned to a constant because the inverse does not depend on the pose: moving the camera
    // keeps the cached matrix.
    key.worldVersion = 1;
    if (!(key == inverseKey_)) {
        inverseKey_ = key;
        inverseProjection_ = ProjectionMatrix().Inverse();
    }
    return inverseProjection_;
}

// Reads only x and y of `viewport`. Clip z runs from -1 at the near plane to 1 at the far plane,
// matching the planes in CalculateFrustumPlanes.
void Camera::NearFar(Vector3 viewport, Vector3& nearView, Vector3& farView) const {
    const Matrix4x4& inv = InverseProjection();
    float nx = viewport.x * 2.0f - 1.0f, ny = viewport.y * 2.0f - 1.0f;
    nearView = inv.MultiplyPoint({nx, ny, -1.0f});
    farView = inv.MultiplyPoint({nx, ny, 1.0f});
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    Vector3 n, f;
    NearFar(viewport, n, f);
    // The point on the line through the near and far points whose view z is the given distance.
    float dz = f.z - n.z;
    // With near z 1, far z 101 and a wanted z of 51, t is 0.5. It is not clamped, so distances
    // outside the clip range extrapolate; if both depths coincide, the near point is used.
    float t = Mathf::Abs(dz) > 1e-12f ? (viewport.z - n.z) / dz : 0.0f;
    Vector3 view = n + (f - n) * t;
    const Transform& pose = GetTransform();
    return pose.Position() + pose.Rotation() * view;   // CameraToWorldMatrix's move, with no matrix built
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Ray Camera::ViewportPointToRay(Vector3 viewport) const {
    Vector3 n, f;
    NearFar(viewport, n, f);
    Matrix4x4 toWorld = CameraToWorldMatrix();
    Vector3 wn = toWorld.MultiplyPoint3x4(n), wf = toWorld.MultiplyPoint3x4(f);
    // Starts on the near plane, not at the camera's position, and points to the matching spot on
    // the far plane.
    return Ray(wn, wf - wn);
}

Ray Camera::ScreenPointToRay(Vector3 screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

Camera::FrustumKey Camera::MakeFrustumKey() const {
    FrustumKey k = MakeProjectionKey();
    k.worldVersion = GetTransform().WorldVersion();
    return k;
}

Camera::FrustumKey Camera::MakeProjectionKey() const {
    FrustumKey k{};
    k.fieldOfView = fieldOfView;
    k.nearClip = nearClipPlane;
    k.farClip = farClipPlane;
    k.orthographicSize = orthographicSize;
    k.orthographic = orthographic;
    k.custom = customProjection_;
    k.rect = rect;
    // The screen size sets the aspect, so a resize must change the key.
    k.screen = ScreenSize();
    // Filled in only while a custom matrix is active, so after a reset the key matches that of the
    // plain lens settings again.
    if (customProjection_) k.customVersion = customVersion_;
    return k;
}

void Camera::CalculateFrustumPlanes(Plane out[6]) const {
    const FrustumKey key = MakeFrustumKey();
    if (key == frustumKey_) {
        std::copy(frustumPlanes_, frustumPlanes_ + 6, out);
        return;
    }
    frustumKey_ = key;
    Matrix4x4 m = ProjectionMatrix() * WorldToCameraMatrix();
    Vector4 r0 = m.GetRow(0), r1 = m.GetRow(1), r2 = m.GetRow(2), r3 = m.GetRow(3);
    // A point is inside when -w <= x <= w, that is w + x >= 0 and w - x >= 0, and likewise for y
    // and z. The normals therefore point inwards.
    const Vector4 rows[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (int i = 0; i < 6; ++i) {
        Vector3 n = rows[i].Xyz();
        float len = n.Magnitude();
        Plane p;
        if (len > 0) {
            p.normal = n / len;
            // Dividing w by the same length makes the plane's value a distance in world units.
            p.distance = rows[i].w / len;
        } else {
            // A plane without direction becomes all zeros, which BoundsInFrustum does not reject.
            p.normal = Vector3::Zero();
            p.distance = 0;
        }
        out[i] = p;
        frustumPlanes_[i] = p;
    }
}

bool Camera::SeesBounds(const Bounds& b, int layer) const {
    if (!cullingMask.Contains(layer)) return false;
    Plane planes[6];
    CalculateFrustumPlanes(planes);
    if (!BoundsInFrustum(planes, b)) return false;
    // The range test guards the array index; a limit of 0 or less means no distance culling for
    // the layer.
    float cull = layer >= 0 && layer < kLayerCount ? layerCullDistances[size_t(layer)] : 0.0f;
    return cull <= 0 || BoundsWithinDistance(GetTransform().Position(), GetTransform().Forward(), cull, b);
}

namespace {
// The corner of the box farthest along n.
Vector3 FarCorner(const Bounds& b, Vector3 n) {
    return {b.center.x + (n.x >= 0 ? b.extents.x : -b.extents.x), b.center.y + (n.y >= 0 ? b.extents.y : -b.extents.y),
            b.center.z + (n.z >= 0 ? b.extents.z : -b.extents.z)};
}
}  // namespace

bool BoundsInFrustum(const Plane planes[6], const Bounds& box) {
    // The distance of the corner farthest along each plane's normal, without picking the corner:
    // the centre's distance plus the extents projected on the normal's magnitudes.
    const Vector3 c = box.center, e = box.extents;
    for (int i = 0; i < 6; ++i) {
        const Vector3 n = planes[i].normal;
        const float reach = std::fabs(n.x) * e.x + std::fabs(n.y) * e.y + std::fabs(n.z) * e.z;
        // With normal (1,0,0), distance 5 and extent 2, a centre at x = -6 gives 1 and stays,
        // while -8 gives -1 and is out. A box outside near a frustum corner can still pass all six
        // planes.
        if (Vector3::Dot(n, c) + planes[i].distance + reach < 0) return false;
    }
    return true;
}

bool BoundsWithinDistance(Vector3 position, Vector3 forward, float distance, const Bounds& box) {
    // Measures depth along `forward`, not straight-line distance, and takes the box's nearest
    // corner, so a box is dropped only when it lies wholly beyond the limit.
    return Vector3::Dot(forward, FarCorner(box, -forward) - position) <= distance;
}

}  // namespace pw
