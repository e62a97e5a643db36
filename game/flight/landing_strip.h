// LandingStrip (stand-in): one landing strip of a map. The plane tells it when a landing has been
// counted on it and when the plane took off from it. Its index in the strip manager's list is its
// `id`; its take-off spots are `start_pos`, the first also serving as the strip's target point.
// Counting per strip in the preference store and the report to the game mode come with the strip
// manager.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class LandingStrip : public Behaviour {
public:
    std::string strip_name;
    std::vector<Ref<Transform>> start_pos;
    int id = 0;            // set by the strip manager: the index in its list
    int landings = 0;      // this run
    int takeOffs = 0;

    static void Reflect(TypeBuilder<LandingStrip>& t) {
        PW_FIELD(t, strip_name);
        PW_FIELD(t, start_pos);
        PW_MESSAGE(t, Landed);
        PW_MESSAGE(t, TakeOff);
    }
    void Landed() { ++landings; }
    void TakeOff() { ++takeOffs; }
};

}  // namespace pw
