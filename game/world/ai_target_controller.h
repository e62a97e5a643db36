// AiTargetController: the waypoints of the AI birds, authored in the scene as areas (AiTargets) of
// waypoint groups flown in order and of safe points where the birds rest between groups. When it
// is created it numbers every group, waypoint and safe point by its index and hides their markers'
// renderers; then `ready` is set, which the birds wait for. AiPatrolArea is authoring data that
// nothing reads.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_registry.h"

namespace pw {

struct AiTargetInfo {
    int id = 0;              // index within its list, given at set-up
    Ref<Transform> pos;      // the waypoint
    static void Reflect(TypeBuilder<AiTargetInfo>& t) {
        PW_FIELD(t, id);
        PW_FIELD(t, pos);
    }
};

struct AiTargetGroup {
    std::string notes;
    int id = 0;              // index within its area, given at set-up
    std::vector<AiTargetInfo> trgts;
    static void Reflect(TypeBuilder<AiTargetGroup>& t) {
        PW_FIELD(t, notes);
        PW_FIELD(t, id);
        PW_FIELD(t, trgts);
    }
};

struct AiTargets {
    int ai_type = 0;         // not read
    std::vector<AiTargetInfo> safe_trgts;
    std::vector<AiTargetGroup> groups;
    std::string notes;
    static void Reflect(TypeBuilder<AiTargets>& t) {
        PW_FIELD(t, ai_type);
        PW_FIELD(t, safe_trgts);
        PW_FIELD(t, groups);
        PW_FIELD(t, notes);
    }
};

class AiTargetController final : public Behaviour {
public:
    std::vector<AiTargets> targets;  // indexed by a bird's trgt_area
    Ref<Transform> player_trgt;      // not read
    bool ready = false;

    static void Reflect(TypeBuilder<AiTargetController>& t) {
        PW_FIELD(t, targets);
        PW_FIELD(t, player_trgt);
    }

    void Awake() override;
    AiTargets* Area(int i) { return i >= 0 && i < int(targets.size()) ? &targets[size_t(i)] : nullptr; }
};

class AiPatrolArea final : public Behaviour {
public:
    std::vector<Ref<Transform>> trgts;  // not read
    static void Reflect(TypeBuilder<AiPatrolArea>& t) { PW_FIELD(t, trgts); }
};

}  // namespace pw
