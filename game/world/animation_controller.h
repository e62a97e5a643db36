// AnimationController: at start, sets the speed of each named clip of the object's own animation
// player (an unknown clip name is the player's own error line).
#pragma once

#include <string>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class AnimationController final : public Behaviour {
public:
    struct AnimationStateInfo {
        std::string name;
        float speed = 1.0f;
        static void Reflect(TypeBuilder<AnimationStateInfo>& t) {
            PW_FIELD(t, name);
            PW_FIELD(t, speed);
        }
    };

    std::vector<AnimationStateInfo> anim_state_infos;
    Ref<Animation> this_animation;

    static void Reflect(TypeBuilder<AnimationController>& t) {
        PW_FIELD(t, anim_state_infos);
        PW_FIELD(t, this_animation);
    }

    void Start() override;
};

}  // namespace pw
