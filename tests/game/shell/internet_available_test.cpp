/*
 * Both forms of InternetAvailable() must follow the device service as reachability goes on, off
 * and on again, so a remembered first answer would fail.
 */
#include "game/shell/internet_available.h"

#include <gtest/gtest.h>

#include "engine/services/services_system.h"
#include "game/game_test_app.h"

namespace pw {
namespace {

TEST(InternetAvailable, FollowsTheDevicesReachability) {
    auto app = MakeGameApp();
    DeviceService& device = ServicesSystem::Of(*app)->Device();
    for (bool reachable : {true, false, true}) {
        SCOPED_TRACE(reachable);
        device.SetInternetReachable(reachable);
        EXPECT_EQ(InternetAvailable(*app), reachable);
        App::Scope scope(*app);
        EXPECT_EQ(InternetAvailable(), reachable);
    }
}

TEST(InternetAvailable, IsFalseWithoutAnAppOrItsDeviceServices) {
    // No App::Scope is open here, so the form without an argument has no current app to ask.
    EXPECT_FALSE(InternetAvailable());
    TestApp bare;  // no game registered
    if (!ServicesSystem::Of(bare)) { EXPECT_FALSE(InternetAvailable(bare)); }
}

}  // namespace
}  // namespace pw
