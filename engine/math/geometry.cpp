/*
 * Answers containment, overlap, ray and nearest-point queries for boxes and planes, and refits a
 * box after a matrix transform. The box queries first turn centre and half size into a low and a
 * high corner, then compare axis by axis, so they rely on extents that are not negative. Growing a
 * box either rebuilds it from its corners or adds to the half size directly.
 */
#include "engine/math/geometry.h"

#include <cmath>
#include <utility>

namespace pw {

// ---- Bounds ---------------------------------------------------------------------------------

void Bounds::Encapsulate(Vector3 point) {
    SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
    SetMinMax(Vector3::Min(min(), other.min()), Vector3::Max(max(), other.max()));
}

void Bounds::Expand(float amount) { extents += Vector3{amount, amount, amount} * 0.5f; }

void Bounds::Expand(Vector3 amount) { extents += amount * 0.5f; }

bool Bounds::Contains(Vector3 point) const {
    Vector3 lo = min(), hi = max();
    return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y &&
           point.z >= lo.z && point.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& other) const {
    Vector3 lo = min(), hi = max(), olo = other.min(), ohi = other.max();
    return lo.x <= ohi.x && hi.x >= olo.x && lo.y <= ohi.y && hi.y >= olo.y && lo.z <= ohi.z &&
           hi.z >= olo.z;
}

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
    // Slab method: intersect the ray's parameter interval with each axis' slab.
    Vector3 lo = min(), hi = max();
    float tNear = -Mathf::Infinity;
    float tFar = Mathf::Infinity;
    for (int axis = 0; axis < 3; ++axis) {
        float o = ray.origin[axis];
        float d = ray.direction[axis];
        // Dividing by a direction this small would blow up. Such a ray can meet the box only if
        // its origin already lies between the two faces, and then this axis does not narrow the
        // interval.
        if (std::fabs(d) < 1e-12f) {
            if (o < lo[axis] || o > hi[axis]) return false;
            continue;
        }
        // For faces at -1 and 1, a ray from 5 heading down the axis gives t1 = 6 and t2 = 4, hence
        // the swap.
        float t1 = (lo[axis] - o) / d;
        float t2 = (hi[axis] - o) / d;
        if (t1 > t2) std::swap(t1, t2);
        tNear = Mathf::Max(tNear, t1);
        tFar = Mathf::Min(tFar, t2);
        if (tNear > tFar) return false;
    }
    if (tFar < 0.0f) return false;
    distance = Mathf::Max(tNear, 0.0f);
    return true;
}

Vector3 Bounds::ClosestPoint(Vector3 point) const {
    Vector3 lo = min(), hi = max();
    return {Mathf::Clamp(point.x, lo.x, hi.x), Mathf::Clamp(point.y, lo.y, hi.y),
            Mathf::Clamp(point.z, lo.z, hi.z)};
}

float Bounds::SqrDistance(Vector3 point) const { return (ClosestPoint(point) - point).SqrMagnitude(); }

Bounds TransformBounds(const Matrix4x4& matrix, const Bounds& bounds) {
    // The box around the transformed corners: the centre maps as a point, and each new half size
    // is the sum of the absolute axis columns weighted by the old half sizes.
    const float* m = matrix.m;
    Vector3 e = bounds.extents;
    // A quarter turn about z has m[1] = 1 and m[4] = -1, so half sizes (1, 2, 3) become (2, 1, 3);
    // without fabs the first would be -2.
    Vector3 extents{
        std::fabs(m[0]) * e.x + std::fabs(m[4]) * e.y + std::fabs(m[8]) * e.z,
        std::fabs(m[1]) * e.x + std::fabs(m[5]) * e.y + std::fabs(m[9]) * e.z,
        std::fabs(m[2]) * e.x + std::fabs(m[6]) * e.y + std::fabs(m[10]) * e.z,
    };
    return {matrix.MultiplyPoint3x4(bounds.center), extents};
}

// ---- Plane ----------------------------------------------------------------------------------

Plane::Plane(Vector3 n, float d) : normal(n.Normalized()), distance(d) {}

Plane::Plane(Vector3 n, Vector3 point) : normal(n.Normalized()) {
    // Uses the normalised member, not n: for n = (0, 2, 0) through (0, 3, 0) the offset is -3, not
    // -6.
    distance = -Vector3::Dot(normal, point);
}

Plane::Plane(Vector3 a, Vector3 b, Vector3 c)
    : normal(Vector3::Cross(b - a, c - a).Normalized()) {
    distance = -Vector3::Dot(normal, a);
}

bool Plane::Raycast(const Ray& ray, float& enter) const {
    float along = Vector3::Dot(ray.direction, normal);
    float toPlane = -Vector3::Dot(ray.origin, normal) - distance;
    if (std::fabs(along) < 1e-7f) {
        enter = 0.0f;
        return false;
    }
    // From (0, 5, 0) straight down onto y = 0, toPlane is -5 and along is -1, so enter is 5.
    enter = toPlane / along;
    return enter > 0.0f;
}

}  // namespace pw
