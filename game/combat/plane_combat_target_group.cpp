/*
 * Gathers the destruction reports of several targets and turns them into calls on the plane combat
 * mode. The length of targets sets how many members must report. Start looks the mode up; when
 * there is none, reports are still counted and the group still completes, but nothing is
 * announced.
 */
#include "game/combat/plane_combat_target_group.h"

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/combat/combat_mode_links.h"

namespace pw {

void PlaneCombatTargetGroup::Reflect(TypeBuilder<PlaneCombatTargetGroup>& t) {
    PW_FIELD(t, has_music_mood);
    PW_FIELD(t, music_mood);
    PW_FIELD(t, tips);
    PW_FIELD(t, simple_info_only);
    PW_FIELD(t, simple_info);
    PW_FIELD(t, targets);
    PW_FIELD(t, time_to_add);
    PW_FIELD(t, score);
    PW_MESSAGE(t, TargetDestroyed);
}

void PlaneCombatTargetGroup::Start() { combatModeController = GetApp().FindObjectOfType<PlaneCombatModeLink>(); }

PlaneCombatTargetGroup* PlaneCombatTargetGroup::Of(GameObject& obj) {
    return obj.GetComponentInParent<PlaneCombatTargetGroup>();
}

void PlaneCombatTargetGroup::ReportAlone(PlaneCombatModeLink* mode, bool has_music_mood, int music_mood,
                                         float time_to_add, int score) {
    if (!mode) return;
    if (has_music_mood) mode->ChangeMood(music_mood, 10);
    mode->NextTarget(time_to_add, score);
}

void PlaneCombatTargetGroup::TargetDestroyed(int id) {
    if (id < 0 || id >= int(targets.size())) {
        Log::Error("PlaneCombatTargetGroup        >>>>>>> ERROR   destroyed a target with wrong id " +
                   std::to_string(id));
        return;
    }
    if (complete) return;   // reported already: a late report would skip a target and score twice
    targets[size_t(id)] = 1;
    int count = 0;
    for (int b : targets) count += b != 0 ? 1 : 0;
    PlaneCombatModeLink* mode = combatModeController.Get();
    // With three members, the first report announces 2 left, a repeat of the same id announces 2
    // again, and only the third distinct id gets past this branch.
    if (count < int(targets.size())) {
        if (mode) mode->RamainingTargets(int(targets.size()) - count);
        return;
    }
    complete = true;
    if (!mode) return;
    if (has_music_mood) mode->ChangeMood(music_mood, 0.7f);
    // At most one of the two displays runs: with simple_info_only set and simple_info empty
    // nothing is shown, even when tips has pages.
    if (!tips.empty() && !simple_info_only) mode->SetupGeneralInfo(tips);
    if (simple_info_only && !simple_info.empty()) mode->DisplaySimpleInfo(simple_info);
    mode->NextTarget(time_to_add, int(score));
}

}  // namespace pw
