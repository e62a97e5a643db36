// The shipped menu's start button: a tap on it starts the choice stored under the menu's keys; a
// stored choice outside the catalogue is one error line and the menu stays.
#include <gtest/gtest.h>

#include "engine/input/input_system.h"
#include "game/game_test_app.h"
#include "game/menu/scene_controller_menu.h"
#include "game/shell/persistance_controller.h"

namespace pw {
namespace {

TEST(MenuStartButton, ATapStartsTheStoredChoiceAndAChoiceOutsideTheCatalogueLeavesTheMenu) {
    struct Case { const char* what; int mode, track, vehicle; bool starts; } cases[] = {
        {"airliner, second track, Cub", 1, 1, 3, true},
        {"no such mode", 7, 0, 0, false},
        {"no such vehicle", 0, 0, 40, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto app = MakeGameApp();
        app->Prefs().SetInt("scenario_choice", 0);
        app->Prefs().SetInt("gameMode_choice", c.mode);
        app->Prefs().SetInt("track_choice", c.track);
        app->Prefs().SetInt("vehicle_choice", c.vehicle);
        ASSERT_TRUE(app->LoadSceneNow("MainMenu"));
        app->RunFrames(2);
        app->GetSystem<InputSystem>()->Tap("PlayButton");
        app->RunFor(0.5);
        EXPECT_EQ(app->ActiveSceneName() != "MainMenu", c.starts) << app->ActiveSceneName();
        EXPECT_EQ(app->LogCount("is outside the catalogue; no game started"), c.starts ? 0 : 1);
        if (c.starts) {
            PersistanceController* carrier = PersistanceController::Instance();
            ASSERT_NE(carrier, nullptr);
            EXPECT_EQ(carrier->gameMode_resource, "Airbus");
            EXPECT_EQ(carrier->actual_trackName, "Short hop");
            EXPECT_EQ(carrier->vehicle_resource, "Cub");
        }
    }
}

}  // namespace
}  // namespace pw
