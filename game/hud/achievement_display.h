// AchievementDisplay: the toast that announces an achievement. The achievement manager makes a
// copy of its template and calls Setup: the text shows word-wrapped, a click plays, and 2 s of
// game time later the toast rises (speed_v world units per second of game time, so it stands
// still while paused). Once no camera sees it any more its object is destroyed.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class Gui_Audio_Controller;
class TextMesh;

class AchievementDisplay final : public Behaviour {
public:
    Ref<TextMesh> desc_disp;
    int desc_line_length = 24;   // characters
    bool ready = false;
    float speed_v = 1;           // world units per second

    static void Reflect(TypeBuilder<AchievementDisplay>& t);

    // `clicks`: the scene's click sounds; null: the scene's single one, if any.
    void Setup(const std::string& txt, Gui_Audio_Controller* clicks = nullptr);
    void Update() override;
    void OnBecameInvisible() override;

private:
    float startTime_ = 0;        // game clock
};

}  // namespace pw
