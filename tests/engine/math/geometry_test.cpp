/*
 * Checks the box, plane, ray and 2D rectangle types against answers worked out by hand or by brute
 * force. Boxes are built from a centre and half-sizes, from two corners, or from a centre and full
 * size, and the tests pin down which is which. Ray queries return a bool and write a distance,
 * measured along a direction that Ray has already normalised. Much of the rest fixes the edges:
 * touching faces, parallel rays, zero directions and negative sizes.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/geometry.h"
#include "math_expect.h"

namespace pw {
namespace {

using testing::Near;

TEST(Bounds, TransformBoundsEnclosesTheTransformedCorners) {
    const Bounds boxes[] = {{{0, 0, 0}, {1, 1, 1}}, {{2, -1, 5}, {0.5f, 3, 0.1f}}, {{0, 0, 0}, {0, 0, 0}}};
    const Matrix4x4 matrices[] = {
        Matrix4x4::Identity(),
        Matrix4x4::Translate({10, 0, -3}),
        Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(0, 45, 0), {1, 1, 1}),
        Matrix4x4::TRS({-4, 0, 0}, Quaternion::Euler(30, 60, 90), {2, 0.5f, 3}),
        Matrix4x4::TRS({0, 0, 0}, Quaternion::Euler(0, 0, 0), {-1, 2, 1}),
    };
    for (const Bounds& b : boxes) {
        for (const Matrix4x4& m : matrices) {
            Bounds t = TransformBounds(m, b);
            // The box around the eight corners, worked out corner by corner.
            Vector3 lo{Mathf::Infinity, Mathf::Infinity, Mathf::Infinity};
            // Starting at +infinity for lo and -infinity for hi makes the first corner replace
            // both.
            Vector3 hi = -lo;
            for (int i = 0; i < 8; ++i) {
                // The three low bits of i pick the sign on each axis: i = 5 (binary 101) gives +x,
                // -y, +z.
                Vector3 corner = b.center + Vector3{(i & 1) ? b.extents.x : -b.extents.x,
                                                    (i & 2) ? b.extents.y : -b.extents.y,
                                                    (i & 4) ? b.extents.z : -b.extents.z};
                Vector3 p = m.MultiplyPoint3x4(corner);
                lo = Vector3::Min(lo, p);
                hi = Vector3::Max(hi, p);
            }
            EXPECT_TRUE(Near(t.min(), lo));
            EXPECT_TRUE(Near(t.max(), hi));
        }
    }
    // A unit cube turned 45 degrees about y widens to sqrt(2) in x and z.
    Bounds turned = TransformBounds(Matrix4x4::Rotate(Quaternion::Euler(0, 45, 0)), {{0, 0, 0}, {1, 1, 1}});
    EXPECT_TRUE(Near(turned.extents, {std::sqrt(2.0f), 1, std::sqrt(2.0f)}));
}

TEST(Bounds, IntersectRay) {
    // The diagonal ray enters at (-1, -1, -1), 4 along each axis, so 4 * sqrt(3) away. With slope
    // 0.5 the ray is already at y = 2 when it reaches x = -1 and misses; with slope 0.1 it is at y
    // = 0.4 and hits.
    Bounds box = Bounds::FromMinMax({-1, -1, -1}, {1, 1, 1});
    struct Case {
        Vector3 origin, direction;
        bool hit;
        float distance;
    } cases[] = {
        {{0, 0, -5}, {0, 0, 1}, true, 4},
        {{0, 0, 5}, {0, 0, -1}, true, 4},
        {{0, 0, 5}, {0, 0, 1}, false, 0},      // box behind
        {{0, 0, 0}, {1, 0, 0}, true, 0},       // starting inside
        {{3, 0, -5}, {0, 0, 1}, false, 0},     // parallel, beside
        {{1, 1, -5}, {0, 0, 1}, true, 4},      // grazing an edge
        {{-5, -5, -5}, {1, 1, 1}, true, std::sqrt(3.0f) * 4},
        {{-5, 0, 0}, {1, 0.5f, 0}, false, 0},  // passes over
        {{-5, 0, 0}, {1, 0.1f, 0}, true, 4 * std::sqrt(1.01f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ToString(c.origin) + " " + ToString(c.direction));
        float d = -1;
        EXPECT_EQ(box.IntersectRay(Ray(c.origin, c.direction), d), c.hit);
        if (c.hit) {
            EXPECT_NEAR(d, c.distance, 1e-4f);
        }
    }
}

TEST(Bounds, ContainsEncapsulateExpandClosestPoint) {
    // The second argument is the full size, so the half-sizes are {1, 2, 3} and the box starts at
    // the origin.
    Bounds b = Bounds::FromCenterSize({1, 2, 3}, {2, 4, 6});
    EXPECT_TRUE(Near(b.min(), {0, 0, 0}));
    EXPECT_TRUE(Near(b.max(), {2, 4, 6}));
    EXPECT_TRUE(b.Contains({2, 4, 6}));  // faces count
    EXPECT_FALSE(b.Contains({2.01f, 4, 6}));
    b.Encapsulate(Vector3{-1, 0, 0});
    EXPECT_TRUE(Near(b.min(), {-1, 0, 0}));
    EXPECT_TRUE(Near(b.max(), {2, 4, 6}));
    b.Encapsulate(Bounds{{10, 10, 10}, {1, 1, 1}});
    EXPECT_TRUE(Near(b.max(), {11, 11, 11}));
    Bounds e{{0, 0, 0}, {1, 1, 1}};
    // The amount is added to the whole size, not to each side: 2 becomes 4, and each face moves
    // out by 1.
    e.Expand(2);
    EXPECT_TRUE(Near(e.size(), {4, 4, 4}));
    EXPECT_TRUE(Near(e.ClosestPoint({5, 0, -0.5f}), {2, 0, -0.5f}));
    // The closest point is (2, 2, 0), which is 3 away in x and 4 in y.
    EXPECT_NEAR(e.SqrDistance({5, 6, 0}), 9 + 16, 1e-4f);
    EXPECT_EQ(e.SqrDistance({0.5f, 0, 0}), 0.0f);
    // The box e ends at x = 2, just where the other begins, and touching counts as intersecting.
    // Moved on by 0.5, the other leaves a gap.
    EXPECT_TRUE(e.Intersects(Bounds{{4, 0, 0}, {2, 1, 1}}));
    EXPECT_FALSE(e.Intersects(Bounds{{4.5f, 0, 0}, {2, 1, 1}}));
}

TEST(Plane, Raycast) {
    Plane ground(Vector3::Up(), Vector3{0, 2, 0});
    struct Case {
        Vector3 origin, direction;
        bool hit;
        float enter;
    } cases[] = {
        {{0, 10, 0}, {0, -1, 0}, true, 8},
        {{3, 5, -1}, {0, -3, 4}, true, 5},
        {{0, 10, 0}, {0, 1, 0}, false, -8},  // plane behind: negative distance
        {{0, 10, 0}, {1, 0, 0}, false, 0},   // parallel
        {{0, -1, 0}, {0, 1, 0}, true, 3},    // from below
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ToString(c.origin) + " " + ToString(c.direction));
        // A value no case expects, so the check below proves that enter is written on a miss too.
        // The slanted case drops 3 for every 5 travelled, so it falls from y = 5 to the plane at y
        // = 2 after 5 units.
        float enter = 123;
        Ray ray(c.origin, c.direction);
        EXPECT_EQ(ground.Raycast(ray, enter), c.hit);
        EXPECT_NEAR(enter, c.enter, 1e-4f);
        if (c.hit) {
            EXPECT_NEAR(ground.GetDistanceToPoint(ray.GetPoint(enter)), 0.0f, 1e-4f);
        }
    }
    // Three points on one line span no plane and give no normal; the raycast must then miss
    // without dividing its way to infinity or NaN.
    Plane degenerate({0, 0, 0}, {1, 1, 1}, {2, 2, 2});
    float enter = 0;
    EXPECT_FALSE(degenerate.Raycast(Ray({0, 5, 0}, {0, -1, 0}), enter));
    EXPECT_TRUE(std::isfinite(enter));
}

TEST(Plane, SidesDistancesAndThreePoints) {
    Plane p({0, 0, 0}, {1, 0, 0}, {0, 0, 1});  // Cross(x, z) points down
    EXPECT_TRUE(Near(p.normal, Vector3::Down()));
    EXPECT_NEAR(p.GetDistanceToPoint({5, -3, 2}), 3.0f, 1e-5f);
    EXPECT_TRUE(p.GetSide({0, -1, 0}));
    EXPECT_FALSE(p.GetSide({0, 1, 0}));
    EXPECT_TRUE(Near(p.ClosestPointOnPlane({4, 7, -2}), {4, 0, -2}));
    p.Flip();
    EXPECT_TRUE(Near(p.normal, Vector3::Up()));
    EXPECT_TRUE(p.GetSide({0, 1, 0}));
    Plane raised(Vector3{0, 10, 0}, Vector3{0, 3, 0});  // normal gets normalised
    EXPECT_TRUE(Near(raised.normal, Vector3::Up()));
    // Were the normal left at length 10, this distance would come out as 20.
    EXPECT_NEAR(raised.GetDistanceToPoint({0, 5, 0}), 2.0f, 1e-5f);
}

TEST(Ray, NormalisesItsDirection) {
    Ray r({1, 1, 1}, {0, 0, 10});
    EXPECT_TRUE(Near(r.direction, Vector3::Forward()));
    EXPECT_TRUE(Near(r.GetPoint(2), {1, 1, 3}));
    // A zero direction has no length to divide by and stays zero instead of turning into NaN.
    EXPECT_EQ(Ray({0, 0, 0}, {0, 0, 0}).direction, Vector3::Zero());
}

TEST(Rect, ContainsIsHalfOpenAndOverlapsNeedsArea) {
    Rect r(10, 20, 100, 50);
    EXPECT_EQ(r.xMax(), 110);
    EXPECT_EQ(r.yMax(), 70);
    EXPECT_TRUE(Near(r.center(), {60, 45}));
    struct Case {
        Vector2 p;
        bool inside;
    } cases[] = {{{10, 20}, true}, {{109.9f, 69.9f}, true}, {{110, 30}, false},
                 {{50, 70}, false}, {{9.9f, 30}, false}};
    for (auto [p, inside] : cases) {
        SCOPED_TRACE(ToString(p));
        EXPECT_EQ(r.Contains(p), inside);
    }
    EXPECT_TRUE(r.Overlaps(Rect(100, 60, 20, 20)));
    EXPECT_FALSE(r.Overlaps(Rect(110, 20, 20, 20)));  // touching edges only
    // Negative sizes extend back from the corner, so this covers the same area as r: x from 10 to
    // 110, y from 20 to 70.
    Rect flipped(110, 70, -100, -50);
    EXPECT_TRUE(flipped.Contains({50, 40}));
    EXPECT_EQ(flipped.xMin(), 10);
    EXPECT_EQ(Rect::MinMaxRect(1, 2, 4, 8), Rect(1, 2, 3, 6));
}

}  // namespace
}  // namespace pw
