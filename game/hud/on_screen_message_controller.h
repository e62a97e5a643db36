// OnScreenMessageController: one message slot of the HUD. A message shows for its life time of
// game time (scaled: it stands still while paused), drifting upwards when asked, then frees its
// slot in the owning MainGui and hides the slot's object.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class MainGui;
class TextMesh;

class OnScreenMessageController final : public Behaviour {
public:
    float speed = 0;       // upward drift, local units per second
    float start_pos = 0;   // local height at which a new message starts
    int id = 0;            // index of the slot in MainGui.onScreenMessages
    Ref<TextMesh> txt;
    bool mov = false;
    float life_time = 0;   // seconds of game time
    bool activated = false;
    Ref<MainGui> mainGui;
    int line_length = 35;  // wrap width in characters

    static void Reflect(TypeBuilder<OnScreenMessageController>& t);

    // Does nothing while a message shows.
    void Setup(const std::string& content, bool movement, float lifeTime);
    void MyEnd();
    void Update() override;

private:
    float endTime_ = 0;  // game clock
};

}  // namespace pw
