/*
 * Arms the launchers at start, then keeps the score, the main target count and the HUD in step
 * through AddScore.
 */
#include "game/modes/combat_mode_controller.h"

#include <string>

#include "engine/core/log.h"
#include "game/hud/main_gui.h"

namespace pw {

void CombatModeController::Reflect(TypeBuilder<CombatModeController>& t) {
    PW_FIELD(t, main_targets);
    PW_FIELD(t, score);
    PW_FIELD(t, launchers);
    PW_FIELD(t, default_turret_setup);
}

void CombatModeController::Start() {
    for (auto& l : launchers)
        if (l) l->ExternalSetup(default_turret_setup);
}

void CombatModeController::AddScore(bool imp, int sc) {
    if (imp) ++main_targets_killed;
    Log::Debug("CombatModeController AddScore " + std::to_string(sc));
    score += sc;
    // Can go below zero: 3 targets with 4 kills gives -1, shown as 0.
    int left = main_targets - main_targets_killed;
    if (MainGui* gui = MainGui::Instance()) {
        gui->UpdateScore(1, "SCORE : ", std::to_string(score));
        gui->OnScreenMessageDisplay("+" + std::to_string(sc), 0, true);
        gui->UpdateInfo(2, "TARGETS : ", std::to_string(left > 0 ? left : 0), false);
    }
    // Requiring a kill keeps a scene with main_targets at 0 from completing on a secondary target.
    if (left <= 0 && main_targets_killed > 0 && !objective_complete) objective_complete = true;
}

}  // namespace pw
