// The VR runtime (see services.h). Off unless a backend declares VR support; the head pose is
// the identity until a backend provides one.
#pragma once

#include <functional>
#include <utility>

namespace pw {

// Position in metres and rotation as a unit quaternion (x, y, z, w), in the engine's axes.
struct VrHeadPose {
    float px = 0, py = 0, pz = 0;
    float qx = 0, qy = 0, qz = 0, qw = 1;
};

class VrRuntime {
public:
    // Set by a backend that can drive a headset.
    void SetSupported(bool on);
    bool Supported() const { return supported_; }

    bool Enabled() const { return enabled_; }
    // Without support, turning VR on is ignored with an info line.
    void SetEnabled(bool on);

    // The identity unless VR is enabled and a backend gives a pose source.
    VrHeadPose HeadPose() const;
    void SetHeadPoseSource(std::function<VrHeadPose()> source) { poseSource_ = std::move(source); }

private:
    std::function<VrHeadPose()> poseSource_;
    bool supported_ = false;
    bool enabled_ = false;
};

}  // namespace pw
