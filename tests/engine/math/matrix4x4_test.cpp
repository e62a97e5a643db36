/*
 * Checks 4x4 matrices that transform column vectors and are stored column by column. The TRS tests
 * share one table of positions, angles and scales, and compare the built matrix with the same
 * steps done by quaternion and vector, with its factors multiplied out, and with what its inverse
 * undoes. The projection tests map known points to the edges of the -1..1 cube. Bad input must
 * give a defined result, and the tests that capture the log also count the errors written.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/matrix4x4.h"
#include "math_expect.h"

namespace pw {
namespace {

using testing::Near;
using testing::SameRotation;

struct TrsCase {
    Vector3 position;
    Vector3 euler;
    Vector3 scale;
};

// The scales are non-zero because the round trip needs an inverse, and positive because a mirrored
// matrix does not split into one unique rotation and scale, which the read-back checks rely on.
const TrsCase kTrsCases[] = {
    {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
    {{1, 2, 3}, {0, 90, 0}, {1, 1, 1}},
    {{-5, 0.5f, 100}, {30, -45, 10}, {2, 2, 2}},
    {{0, -3, 7}, {89, 200, -30}, {0.5f, 3, 1.25f}},
    {{10, 10, 10}, {-170, 5, 355}, {1, 0.1f, 4}},
};

TEST(Matrix4x4, TrsInverseRoundTrips) {
    const Vector3 points[] = {{0, 0, 0}, {1, 0, 0}, {-2, 3.5f, 8}, {100, -50, 0.25f}};
    for (const auto& c : kTrsCases) {
        SCOPED_TRACE(ToString(c.position) + ToString(c.euler) + ToString(c.scale));
        Quaternion r = Quaternion::Euler(c.euler);
        Matrix4x4 m = Matrix4x4::TRS(c.position, r, c.scale);
        Matrix4x4 inv = m.Inverse();
        Matrix4x4 product = inv * m;
        for (int i = 0; i < 16; ++i) EXPECT_NEAR(product.m[i], Matrix4x4::Identity().m[i], 1e-4f);
        for (Vector3 p : points) {
            // TRS scales, then rotates, then moves.
            Vector3 expected = r * Vector3::Scale(p, c.scale) + c.position;
            EXPECT_TRUE(Near(m.MultiplyPoint3x4(p), expected, 1e-3f));
            EXPECT_TRUE(Near(m.MultiplyPoint(p), expected, 1e-3f));
            EXPECT_TRUE(Near(inv.MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p, 1e-3f));
            // A vector is a direction with a length, so the position must not be added.
            EXPECT_TRUE(Near(m.MultiplyVector(p), r * Vector3::Scale(p, c.scale), 1e-3f));
        }
        EXPECT_TRUE(Near(m.GetPosition(), c.position));
        EXPECT_TRUE(Near(m.GetLossyScale(), c.scale));
        EXPECT_TRUE(SameRotation(m.GetRotation(), r, 0.02f));
    }
}

TEST(Matrix4x4, TrsIsTranslateRotateScale) {
    for (const auto& c : kTrsCases) {
        Quaternion r = Quaternion::Euler(c.euler);
        Matrix4x4 trs = Matrix4x4::TRS(c.position, r, c.scale);
        Matrix4x4 composed =
            Matrix4x4::Translate(c.position) * Matrix4x4::Rotate(r) * Matrix4x4::Scale(c.scale);
        for (int i = 0; i < 16; ++i) EXPECT_NEAR(trs.m[i], composed.m[i], 1e-5f);
    }
}

TEST(Matrix4x4, LayoutIsColumnMajorForColumnVectors) {
    Matrix4x4 t = Matrix4x4::Translate({4, 5, 6});
    // Element (row, column) sits at m[row + 4 * column], so the x translation in row 0, column 3
    // is m[12].
    EXPECT_EQ(t.m[12], 4);
    EXPECT_EQ(t(0, 3), 4);
    EXPECT_EQ(t.GetColumn(3).y, 5);
    EXPECT_EQ(t.GetRow(2).w, 6);
    Matrix4x4 tt = t.Transpose();
    EXPECT_EQ(tt(3, 0), 4);
    Vector4 v = t * Vector4(1, 1, 1, 1);
    EXPECT_TRUE(Near(v.Xyz(), {5, 6, 7}));
    EXPECT_EQ(v.w, 1);
    Matrix4x4 m;
    m.SetRow(1, {1, 2, 3, 4});
    EXPECT_EQ(m(1, 2), 3);
    m.SetColumn(0, {9, 8, 7, 6});
    // Column 0 is written from top to bottom, so row 3 holds its last value.
    EXPECT_EQ(m(3, 0), 6);
    EXPECT_TRUE(Matrix4x4().IsIdentity());
}

TEST(Matrix4x4, PerspectiveMapsNearAndFarToMinusOneAndOne) {
    struct Case {
        float fov, aspect, zNear, zFar;
    } cases[] = {{60, 16.0f / 9.0f, 0.3f, 1000}, {90, 1, 1, 10}, {30, 0.5f, 0.01f, 50}};
    for (auto [fov, aspect, zNear, zFar] : cases) {
        SCOPED_TRACE(fov);
        Matrix4x4 p = Matrix4x4::Perspective(fov, aspect, zNear, zFar);
        // MultiplyPoint divides by w, so it gives the final coordinates in the cube rather than
        // clip space ones.
        EXPECT_NEAR(p.MultiplyPoint({0, 0, zNear}).z, -1.0f, 1e-4f);
        EXPECT_NEAR(p.MultiplyPoint({0, 0, zFar}).z, 1.0f, 1e-3f);
        float mid = p.MultiplyPoint({0, 0, (zNear + zFar) * 0.5f}).z;
        EXPECT_GT(mid, -1.0f);
        EXPECT_LT(mid, 1.0f);
        // Clip w is +z: the camera looks along +z.
        EXPECT_NEAR((p * Vector4(0, 0, 5, 1)).w, 5.0f, 1e-5f);
        // The top edge of the field of view maps to y = 1, the right edge to x = 1.
        float z = 7.0f;
        // Half the view's height at depth z; the width follows from the aspect. At twice the depth
        // the same offset comes to y = 0.5, hence the 0.6 limit below.
        float halfHeight = z * std::tan(fov * 0.5f * Mathf::Deg2Rad);
        Vector3 top = p.MultiplyPoint({0, halfHeight, z});
        EXPECT_NEAR(top.y, 1.0f, 1e-4f);
        Vector3 right = p.MultiplyPoint({halfHeight * aspect, 0, z});
        EXPECT_NEAR(right.x, 1.0f, 1e-4f);
        // A point further away with the same offset lands nearer the centre.
        EXPECT_LT(p.MultiplyPoint({0, halfHeight, 2 * z}).y, 0.6f);
    }
}

TEST(Matrix4x4, BadProjectionParametersGiveIdentityAndOneError) {
    // Must exist before the calls, since it counts only what is logged while it lives. Zero
    // aspect, equal near and far, zero field of view and equal left and right each leave the
    // formula without a usable divisor, and each adds one error, making 4.
    testing::LogCapture log;
    EXPECT_TRUE(Matrix4x4::Perspective(60, 0, 0.3f, 100).IsIdentity());
    EXPECT_TRUE(Matrix4x4::Perspective(60, 1, 5, 5).IsIdentity());
    EXPECT_TRUE(Matrix4x4::Perspective(0, 1, 0.3f, 100).IsIdentity());
    EXPECT_TRUE(Matrix4x4::Ortho(1, 1, 0, 1, 0, 1).IsIdentity());
    EXPECT_EQ(log.Errors(), 4);
}

TEST(Matrix4x4, OrthoMapsTheBoxToTheCube) {
    Matrix4x4 o = Matrix4x4::Ortho(-4, 4, -3, 3, 0.5f, 20);
    EXPECT_TRUE(Near(o.MultiplyPoint({-4, -3, 0.5f}), {-1, -1, -1}));
    EXPECT_TRUE(Near(o.MultiplyPoint({4, 3, 20}), {1, 1, 1}));
    // 10.25 is midway between 0.5 and 20. Depth is linear in this projection, so it maps to 0,
    // unlike in the perspective one.
    EXPECT_TRUE(Near(o.MultiplyPoint({0, 0, 10.25f}), {0, 0, 0}));
}

TEST(Matrix4x4, LookAtIsACameraToWorldMatrix) {
    // The offset is (3, 0, 4), whose length is 5, so the target lies at z = 5 in camera space.
    Vector3 eye{1, 2, 3}, target{4, 2, 7};
    Matrix4x4 cam = Matrix4x4::LookAt(eye, target);
    EXPECT_TRUE(Near(cam.MultiplyPoint3x4(Vector3::Zero()), eye));
    EXPECT_TRUE(Near(cam.MultiplyPoint3x4({0, 0, 5}), target));  // distance 5 along forward
    EXPECT_NEAR(cam.MultiplyVector(Vector3::Right()).y, 0.0f, 1e-5f);  // level camera
    // The inverse goes from world to camera, which is what a view matrix does.
    Matrix4x4 view = cam.Inverse();
    EXPECT_TRUE(Near(view.MultiplyPoint3x4(target), {0, 0, 5}));
}

TEST(Matrix4x4, SingularInverseIsZeroNotNaN) {
    // Scaling y by 0 flattens space, so the determinant is 0 and no inverse exists. The zero
    // matrix stands for that case, so callers get no NaN.
    Matrix4x4 flat = Matrix4x4::Scale({1, 0, 1});
    Matrix4x4 inv = flat.Inverse();
    for (float e : inv.m) EXPECT_EQ(e, 0.0f);
    EXPECT_EQ(flat.Determinant(), 0.0f);
    EXPECT_NEAR(Matrix4x4::Scale({2, 3, 4}).Determinant(), 24.0f, 1e-5f);
}

TEST(Matrix4x4, BadElementIndexWritesOneErrorPerAccess) {
    testing::LogCapture log;
    Matrix4x4 m;
    // A default matrix is the identity, so the fallback element reads as 1.
    EXPECT_EQ(m(4, 0), 1.0f);  // falls back to element (0, 0)
    EXPECT_EQ(m.GetColumn(-1), Vector4::Zero());
    EXPECT_EQ(log.Errors(), 2);
}

}  // namespace
}  // namespace pw
