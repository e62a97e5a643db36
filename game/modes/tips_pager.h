// TipsPager: the tip pages of a track in the HUD's tips window (MainGui.inGameInfo).
// TrackDescription(id) opens the window on page id; NextInfo turns to the next page or, after the
// last, hides the window and 0.2 s later marks the tips closed; ShowTips runs the frame's tips
// step (0.1 s, page 0, 0.1 s, then until the player has closed them). The window's next button
// sends "NextInfo" to the mode object given as its control object. The pager shows and fills the
// window (InGameInfoWindow) and keeps the page shown, which tests read.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/routines/routine.h"
#include "game/hud/in_game_info_window.h"
#include "game/hud/simple_info.h"

namespace pw {

class TipsPager {
public:
    bool info_check = false;  // tip pages are open
    int actual_info = 0;      // the page shown

    // Runs the tips step of a scene start and ends when the player has closed the last page.
    Routine ShowTips(const std::vector<SimpleInfo>& tips, GameObject& controlObj);
    void TrackDescription(const std::vector<SimpleInfo>& tips, int id);
    Routine NextInfo(const std::vector<SimpleInfo>& tips);

    const std::string& Title() const { return title_; }
    const std::string& Content() const { return content_; }
    GameObject* ControlObject() const { return control_obj_.Get(); }
    int PagesShown() const { return pagesShown_; }

private:
    void ShowWindow(bool on);

    Ref<InGameInfoWindow> window_;
    Ref<GameObject> control_obj_;
    std::string title_, content_;
    int pagesShown_ = 0;
};

}  // namespace pw
