/*
 * Applies a track's set-up to the scene's fans by index; a missing fan is logged and skipped, so
 * the later entries still reach theirs.
 */
#include "game/world/fans_handler.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace pw {

void FansHandler::SetupFans(const std::vector<FanInfo>& setup, bool lateSetup) {
    for (size_t i = 0; i < setup.size(); ++i) {
        FanController* fan = i < fans.size() ? fans[i].Get() : nullptr;
        if (!fan) {
            Log::Error("FansHandler " + GetGameObject().Path() + ": the track's fan " + std::to_string(i) +
                       " has no fan in the scene's list of " + std::to_string(fans.size()) + "; skipped");
            continue;
        }
        fan->mainSwitch = setup[i].on;
        fan->rotationOn = setup[i].locked;
        // Must follow the assignments, since LateSetup reads mainSwitch; without this call a fan
        // keeps its running state until its next switch.
        if (lateSetup) fan->LateSetup();
    }
}

}  // namespace pw
