/*
 * Builds, combines, applies and takes apart 4x4 transforms held as sixteen column-major floats.
 * The builders write elements straight into place, and LookAt goes through TRS, which goes through
 * Rotate. Only the inverse and the determinant convert to glm and back; products and point
 * transforms are written out by hand. Bad indices and unusable projection parameters are logged
 * and answered with a default, so callers get a value rather than an exception.
 */
#include "engine/math/matrix4x4.h"

#include <cmath>
#include <string>

#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>

#include "engine/core/log.h"

namespace pw {

namespace {

// glm indexes as g[column][row], so the copy keeps the column-major order and does not transpose.
// Every element is assigned, so the contents g starts with do not matter.
glm::mat4 ToGlm(const Matrix4x4& a) {
    glm::mat4 g;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) g[c][r] = a.m[c * 4 + r];
    return g;
}

Matrix4x4 FromGlm(const glm::mat4& g) {
    Matrix4x4 a;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) a.m[c * 4 + r] = g[c][r];
    return a;
}

bool ValidIndex(int row, int col) { return row >= 0 && row < 4 && col >= 0 && col < 4; }

void ReportBadIndex(const char* what, int index) {
    Log::Error(std::string("Matrix4x4: ") + what + " index " + std::to_string(index) +
               " is out of range");
}

}  // namespace

Matrix4x4 Matrix4x4::Translate(Vector3 t) {
    Matrix4x4 r;
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

Matrix4x4 Matrix4x4::Scale(Vector3 s) {
    Matrix4x4 r;
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
    return r;
}

Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
    // The formulas below hold only for a unit quaternion; any other length would put extra scale
    // into the matrix.
    q = q.Normalized();
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix4x4 r;
    // Each group of three elements is the image of one axis. A quarter turn about z has z * z = w
    // * z = 0.5, so m[0] = 0 and m[1] = 1: the x axis lands on y.
    r.m[0] = 1.0f - 2.0f * (yy + zz);
    r.m[1] = 2.0f * (xy + wz);
    r.m[2] = 2.0f * (xz - wy);
    r.m[4] = 2.0f * (xy - wz);
    r.m[5] = 1.0f - 2.0f * (xx + zz);
    r.m[6] = 2.0f * (yz + wx);
    r.m[8] = 2.0f * (xz + wy);
    r.m[9] = 2.0f * (yz - wx);
    r.m[10] = 1.0f - 2.0f * (xx + yy);
    return r;
}

Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
    Matrix4x4 r = Rotate(rotation);
    for (int row = 0; row < 3; ++row) {
        // Scaling the columns gives Rotate * Scale without a full matrix product. The scale
        // therefore acts along the object's own axes before rotation, and the position written
        // afterwards is not scaled.
        r.m[0 + row] *= scale.x;
        r.m[4 + row] *= scale.y;
        r.m[8 + row] *= scale.z;
    }
    r.m[12] = position.x;
    r.m[13] = position.y;
    r.m[14] = position.z;
    return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovYDegrees, float aspect, float zNear, float zFar) {
    float tanHalf = std::tan(fovYDegrees * 0.5f * Mathf::Deg2Rad);
    // The comparisons are negated so that NaN fails them too. A positive near distance also keeps
    // the divide by w away from zero inside the view range.
    if (!(fovYDegrees > 0.0f && fovYDegrees < 180.0f) || !(aspect > 0.0f) || !(zNear > 0.0f) ||
        !(zFar > zNear) || !std::isfinite(aspect) || !std::isfinite(zFar) || !(tanHalf > 0.0f)) {
        Log::Error("Matrix4x4::Perspective: bad parameters (fov " + std::to_string(fovYDegrees) +
                   ", aspect " + std::to_string(aspect) + ", near " + std::to_string(zNear) +
                   ", far " + std::to_string(zFar) + "); using identity");
        return Identity();
    }
    float f = 1.0f / tanHalf;
    // Starting from zero rather than identity leaves element (3, 3) at 0, so clip w is view-space
    // z alone.
    Matrix4x4 r = Zero();
    r(0, 0) = f / aspect;
    r(1, 1) = f;
    // With near 1 and far 3 these two elements are 2 and -3: z = 1 gives (2 - 3) / 1 = -1 and z =
    // 3 gives (6 - 3) / 3 = 1.
    r(2, 2) = (zFar + zNear) / (zFar - zNear);
    r(2, 3) = -2.0f * zFar * zNear / (zFar - zNear);
    r(3, 2) = 1.0f;
    return r;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear,
                           float zFar) {
    float w = right - left, h = top - bottom, d = zFar - zNear;
    // Only an empty or non-finite extent is refused. Swapped limits are accepted and mirror that
    // axis.
    if (w == 0.0f || h == 0.0f || d == 0.0f || !std::isfinite(w) || !std::isfinite(h) ||
        !std::isfinite(d)) {
        Log::Error("Matrix4x4::Ortho: empty or infinite volume; using identity");
        return Identity();
    }
    Matrix4x4 r;
    r(0, 0) = 2.0f / w;
    r(1, 1) = 2.0f / h;
    r(2, 2) = 2.0f / d;
    // The offset centres the range: left 0 and right 8 give scale 0.25 and offset -1, so x = 0
    // maps to -1 and x = 8 to 1.
    r(0, 3) = -(right + left) / w;
    r(1, 3) = -(top + bottom) / h;
    r(2, 3) = -(zFar + zNear) / d;
    return r;
}

