// Rect (2D, axis-aligned), Bounds (3D axis-aligned box), Ray and Plane: value types with public
// fields, for screen areas, renderer and collider bounds, picking and simple casts.
// Rect holds a corner (x, y) and a size; a negative width or height is read as the box between the
// two corners. Contains is half-open ([xMin, xMax) x [yMin, yMax)).
// Bounds holds a centre and the half size (extents) and is an aggregate: Bounds{center, extents}.
// Use FromCenterSize or FromMinMax to build one from a full size or two corners. Its Contains and
// Intersects include the faces.
// Plane: points p with Dot(normal, p) + distance == 0; the normal is unit length (or zero for a
// degenerate plane, which no ray hits).
#pragma once

#include "engine/math/matrix4x4.h"
#include "engine/math/vector.h"

namespace pw {

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float width, float height)
        : x(x), y(y), width(width), height(height) {}
    constexpr Rect(Vector2 position, Vector2 size)
        : x(position.x), y(position.y), width(size.x), height(size.y) {}

    static constexpr Rect MinMaxRect(float xMin, float yMin, float xMax, float yMax) {
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }

    constexpr float xMin() const { return Mathf::Min(x, x + width); }
    constexpr float xMax() const { return Mathf::Max(x, x + width); }
    constexpr float yMin() const { return Mathf::Min(y, y + height); }
    constexpr float yMax() const { return Mathf::Max(y, y + height); }
    constexpr Vector2 position() const { return {x, y}; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 min() const { return {xMin(), yMin()}; }
    constexpr Vector2 max() const { return {xMax(), yMax()}; }

    constexpr bool Contains(Vector2 p) const {
        return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax();
    }
    // True when the interiors overlap (touching edges do not).
    constexpr bool Overlaps(const Rect& o) const {
        return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
    }
};

constexpr bool operator==(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
constexpr bool operator!=(const Rect& a, const Rect& b) { return !(a == b); }

struct Ray {
    Vector3 origin;
    Vector3 direction{0.0f, 0.0f, 1.0f};  // unit length (zero if built from a zero direction)

    constexpr Ray() = default;
    Ray(Vector3 origin, Vector3 direction) : origin(origin), direction(direction.Normalized()) {}

    constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct Bounds {
    Vector3 center;
    Vector3 extents;  // half the size

    static constexpr Bounds FromCenterSize(Vector3 center, Vector3 size) {
        return {center, size * 0.5f};
    }
    static constexpr Bounds FromMinMax(Vector3 min, Vector3 max) {
        return {(min + max) * 0.5f, (max - min) * 0.5f};
    }

    constexpr Vector3 size() const { return extents * 2.0f; }
    constexpr Vector3 min() const { return center - extents; }
    constexpr Vector3 max() const { return center + extents; }

    constexpr void SetMinMax(Vector3 min, Vector3 max) { *this = FromMinMax(min, max); }
    // Grows to include the point (or the other box).
    void Encapsulate(Vector3 point);
    void Encapsulate(const Bounds& other);
    // Grows the size by `amount` on every axis (each face moves out by amount / 2).
    void Expand(float amount);
    void Expand(Vector3 amount);

    bool Contains(Vector3 point) const;
    bool Intersects(const Bounds& other) const;
    // The first distance along the ray at which it meets the box; 0 when the origin is inside.
    // False when the ray misses or the box lies behind it.
    bool IntersectRay(const Ray& ray, float& distance) const;
    bool IntersectRay(const Ray& ray) const {
        float unused = 0.0f;
        return IntersectRay(ray, unused);
    }
    // The point of the box nearest to `point` (the point itself when inside).
    Vector3 ClosestPoint(Vector3 point) const;
    // Squared distance from the point to the box (0 inside).
    float SqrDistance(Vector3 point) const;
};

constexpr bool operator==(const Bounds& a, const Bounds& b) {
    return a.center == b.center && a.extents == b.extents;
}
constexpr bool operator!=(const Bounds& a, const Bounds& b) { return !(a == b); }

// The axis-aligned box around the eight corners of `bounds` transformed by the affine part of
// `matrix` (a TRS or any affine matrix; a projective row is ignored).
Bounds TransformBounds(const Matrix4x4& matrix, const Bounds& bounds);

struct Plane {
    Vector3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;

    constexpr Plane() = default;
    // Normal (normalised here) and signed distance from the origin along -normal.
    Plane(Vector3 normal, float distance);
    // The plane through `point` facing `normal` (normalised here).
    Plane(Vector3 normal, Vector3 point);
    // The plane through a, b and c with normal Normalized(Cross(b - a, c - a)).
    Plane(Vector3 a, Vector3 b, Vector3 c);

    // Signed distance: positive on the side the normal points to.
    constexpr float GetDistanceToPoint(Vector3 point) const {
        return Vector3::Dot(normal, point) + distance;
    }
    // True on the side the normal points to.
    constexpr bool GetSide(Vector3 point) const { return GetDistanceToPoint(point) > 0.0f; }
    constexpr bool SameSide(Vector3 a, Vector3 b) const {
        return GetSide(a) == GetSide(b);
    }
    constexpr Vector3 ClosestPointOnPlane(Vector3 point) const {
        return point - normal * GetDistanceToPoint(point);
    }
    // Where the ray meets the plane: true with `enter` the distance along the ray when it meets
    // it ahead; false when parallel (enter 0) or when the plane is behind (enter negative).
    bool Raycast(const Ray& ray, float& enter) const;
    // Faces the other way (same points).
    constexpr void Flip() {
        normal = -normal;
        distance = -distance;
    }
    constexpr Plane Flipped() const {
        Plane p = *this;
        p.Flip();
        return p;
    }
};

}  // namespace pw
