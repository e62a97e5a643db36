/*
 * Tip pages are shown one at a time, with info_check as the link between two coroutines: ShowTips
 * waits on it while NextInfo turns the pages and clears it after the last.
 */
#include "game/modes/tips_pager.h"

#include "engine/core/app.h"
#include "game/common/my_set_active_recursively.h"
#include "game/hud/main_gui.h"

namespace pw {

// Both references are used after the first wait, so the tips and the object must outlive it.
Routine TipsPager::ShowTips(const std::vector<SimpleInfo>& tips, GameObject& controlObj) {
    co_await Wait(0.1);
    control_obj_ = &controlObj;
    TrackDescription(tips, 0);
    co_await Wait(0.1);
    co_await Until([this] { return !info_check; });
}

void TipsPager::ShowWindow(bool on) {
    if (!window_)
        if (MainGui* gui = MainGui::Instance()) window_ = gui->inGameInfo;
    if (window_) MySetActiveRecursively(&window_->GetGameObject(), on);
}

void TipsPager::TrackDescription(const std::vector<SimpleInfo>& tips, int id) {
    info_check = true;
    ShowWindow(true);
    title_.clear();
    content_.clear();
    actual_info = id;
    // With no tips the window still opens blank in the kept text, and the next press closes it.
    if (id < 0 || id >= int(tips.size())) return;
    title_ = tips[size_t(id)].title;
    content_ = tips[size_t(id)].content;
    ++pagesShown_;
    if (window_) {
        window_->control_obj = control_obj_;
        window_->UpdatePanel(tips[size_t(id)]);
    }
}

Routine TipsPager::NextInfo(const std::vector<SimpleInfo>& tips) {
    if (!info_check) co_return;  // no pages open: a stray press
    ++actual_info;
    // With 2 tips, the first press moves from 0 to 1 and shows that page; the second reaches 2 and
    // closes.
    if (actual_info < int(tips.size())) {
        TrackDescription(tips, actual_info);
        co_return;
    }
    ShowWindow(false);
    co_await Wait(0.2);
    // Cleared last, since this is what lets ShowTips end.
    info_check = false;
}

}  // namespace pw
