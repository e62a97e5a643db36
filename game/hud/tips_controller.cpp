/*
 * Pages through the tips with a coroutine and a message handler that meet at tip_lock_. CheckTips
 * picks the first page, shows it and then idles frame by frame; NextInfo turns the pages and,
 * after the last one, hides the window and sets tip_lock_, which lets the coroutine end. Both work
 * on actual_tip_, which CheckTips must set before NextInfo advances it.
 */
#include "game/hud/tips_controller.h"

#include "engine/core/app.h"
#include "engine/prefs/preference_store.h"
#include "game/common/my_set_active_recursively.h"
#include "game/hud/in_game_info_window.h"
#include "game/hud/main_gui.h"

namespace pw {

void TipsController::Reflect(TypeBuilder<TipsController>& t) {
    PW_FIELD(t, display_one_each_load);
    PW_FIELD(t, main_tips);
    PW_FIELD(t, num_limit);
    PW_FIELD(t, main_tips_save);
    PW_FIELD(t, main_tips_num_limit);
    PW_FIELD(t, disp_tips_save);
    PW_FIELD(t, disp_tips_num);
    PW_FIELD(t, main_gui);
    PW_MESSAGE(t, NextInfo);
}

void TipsController::Setup(MainGui* mainGui) { main_gui = mainGui; }

InGameInfoWindow* TipsController::Window() const { return main_gui ? main_gui->inGameInfo.Get() : nullptr; }

Routine TipsController::CheckTips() {
    done_ = false;
    tip_lock_ = false;
    App& app = GetApp();
    InGameInfoWindow* window = Window();
    if (!window) {
        // Nothing to show the tips in: the start must not wait for a page nobody can turn.
        Log::Error(std::string("TipsController: ") + (main_gui ? "the HUD has no info window" : "no HUD") +
                   "; the tips are skipped");
        done_ = true;
        co_return;
    }
    window->control_obj = &GetGameObject();
    actual_tip_ = 0;
    if (display_one_each_load) {
        disp_tips_num = app.Prefs().GetInt(disp_tips_save);
        // The saved number is already the next index. With 3 tips, a saved 2 shows the last tip,
        // which saves 3; that fails the upper test, so the following start is back at 0.
        if (disp_tips_num > 0 && disp_tips_num < int(main_tips.size())) actual_tip_ = disp_tips_num;
    }
    if (num_limit) {
        main_tips_num_ = app.Prefs().GetInt(main_tips_save);
        // The test is "greater than", so a limit of 2 lets the stored counts 0, 1 and 2 through.
        if (main_tips_num_ > main_tips_num_limit) {
            done_ = true;
            co_return;
        }
        app.Prefs().SetInt(main_tips_save, main_tips_num_ + 1);
    }
    if (main_tips.empty()) {
        done_ = true;
        co_return;
    }
    DisplayTip(actual_tip_);
    while (!tip_lock_) co_await NextFrame();
    done_ = true;
}

void TipsController::DisplayTip(int id) {
    if (id < 0 || id >= int(main_tips.size())) return;
    InGameInfoWindow* window = Window();
    if (!window) return;
    if (!window->GetGameObject().ActiveSelf()) MySetActiveRecursively(&window->GetGameObject(), true);
    main_tips_num_ = id + 1;
    actual_tip_ = id;
    if (!disp_tips_save.empty()) GetApp().Prefs().SetInt(disp_tips_save, id + 1);
    window->UpdatePanel(main_tips[size_t(id)]);
}

void TipsController::NextInfo() {
    ++actual_tip_;
    // With display_one_each_load the first call already falls through to the close below.
    if (actual_tip_ < int(main_tips.size()) && !display_one_each_load) {
        DisplayTip(actual_tip_);
        return;
    }
    if (InGameInfoWindow* window = Window()) MySetActiveRecursively(&window->GetGameObject(), false);
    tip_lock_ = true;
}

}  // namespace pw