Matrix4x4 Matrix4x4::LookAt(Vector3 eye, Vector3 target, Vector3 up) {
    // This places the camera in the world; a world-to-view matrix is its Inverse().
    return TRS(eye, Quaternion::LookRotation(target - eye, up), Vector3::One());
}

float& Matrix4x4::operator()(int row, int col) {
    if (!ValidIndex(row, col)) {
        // ValidIndex(row, 0) tests the row alone, so the message names the row if that is bad and
        // otherwise the column.
        ReportBadIndex("row/col", ValidIndex(row, 0) ? col : row);
        // A reference has to be returned, so a write through a bad index changes element (0, 0).
        return m[0];
    }
    return m[col * 4 + row];
}

float Matrix4x4::operator()(int row, int col) const {
    if (!ValidIndex(row, col)) {
        ReportBadIndex("row/col", ValidIndex(row, 0) ? col : row);
        return m[0];
    }
    return m[col * 4 + row];
}

Vector4 Matrix4x4::GetColumn(int index) const {
    if (index < 0 || index > 3) {
        ReportBadIndex("column", index);
        return Vector4::Zero();
    }
    const float* c = m + index * 4;
    return {c[0], c[1], c[2], c[3]};
}

Vector4 Matrix4x4::GetRow(int index) const {
    if (index < 0 || index > 3) {
        ReportBadIndex("row", index);
        return Vector4::Zero();
    }
    // Elements of one row lie four apart in column-major storage, unlike a column, which is
    // contiguous.
    return {m[index], m[4 + index], m[8 + index], m[12 + index]};
}

void Matrix4x4::SetColumn(int index, Vector4 column) {
    if (index < 0 || index > 3) {
        ReportBadIndex("column", index);
        // A bad index leaves the matrix unchanged.
        return;
    }
    float* c = m + index * 4;
    c[0] = column.x;
    c[1] = column.y;
    c[2] = column.z;
    c[3] = column.w;
}

void Matrix4x4::SetRow(int index, Vector4 row) {
    if (index < 0 || index > 3) {
        ReportBadIndex("row", index);
        return;
    }
    m[index] = row.x;
    m[4 + index] = row.y;
    m[8 + index] = row.z;
    m[12 + index] = row.w;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    // The w of 1 brings in the translation column, and the product's w holds the perspective
    // divisor: under Perspective it is the point's view-space z.
    Vector4 r = *this * Vector4(p, 1.0f);
    if (r.w == 0.0f) return r.Xyz();
    return r.Xyz() / r.w;
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
            m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// Leaves out m[12] to m[14], so moving an object does not change its directions. The result keeps
// any scale in the matrix and is not normalised.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Matrix4x4 Matrix4x4::Inverse() const {
    glm::mat4 g = ToGlm(*this);
    float det = glm::determinant(g);
    if (det == 0.0f || !std::isfinite(det)) return Zero();
    Matrix4x4 r = FromGlm(glm::inverse(g));
    // A tiny but nonzero determinant can still overflow single elements, so the result is checked
    // as well; callers see either finite values or the zero matrix.
    for (float e : r.m)
        if (!std::isfinite(e)) return Zero();
    return r;
}

Matrix4x4 Matrix4x4::Transpose() const {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) r.m[row * 4 + c] = m[c * 4 + row];
    return r;
}

float Matrix4x4::Determinant() const { return glm::determinant(ToGlm(*this)); }

// Exact comparison: a matrix multiplied by its inverse may miss identity by rounding and give
// false.
bool Matrix4x4::IsIdentity() const { return *this == Identity(); }

Vector3 Matrix4x4::GetPosition() const { return {m[12], m[13], m[14]}; }

// Lengths carry no sign, so a scale of (-2, 1, 1) reads back as (2, 1, 1).
Vector3 Matrix4x4::GetLossyScale() const {
    return {Vector3{m[0], m[1], m[2]}.Magnitude(), Vector3{m[4], m[5], m[6]}.Magnitude(),
            Vector3{m[8], m[9], m[10]}.Magnitude()};
}

// Reads only the y and z columns; LookRotation supplies the remaining axis. Normalising removes
// the scale first, and a column that collapses to zero leaves no direction to use, so identity is
// returned.
Quaternion Matrix4x4::GetRotation() const {
    Vector3 up = Vector3{m[4], m[5], m[6]}.Normalized();
    Vector3 forward = Vector3{m[8], m[9], m[10]}.Normalized();
    if (forward == Vector3::Zero() || up == Vector3::Zero()) return Quaternion::Identity();
    // Re-orthogonalise (shear and rounding), keeping forward and the plane of forward and up.
    return Quaternion::LookRotation(forward, up);
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            // Sums row `row` of a against column c of b, so a * b applies b first and then a. Sums
            // go into a separate result, since a and b are still being read.
            for (int k = 0; k < 4; ++k) sum += a.m[k * 4 + row] * b.m[c * 4 + k];
            r.m[c * 4 + row] = sum;
        }
    }
    return r;
}

Vector4 operator*(const Matrix4x4& a, Vector4 v) {
    const float* m = a.m;
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w,
            m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
            m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w,
            m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    for (int i = 0; i < 16; ++i)
        if (a.m[i] != b.m[i]) return false;
    return true;
}

}  // namespace pw
