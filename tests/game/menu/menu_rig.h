// The shipped menu scene, set up: MainMenu loaded in a game App and run until its controller has
// raised start1, with the panels, the panel manager and a tap helper.
#pragma once

#include <memory>
#include <string>

#include "engine/input/input_system.h"
#include "engine/ui/ui_panel_manager.h"
#include "game/game_test_app.h"
#include "game/menu/scene_controller_menu.h"
#include "game/menu/selection_panel.h"
#include "game/menu/selection_panel_track.h"
#include "engine/ui/ui_scroll_list.h"

namespace pw {

struct MenuRig {
    std::unique_ptr<TestApp> app = MakeGameApp();
    SceneController_menu* menu = nullptr;
    UIPanelManager* panels = nullptr;

    // False (test failure) when the menu does not come up.
    bool Open() {
        if (!app->LoadSceneNow("MainMenu")) return false;
        app->RunFrames(1);
        menu = app->FindObjectOfType<SceneController_menu>();
        panels = UIPanelManager::Instance(*app);
        if (!menu || !panels) return false;
        return app->RunUntilOrFail([&] { return menu->start1; }, 60 * 3, "the menu's start1");
    }
    SelectionPanel& Scenario() { return *menu->scenario_panel; }
    SelectionPanel& Mode() { return *menu->gameMode_panel; }
    SelectionPanel& Vehicle() { return *menu->heli_panel; }
    SelectionPanelTrack& Track() { return *menu->track_panel; }
    std::string Current() const { return panels->CurrentPanel() ? panels->CurrentPanel()->name : std::string(); }
    // A tap on the named object, then `seconds` of frames (the button routines and the panel
    // set-ups, which come 0.1 s after a panel comes in).
    void Tap(const std::string& name, double seconds = 0.3) {
        app->GetSystem<InputSystem>()->Tap(name);
        app->RunFor(seconds);
    }
    int Key(const std::string& key) const { return app->Prefs().GetInt(key, -99); }
};

}  // namespace pw
