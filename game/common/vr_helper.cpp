/*
 * Both overloads return false on every path; the App overload first disables VR if a services
 * system exists and reports it enabled.
 */
#include "game/common/vr_helper.h"

#include "engine/core/app.h"
#include "engine/services/services_system.h"

namespace pw {

bool VRHelper::IsVR(App& app) {
    if (auto* services = ServicesSystem::Of(app))
        if (services->Vr().Enabled()) services->Vr().SetEnabled(false);
    return false;
}

bool VRHelper::IsVR() {
    App* app = App::Current();
    return app ? IsVR(*app) : false;
}

}  // namespace pw
