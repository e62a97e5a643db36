/*
 * Writes a title and a fitted body text to two text meshes, empties them on request, and hands
 * next requests to SendNextInfo.
 */
#include "game/hud/in_game_info_window.h"

#include "engine/render/text_mesh.h"
#include "game/hud/window_helpers.h"

namespace pw {

void InGameInfoWindow::Reflect(TypeBuilder<InGameInfoWindow>& t) {
    PW_FIELD(t, title);
    PW_FIELD(t, content);
    PW_FIELD(t, control_obj);
    PW_FIELD(t, content_length);
    PW_FIELD(t, next_stop_time);
    PW_MESSAGE(t, MyNext);
    PW_MESSAGE(t, ClearPanel);
}

void InGameInfoWindow::UpdatePanel(const std::string& title_, const std::string& content_) {
    content_t_ = FitText(content_, content_length, cnt_);
    if (content) content->text = content_t_;
    // An empty title keeps the one on show, whereas empty content still goes through FitText and
    // replaces the body text.
    if (!title_.empty() && title) title->text = title_;
}

void InGameInfoWindow::ClearPanel() {
    content_t_.clear();
    if (title) title->text.clear();
    if (content) content->text.clear();
}

void InGameInfoWindow::MyNext() { SendNextInfo(GetApp(), control_obj.Get(), next_stop_time, kNextCooldownSeconds); }

}  // namespace pw
