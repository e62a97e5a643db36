// EulerMemo: the Euler angles of a rotation that one owner sets again and again, changing one
// angle and keeping the other two (a gauge's needle, a shadow turned to a heading). They are read
// from the rotation only when something else turned it since the owner's last set.
// EulerTurn: Quaternion::Euler of angles that mostly come again unchanged (a control surface held
// still, a dish turned by the same angle each frame of one length), made again only when they
// change.
#pragma once

#include <cmath>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace pw {

class EulerMemo {
public:
    // The angles of `now`, the rotation as it stands.
    Vector3 Angles(const Quaternion& now) {
        if (!known_ || !SameComponents(now, set_)) {
            angles_ = now.EulerAngles();
            known_ = true;
        }
        return angles_;
    }
    // The owner set `angles`, which left the rotation at `result`. They are kept within a turn, so
    // that an angle added to frame after frame keeps its precision.
    void Set(const Vector3& angles, const Quaternion& result) {
        angles_ = {WithinTurn(angles.x), WithinTurn(angles.y), WithinTurn(angles.z)};
        set_ = result;
        known_ = true;
    }
    // Whether `now` is the rotation the owner's last set left (nothing else turned it since).
    bool Holds(const Quaternion& now) const { return known_ && SameComponents(now, set_); }

private:
    static float WithinTurn(float degrees) {
        // Within a turn already, as angles read back or kept mostly are: fmod would return it as it is.
        if (degrees >= 0.0f && degrees < 360.0f) return degrees;
        float d = std::fmod(degrees, 360.0f);
        if (d < 0) d += 360.0f;
        return d < 360.0f ? d : 0.0f;
    }

    bool known_ = false;
    Vector3 angles_;
    Quaternion set_;
};

class EulerTurn {
public:
    const Quaternion& Of(const Vector3& angles) {
        if (!(angles == angles_)) {
            angles_ = angles;
            turn_ = Quaternion::Euler(angles);
        }
        return turn_;
    }

private:
    Vector3 angles_;                          // Euler(0, 0, 0) is the identity
    Quaternion turn_ = Quaternion::Identity();
};

}  // namespace pw
