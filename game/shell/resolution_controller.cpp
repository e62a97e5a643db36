/*
 * Turns the screen's aspect ratio into a device profile and publishes it as a message, as two
 * stored preferences and as the target frame rate. CheckRes does this in one pass, using
 * ProfileIndexForAspect for the choice; ProfileIndexFor gives the same choice for a given width
 * and height without side effects.
 */
#include "game/shell/resolution_controller.h"

#include "engine/core/app.h"
#include "engine/render/render_system.h"
#include "game/common/vr_helper.h"

namespace pw {

void ResolutionController::Reflect(TypeBuilder<ResolutionController>& t) {
    PW_FIELD(t, debug);
    PW_FIELD(t, debug_dev);
    PW_FIELD(t, dev_info);
    PW_FIELD(t, dev_saveName);
    PW_FIELD(t, device);
    PW_FIELD(t, device_res);
    PW_FIELD(t, device_id);
    PW_FIELD(t, power);
    PW_FIELD(t, resolutionSetted);
    PW_FIELD(t, found);
}

int ResolutionController::ProfileIndexForAspect(float aspect) {
    // For example, 1024 x 768 is about 1.333 and gives 3, 1920 x 1080 is about 1.778 and gives 6,
    // and 1280 x 800 is exactly 1.6 and gives 0.
    if (aspect > 1.3f && aspect < 1.4f) return 3;
    if ((aspect >= 1.5f && aspect < 1.6f) || aspect > 1.6f) return 6;
    return 0;
}

int ResolutionController::ProfileIndexFor(int width, int height) {
    // Guards the division; CheckRes gets the same profile 0 by using an aspect of 0.
    if (height <= 0) return 0;
    return ProfileIndexForAspect(float(width) / float(height));
}

int ResolutionController::CheckRes() {
    Log::Info(">>>>>>>>>>>>>>>>>>>>> ResolutionController   >>>>>>>>>>> >>>>> start <<<<<<< = ");
    found = false;
    debug = false;
    App& app = GetApp();
    Screen screen;
    if (auto* render = app.GetSystem<RenderSystem>()) screen = render->GetScreen();
    else Log::Error("ResolutionController: no render system; using a 1920 x 1080 screen");
    float aspect = screen.height > 0 ? float(screen.width) / float(screen.height) : 0.0f;
    device = ProfileIndexForAspect(aspect);
    Log::Warning("ResolutionController    aspect = " + std::to_string(aspect));
    Log::Warning("ResolutionController    >>>>> device = " + std::to_string(device));
    // Must come before the index fallback below, which relies on profile 0 existing. The zeros
    // replace whatever an earlier run stored.
    if (dev_info.empty()) {
        Log::Error("ResolutionController: dev_info holds no profiles; device class and id stay 0");
        app.Prefs().SetInt(dev_saveName, 0);
        app.Prefs().SetInt(dev_saveName + "_real_", 0);
        return 0;
    }
    if (device >= int(dev_info.size())) {
        Log::Error("ResolutionController: dev_info holds " + std::to_string(dev_info.size()) +
                   " profiles, none at index " + std::to_string(device) + "; using profile 0");
        device = 0;
    }
    const DeviceInfo dev = dev_info[size_t(device)];  // a copy: receivers may touch the table
    // Receivers run before the preferences are written, so during the message the store still
    // holds the previous values.
    SendMessage("SetupResolution", dev);
    app.Prefs().SetInt(dev_saveName, dev.res_setup);
    app.Prefs().SetInt(dev_saveName + "_real_", dev.device_id);
    // In VR the profile's own frame rate is not used.
    if (auto* render = app.GetSystem<RenderSystem>())
        render->Application().targetFrameRate = VRHelper::IsVR(app) ? -1 : dev.framePerSecond;
    return dev.res_setup;
}

}  // namespace pw
