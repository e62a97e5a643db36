// Internal: conversions between our math types and Bullet's. Bullet takes our numbers as they are
// (x right, y up, z forward; the same quaternion and cross-product formulas), so there is no mirror.
#pragma once

#include <btBulletDynamicsCommon.h>

#include "engine/math/math.h"

namespace pw {

inline btVector3 ToBt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
inline Vector3 FromBt(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.x(), q.y(), q.z(), q.w()); }
inline btTransform ToBt(const Vector3& p, const Quaternion& q) { return btTransform(ToBt(q), ToBt(p)); }

}  // namespace pw
