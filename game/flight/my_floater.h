// MyFloater (stand-in): one float of a float plane; `floating` while it is in water. Buoyancy comes
// with the water handling.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/reflect/type_registry.h"
#include "game/flight/landing_strip.h"

namespace pw {

class MyFloater : public Behaviour {
public:
    bool floating = false;
    bool onWaterRunway = false;
    Ref<LandingStrip> runwayInfo;

    static void Reflect(TypeBuilder<MyFloater>& t) {
        PW_FIELD(t, floating);
        PW_FIELD(t, onWaterRunway);
        PW_FIELD(t, runwayInfo);
    }
};

}  // namespace pw
