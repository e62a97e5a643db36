// engine/math: the engine's value types for vector algebra, built on glm inside the sources.
// Vector2/3/4, Quaternion, Matrix4x4, Mathf (scalar helpers), Color, Rect, Bounds, Ray, Plane,
// all with public fields and degrees in every game-facing function.
//
// Guarantees:
// - Axes: x right, y up, z forward. A positive rotation about an axis follows the left-hand rule:
//   about y, Forward turns toward Right; about x, Forward turns toward Down; about z, Right turns
//   toward Up. Euler angles apply z, then x, then y (q = qy * qx * qz) and read back in [0, 360).
// - Nothing returns NaN for finite input: a vector shorter than 1e-5 normalises to zero, a zero
//   axis or direction gives the identity rotation, Mathf's domain errors give 0, SmoothDamp with a
//   zero time step changes nothing. Bad indices and degenerate projections write one error line
//   and give a default; nothing throws.
// - Matrix4x4 is column-major for column vectors (the layout OpenGL takes as is); Perspective and
//   Ortho map view-space z in [near, far] (the camera looks along +z) to NDC z in [-1, 1].
//
// Not here: no SIMD promises, no double-precision types, no 2D rotations beyond
// Vector2::SignedAngle, no frustum type (cameras build theirs from Plane). The plain arithmetic
// operators are IEEE float maths: v / 0 gives infinities, as it would for floats.
#pragma once

#include "engine/math/color.h"
#include "engine/math/geometry.h"
#include "engine/math/mathf.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
