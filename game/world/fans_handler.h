// FansHandler: the wind fans of a scene, in the order of a track's fan set-up (entry i of the
// set-up is fans[i]); the scene hub holds it as `fansHandler`. SetupFans is what a game mode does
// with its track's set-up: each entry's `on` goes to the fan's `mainSwitch` and `locked` to its
// `rotationOn`; with `lateSetup` the fan then switches by its area and the new switch
// (LateSetup). Entries past the end of `fans`, and empty slots, are one error line each.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"
#include "game/world/fan_controller.h"

namespace pw {

// A track's set-up of one fan.
struct FanInfo {
    bool on = false;      // copied into mainSwitch
    bool locked = false;  // copied into rotationOn

    static void Reflect(TypeBuilder<FanInfo>& t) {
        PW_FIELD(t, on);
        PW_FIELD(t, locked);
    }
};

class FansHandler final : public Behaviour {
public:
    std::vector<Ref<FanController>> fans;

    static void Reflect(TypeBuilder<FansHandler>& t) { PW_FIELD(t, fans); }

    void SetupFans(const std::vector<FanInfo>& setup, bool lateSetup);
};

}  // namespace pw
