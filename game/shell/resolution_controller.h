// The device profile: ResolutionController picks one of its DeviceInfo profiles from the screen's
// aspect ratio, tells its object's "SetupResolution" receivers (AASetup, the loader), stores the
// device class and device id in the preference store and sets the target frame rate.
//
// The aspect is compared as a 32-bit float: 1.3 < a < 1.4 gives profile 3; 1.5 <= a < 1.6 or
// a > 1.6 gives 6; everything else (exactly 1.4 and exactly 1.6 too) gives 0. A table too short
// for the chosen index falls back to profile 0 with an error line; an empty table stores 0s.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"

namespace pw {

struct DeviceInfo {
    std::string name;
    int res_setup = 0;
    int device_id = 0;
    int graphics_quality = 0;
    int framePerSecond = 30;
    bool resolutionReduce = false;
    float resolutionReduceFactor = 1.0f;

    static void Reflect(TypeBuilder<DeviceInfo>& t) {
        PW_FIELD(t, name);
        PW_FIELD(t, res_setup);
        PW_FIELD(t, device_id);
        PW_FIELD(t, graphics_quality);
        PW_FIELD(t, framePerSecond);
        PW_FIELD(t, resolutionReduce);
        PW_FIELD(t, resolutionReduceFactor);
    }
};

class ResolutionController final : public Behaviour {
public:
    bool debug = false;
    int debug_dev = 0;
    std::vector<DeviceInfo> dev_info;
    std::string dev_saveName = "device_settings";
    int device = 0;  // index into dev_info chosen by CheckRes; scene data where CheckRes never runs
    int device_res = 0;
    int device_id = 0;
    int power = 0;
    bool resolutionSetted = false;
    bool found = false;

    static void Reflect(TypeBuilder<ResolutionController>& t);

    // Chooses the profile from the screen; returns its res_setup.
    int CheckRes();
    // The profile index for a screen aspect (width / height as a 32-bit float).
    static int ProfileIndexForAspect(float aspect);
    static int ProfileIndexFor(int width, int height);
};

}  // namespace pw
