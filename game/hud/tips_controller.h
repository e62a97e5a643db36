// TipsController: the tips of a scene, shown in the HUD's info window at the start of a game. The
// scene controller gives it the HUD, starts CheckTips after the start hold and waits for it to end
// before it raises start1.
//
// With display_one_each_load each game start shows one tip, the next one each time (the key
// disp_tips_save holds one more than the index last shown), back to the first after the last; its
// next button closes the window. Without it every start shows all tips, one page per "NextInfo".
// With num_limit, tips show at main_tips_num_limit + 1 game starts (counted under main_tips_save)
// and never again.
//
// Guarantees: an empty list, a count above the limit, or no HUD (or a HUD without its info
// window) ends the check at once with no window, so the start goes on.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"
#include "game/hud/simple_info.h"

namespace pw {

class InGameInfoWindow;
class MainGui;

class TipsController final : public Behaviour {
public:
    // ---- scene data ----
    bool display_one_each_load = false;
    std::vector<SimpleInfo> main_tips;
    bool num_limit = false;
    std::string main_tips_save;      // preference key (int): game starts that showed tips
    int main_tips_num_limit = 0;     // highest count that still shows tips
    std::string disp_tips_save;      // preference key (int): one more than the last tip shown
    int disp_tips_num = 0;
    Ref<MainGui> main_gui;           // set by the scene controller before the check, or by Setup

    static void Reflect(TypeBuilder<TipsController>& t);

    void Setup(MainGui* mainGui);
    Routine CheckTips();
    void NextInfo();
    void DisplayTip(int id);

    // The check has ended (its routine returned); the scene controller waits for it.
    bool Done() const { return done_; }
    int ActualTip() const { return actual_tip_; }

private:
    InGameInfoWindow* Window() const;

    int main_tips_num_ = 0;
    int actual_tip_ = 0;
    bool tip_lock_ = false;
    bool done_ = false;
};

}  // namespace pw
