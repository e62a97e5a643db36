/*
 * Both forms end in the device service's reachability answer; a missing App or services system
 * reads as offline.
 */
#include "game/shell/internet_available.h"

#include "engine/core/app.h"
#include "engine/services/services_system.h"

namespace pw {

bool InternetAvailable(App& app) {
    ServicesSystem* services = ServicesSystem::Of(app);
    return services && services->Device().InternetReachable();
}

bool InternetAvailable() {
    App* app = App::Current();
    return app && InternetAvailable(*app);
}

}  // namespace pw
