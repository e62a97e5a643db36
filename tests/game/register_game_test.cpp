// The game's registration: a TestApp has every game folder registered, once.
#include "game/register_game.h"

#include <gtest/gtest.h>

#include "game/controls/controls.h"
#include "support/test_app.h"

namespace pw {
namespace {

TEST(RegisterGame, ATestAppHasEveryGameFolderRegisteredOnce) {
    TestApp app;
    for (const char* folder : {"cameras", "common", "controls", "flight", "game_scene", "hud", "menu", "modes", "multiplayer",
                               "services", "shell", "vr"}) {
        SCOPED_TRACE(folder);
        EXPECT_TRUE(app.Types().HasModule(folder));
    }
    // Looking up single types shows that the folders' registration really added their classes,
    // beyond the module names checked above.
    for (const char* type : {"TextHandler", "InputController", "PlaneController", "SceneController_game",
                             "SceneController_menu", "MainGui", "GuiController", "GameModeController", "MultiplayerNetworkController",
                             "AdController", "PersistanceController", "VR_WaterBombUI"}) {
        SCOPED_TRACE(type);
        EXPECT_NE(app.Types().Find(type), nullptr);
    }
    // The system's pointer and the type count are taken before the second registration. A replaced
    // system would change the pointer, and types added twice would raise the count, so both
    // comparisons below are needed.
    ControlsSystem* controls = app.GetSystem<ControlsSystem>();
    size_t types = app.Types().All().size();
    RegisterGame(app);
    EXPECT_EQ(app.Types().All().size(), types) << "registering twice changes nothing";
    EXPECT_EQ(app.GetSystem<ControlsSystem>(), controls);
}

}  // namespace
}  // namespace pw
