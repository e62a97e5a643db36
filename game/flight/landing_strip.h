// LandingStrip (stand-in): one landing strip of a map. The plane tells it when a landing has been
// counted on it and when the plane took off from it. Counting per strip in the preference store,
// the take-off spots and the report to the game mode come with the strip manager.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class LandingStrip : public Behaviour {
public:
    std::string strip_name;
    int landings = 0;      // this run
    int takeOffs = 0;

    static void Reflect(TypeBuilder<LandingStrip>& t) {
        PW_FIELD(t, strip_name);
        PW_MESSAGE(t, Landed);
        PW_MESSAGE(t, TakeOff);
    }
    void Landed() { ++landings; }
    void TakeOff() { ++takeOffs; }
};

}  // namespace pw
