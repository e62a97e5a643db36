// Matrix4x4: a 4x4 float matrix for column vectors (p' = M * p), stored column-major:
// m[col * 4 + row], the layout OpenGL takes as is. (row, col) reads and writes one element.
// A default Matrix4x4 is the identity. TRS(t, r, s) == Translate(t) * Rotate(r) * Scale(s).
//
// Projections: our cameras look along +z in their own space (x right, y up, z forward, a
// left-handed view space). Perspective maps view-space z in [near, far] to NDC z in [-1, 1] with
// clip w = +z; Ortho maps z in [near, far] to [-1, 1] the same way (w = 1). x and y map to
// [-1, 1] across the view, +y up. A renderer that wants OpenGL's right-handed eye space flips z
// itself. Degenerate projection parameters write one error line and give the identity.
// Inverse() of a singular matrix gives the zero matrix.
#pragma once

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace pw {

struct Matrix4x4 {
    float m[16] = {1.0f, 0.0f, 0.0f, 0.0f,  //
                   0.0f, 1.0f, 0.0f, 0.0f,  //
                   0.0f, 0.0f, 1.0f, 0.0f,  //
                   0.0f, 0.0f, 0.0f, 1.0f};

    static constexpr Matrix4x4 Identity() { return Matrix4x4{}; }
    static constexpr Matrix4x4 Zero() {
        Matrix4x4 r;
        for (float& e : r.m) e = 0.0f;
        return r;
    }
    // Builds a matrix from its four columns.
    static constexpr Matrix4x4 FromColumns(Vector4 c0, Vector4 c1, Vector4 c2, Vector4 c3) {
        Matrix4x4 r;
        const Vector4 cols[4] = {c0, c1, c2, c3};
        for (int c = 0; c < 4; ++c) {
            r.m[c * 4 + 0] = cols[c].x;
            r.m[c * 4 + 1] = cols[c].y;
            r.m[c * 4 + 2] = cols[c].z;
            r.m[c * 4 + 3] = cols[c].w;
        }
        return r;
    }

    static Matrix4x4 Translate(Vector3 t);
    static Matrix4x4 Scale(Vector3 s);
    static Matrix4x4 Rotate(Quaternion q);
    static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
    static Matrix4x4 Perspective(float fovYDegrees, float aspect, float zNear, float zFar);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear,
                           float zFar);
    // The camera-to-world matrix of a camera at eye looking at target (no scale):
    // TRS(eye, LookRotation(target - eye, up), One).
    static Matrix4x4 LookAt(Vector3 eye, Vector3 target, Vector3 up = Vector3::Up());

    // Element access; indices outside 0..3 write an error line and use element (0, 0).
    float& operator()(int row, int col);
    float operator()(int row, int col) const;

    Vector4 GetColumn(int index) const;
    Vector4 GetRow(int index) const;
    void SetColumn(int index, Vector4 column);
    void SetRow(int index, Vector4 row);

    // Transforms a point with the full matrix and divides by w (w of 0 leaves xyz undivided).
    Vector3 MultiplyPoint(Vector3 p) const;
    // Transforms a point by the affine part (no divide): fast path for TRS matrices.
    Vector3 MultiplyPoint3x4(Vector3 p) const;
    // Transforms a direction (no translation).
    Vector3 MultiplyVector(Vector3 v) const;

    Matrix4x4 Inverse() const;
    Matrix4x4 Transpose() const;
    float Determinant() const;
    bool IsIdentity() const;

    // Decomposition of a TRS matrix: translation, rotation of the normalised axes, and the
    // length of each axis column.
    Vector3 GetPosition() const;
    Quaternion GetRotation() const;
    Vector3 GetLossyScale() const;
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
Vector4 operator*(const Matrix4x4& a, Vector4 v);
bool operator==(const Matrix4x4& a, const Matrix4x4& b);  // exact
inline bool operator!=(const Matrix4x4& a, const Matrix4x4& b) { return !(a == b); }

}  // namespace pw
