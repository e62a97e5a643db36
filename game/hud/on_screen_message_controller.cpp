/*
 * Runs one reusable message slot. Setup fills the text, returns the slot to its starting height
 * and fixes the end time; Update then moves it and compares the clock with that time. MyEnd makes
 * the slot available again.
 */
#include "game/hud/on_screen_message_controller.h"

#include "engine/core/app.h"
#include "engine/render/text_mesh.h"
#include "game/common/my_set_active_recursively.h"
#include "game/common/text_handler.h"
#include "game/hud/main_gui.h"

namespace pw {

void OnScreenMessageController::Reflect(TypeBuilder<OnScreenMessageController>& t) {
    PW_FIELD(t, speed);
    PW_FIELD(t, start_pos);
    PW_FIELD(t, id);
    PW_FIELD(t, txt);
    PW_FIELD(t, mov);
    PW_FIELD(t, life_time);
    PW_FIELD(t, mainGui);
    PW_FIELD(t, line_length);
}

void OnScreenMessageController::Setup(const std::string& content, bool movement, float lifeTime) {
    if (activated) return;
    std::string text = content;
    if (int(text.size()) > line_length) text = TextHandler::Wrap(text, line_length, 0);
    if (txt) txt->text = text;
    Transform& tr = GetTransform();
    Vector3 p = tr.LocalPosition();
    // Only the height is reset, which undoes the drift of the slot's previous message.
    p.y = start_pos;
    tr.SetLocalPosition(p);
    activated = true;
    mov = movement;
    life_time = lifeTime;
    endTime_ = float(GetApp().GetTime().time) + life_time;
}

void OnScreenMessageController::Update() {
    if (!activated) return;
    if (mov) {
        Transform& tr = GetTransform();
        Vector3 p = tr.LocalPosition();
        p.y += speed * GetApp().GetTime().deltaTime;
        tr.SetLocalPosition(p);
    }
    // The comparison is strict: set up at time 10 with a life of 3, a message still shows at
    // exactly 13 and ends on the first later update.
    if (float(GetApp().GetTime().time) > endTime_) MyEnd();
}

void OnScreenMessageController::MyEnd() {
    // Cleared first, because Setup ignores a new message as long as this is true.
    activated = false;
    if (mainGui) mainGui->FreeMessageSlot(id);
    MySetActiveRecursively(&GetGameObject(), false);
}

}  // namespace pw
