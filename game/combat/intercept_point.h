// InterceptPoint: the first-order lead of a shot. FirstOrderInterceptTime gives the smallest
// positive t with |p + v t| = s t (p and v the target's position and velocity relative to the
// shooter, s the shot's speed), or 0 where there is none; FirstOrderIntercept turns it into the
// point to aim at. Gravity and drag are not counted: the shot is taken to fly straight at s.
//
// Sharp edges kept finite: a shot exactly as fast as the target that neither closes nor opens the
// range (v.p = 0) has no crossing and gives 0, as does a speed that is infinite or not a number; a
// result that is not finite is never returned, so a turret fed from it keeps a usable pose.
#pragma once

#include "engine/math/math.h"

namespace pw {

class InterceptPoint {
public:
    static Vector3 FirstOrderIntercept(const Vector3& shooterPosition, const Vector3& shooterVelocity, float shotSpeed,
                                       const Vector3& targetPosition, const Vector3& targetVelocity);
    static float FirstOrderInterceptTime(float shotSpeed, const Vector3& targetRelativePosition,
                                         const Vector3& targetRelativeVelocity);
};

}  // namespace pw
