/*
 * Lets VR be enabled only while supported, and asks the pose source only while enabled.
 */
#include "engine/services/vr_runtime.h"

#include "engine/core/log.h"

namespace pw {

void VrRuntime::SetSupported(bool on) {
    supported_ = on;
    // Support that returns later leaves VR off until SetEnabled(true) is called.
    if (!on && enabled_) {
        enabled_ = false;
        Log::Info("VR: support withdrawn, VR is off");
    }
}

void VrRuntime::SetEnabled(bool on) {
    if (on && !supported_) {
        Log::Info("VR: not supported on this platform, staying off");
        return;
    }
    enabled_ = on;
}

VrHeadPose VrRuntime::HeadPose() const {
    if (enabled_ && poseSource_) return poseSource_();
    return {};
}

}  // namespace pw
