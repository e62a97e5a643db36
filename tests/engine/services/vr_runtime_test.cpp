/*
 * Checks the gate in front of VR: it opens when support has been declared and enabling requested,
 * and closes again when support is withdrawn. While it is closed, the head pose is the identity
 * whatever the pose source returns.
 */
#include "engine/services/vr_runtime.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "support/captured_log.h"

namespace pw {
namespace {

bool IsIdentity(const VrHeadPose& p) {
    return p.px == 0 && p.py == 0 && p.pz == 0 && p.qx == 0 && p.qy == 0 && p.qz == 0 && p.qw == 1;
}

TEST(VrRuntime, StaysOffWithoutABackend) {
    CapturedLog log;
    VrRuntime vr;
    EXPECT_FALSE(vr.Enabled());
    // The source returns a pose far from identity, so an identity result below proves that it was
    // not used.
    vr.SetHeadPoseSource([] { return VrHeadPose{1, 2, 3, 0, 0, 0, 1}; });
    vr.SetEnabled(true);
    EXPECT_FALSE(vr.Enabled());
    EXPECT_EQ(log.logger.Count("VR: not supported", LogLevel::Info), 1);
    EXPECT_TRUE(IsIdentity(vr.HeadPose()));
}

TEST(VrRuntime, BackendWithSupportTurnsItOnAndGivesThePose) {
    CapturedLog log;
    VrRuntime vr;
    vr.SetSupported(true);
    vr.SetHeadPoseSource([] { return VrHeadPose{0, 1.7f, 0, 0, 0, 0, 1}; });
    EXPECT_TRUE(IsIdentity(vr.HeadPose()));  // not enabled yet
    vr.SetEnabled(true);
    EXPECT_TRUE(vr.Enabled());
    EXPECT_FLOAT_EQ(vr.HeadPose().py, 1.7f);
    vr.SetSupported(false);
    EXPECT_FALSE(vr.Enabled());
    EXPECT_TRUE(IsIdentity(vr.HeadPose()));
    EXPECT_EQ(log.logger.Count("", LogLevel::Error), 0);
}

}  // namespace
}  // namespace pw
