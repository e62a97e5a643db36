// What the targets, turrets and launchers call on the two combat modes, which live in game/modes
// (a higher tier) and implement these. Both are components, so scene data can name them (the gun
// turret's `targetController`) and a look-up by type finds them.
//
// CombatModeLink: the helicopter combat mode (CombatModeController): a destroyed target, turret
// or launcher counts with AddScore.
// PlaneCombatModeLink: the plane combat mode (CombatModeController_plane): a destroyed target or
// group counts with NextTarget; a group with members left announces them with RamainingTargets,
// and a completed group may show its pages or a one-line message; the music mood and the player's
// weapon system (whose lock a dying airship drops) are reached through it.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/hud/simple_info.h"

namespace pw {

class WeaponController;

class CombatModeLink : public Behaviour {
public:
    virtual void AddScore(bool imp, int sc) = 0;
};

class PlaneCombatModeLink : public Behaviour {
public:
    virtual void NextTarget(float tm, int sc) = 0;
    virtual void RamainingTargets(int nmb) = 0;
    virtual void SetupGeneralInfo(const std::vector<SimpleInfo>& info_set) = 0;
    virtual void DisplaySimpleInfo(const std::string& info) = 0;
    // The mode's music player changes its mood (md) at speed sp2; nothing without a player.
    virtual void ChangeMood(int md, float sp2) = 0;
    // The player's weapon system, or null (an aircraft without weapons, no aircraft yet).
    virtual WeaponController* PlayerWeaponController() const = 0;
};

}  // namespace pw
