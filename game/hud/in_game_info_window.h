// InGameInfoWindow: the info window: a title and a word-wrapped content, for the game modes' track
// descriptions and info pages and for the tips. Its next button (InGameInfoNext) calls MyNext,
// which sends "NextInfo" to control_obj at most once every 0.3 s of real time.
//
// Guarantees: a missing title keeps the title shown; presses within the cool-down, and presses
// with no controlling object, do nothing. Not here: the VR laser pointer (the VR switch is off).
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"
#include "game/hud/simple_info.h"

namespace pw {

class TextMesh;

class InGameInfoWindow final : public Behaviour {
public:
    Ref<TextMesh> title, content;
    Ref<GameObject> control_obj;   // receives "NextInfo"; set by whoever shows pages
    int content_length = 40;       // characters
    float next_stop_time = 0;      // real time before which a further "next" is ignored

    static void Reflect(TypeBuilder<InGameInfoWindow>& t);

    void UpdatePanel(const SimpleInfo& info) { UpdatePanel(info.title, info.content); }
    void UpdatePanel(const std::string& title_, const std::string& content_);
    void ClearPanel();
    void MyNext();

    const std::string& ContentShown() const { return content_t_; }

    static constexpr float kNextCooldownSeconds = 0.3f;

private:
    std::string content_t_;
    std::string cnt_;              // the last content that needed wrapping, before wrapping
};

}  // namespace pw
