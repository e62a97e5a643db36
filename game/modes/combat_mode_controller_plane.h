// CombatModeController_plane: the plane combat mode, so far the part that its targets report to
// and the track set-up that makes and numbers them.
//
// SetupTrack(root): the root is shown with all its children, every SpawnGeneral below it
// (inactive ones too) makes its target, and every active component below the root that is an
// ICombatTarget gets SetId with its index in the order found, from 0 (`targets` keeps them).
// NextTarget counts a destroyed target or group: the score grows, the current target moves on,
// the countdown grows by tm (shown as "+ {0} SECONDS") and the turrets get the common target
// again ("SetTarget" to each of turret_objects and to the numbered targets, whose airships hand
// it to their turrets); once every target is down the run is `finished`.
// RamainingTargets and DisplaySimpleInfo show red messages for 3 s. Once start2 is set the common
// target is the player's aircraft. The showing of one target at a time, the music moods, the info
// pages and the end of the run come with the rest of the mode.
#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/reflect/type_registry.h"
#include "engine/routines/routine.h"
#include "game/combat/combat_mode_links.h"

namespace pw {

class Transform;

class CombatModeController_plane final : public PlaneCombatModeLink {
public:
    Ref<GameObject> track_root;                     // set up at start when given
    std::vector<Ref<GameObject>> turret_objects;    // what "SetTarget" goes to
    Ref<Transform> common_target;                   // state: the player's aircraft once start2 is set
    int score = 0;
    int actual_target = 0;                          // state: index of the current target
    int targets_count = 0;                          // state: targets of the track
    bool finished = false;
    std::vector<SimpleInfo> info_pages;             // state: the pages of the last completed group

    static void Reflect(TypeBuilder<CombatModeController_plane>& t);
    void Start() override;

    void SetupTrack(GameObject& root);
    void SendTurretTargets();

    void NextTarget(float tm, int sc) override;
    void RamainingTargets(int nmb) override;
    void SetupGeneralInfo(const std::vector<SimpleInfo>& info_set) override;
    void DisplaySimpleInfo(const std::string& info) override;
    void ChangeMood(int md, float sp2) override;
    WeaponController* PlayerWeaponController() const override;

    // The numbered targets, by index (a destroyed one reads null).
    const std::vector<Ref<Component>>& Targets() const { return targets; }

private:
    Routine StartRoutine();
    std::vector<Ref<Component>> targets;
};

}  // namespace pw
