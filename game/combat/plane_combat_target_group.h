// PlaneCombatTargetGroup: plane-combat targets that count as one. Each member reports
// TargetDestroyed(id) (also the by-name message "TargetDestroyed"); while members remain the mode
// announces how many (RamainingTargets); when all are down the group reports once: the music mood,
// its info pages or its one-line message, then NextTarget(time_to_add, score truncated). A member
// reported twice counts once; a report after the group is complete changes nothing. An id outside
// `targets` is logged and ignored.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"
#include "game/hud/simple_info.h"

namespace pw {

class PlaneCombatModeLink;

class PlaneCombatTargetGroup : public Behaviour {
public:
    bool has_music_mood = false;
    int music_mood = 0;
    std::vector<SimpleInfo> tips;
    bool simple_info_only = false;
    std::string simple_info;
    // One per member number: nonzero once that member is destroyed (ints: the content reader
    // takes no bool arrays).
    std::vector<int> targets;
    Ref<PlaneCombatModeLink> combatModeController;   // found by type at start
    float time_to_add = 0;
    float score = 0;
    bool complete = false;                        // state: the group has reported

    static void Reflect(TypeBuilder<PlaneCombatTargetGroup>& t);
    void Start() override;
    void TargetDestroyed(int id);

    // The group on `obj` or its nearest parent that has one, or null.
    static PlaneCombatTargetGroup* Of(GameObject& obj);
    // A target reported alone: the mood change when it has one, then NextTarget. Nothing without
    // a mode.
    static void ReportAlone(PlaneCombatModeLink* mode, bool has_music_mood, int music_mood, float time_to_add,
                            int score);
};

}  // namespace pw
