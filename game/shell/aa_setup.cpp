/*
 * Passes the profile's `graphics_quality` to the render system as its quality level; without a
 * render system just the log line is written.
 */
#include "game/shell/aa_setup.h"

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/render/render_system.h"

namespace pw {

void AASetup::SetupResolution(const DeviceInfo& dev) {
    if (auto* render = GetApp().GetSystem<RenderSystem>()) render->Quality().SetQualityLevel(dev.graphics_quality, true);
    Log::Info("Quality Setting for dev : " + std::to_string(dev.graphics_quality));
}

}  // namespace pw
