// ScorelineController: one line of the track panel's score list: position, name and score texts.
// A name wider than 4.5 m is shortened step by step, ending in "...", down to its first character
// and "..." at the least (a text that is still too wide then stays so).
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"
#include "engine/render/text_mesh.h"

namespace pw {

class ScorelineController final : public Behaviour {
public:
    static constexpr float kMaxNameWidth = 4.5f;  // metres

    Ref<TextMesh> pos_disp, name_disp, score_disp;

    static void Reflect(TypeBuilder<ScorelineController>& t) {
        PW_FIELD(t, pos_disp);
        PW_FIELD(t, name_disp);
        PW_FIELD(t, score_disp);
    }
    void Setup(const std::string& pos, const std::string& name, int score, const std::string& tm, bool isTime);
};

}  // namespace pw
