// CombatModeController: the helicopter combat mode, so far the part that the turrets, launchers
// and helicopter-combat targets report to. AddScore counts a destroyed target: a main target
// (imp) adds to main_targets_killed, the score grows and the HUD shows "SCORE : " with it on
// score line 1, "+" with the points as a message and the main targets left on info line 2
// ("TARGETS : "); when none is left the objective is complete. At start each launcher of the
// scene's `launchers` gets the default record (ExternalSetup), which loads its rails, as the
// mode will do for the launchers it makes from its track. The track set-up, the launchers'
// making and the run's end come with the rest of the mode.
#pragma once

#include "engine/reflect/type_registry.h"
#include "game/combat/combat_mode_links.h"
#include "game/combat/usb_turret_controller.h"

#include <vector>

namespace pw {

class CombatModeController final : public CombatModeLink {
public:
    int main_targets = 0;          // main targets of the track (scene data until tracks come)
    int main_targets_killed = 0;
    int score = 0;
    bool objective_complete = false;
    std::vector<Ref<UsbTurretController>> launchers;   // scene data
    UsbTurretSetup default_turret_setup;

    static void Reflect(TypeBuilder<CombatModeController>& t);
    void Start() override;
    void AddScore(bool imp, int sc) override;
};

}  // namespace pw
