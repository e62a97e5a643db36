/*
 * A scripted press of the back key must set the app's quit request, and three frames without input
 * come first to show that spawning the object doesn't.
 */
#include <gtest/gtest.h>

#include "engine/input/input_system.h"
#include "game/game_test_app.h"
#include "game/shell/android_quit.h"

namespace pw {
namespace {

TEST(AndroidQuit, TheBackKeyQuitsTheGame) {
    auto app = MakeGameApp();
    app->Spawn<AndroidQuit>("AndroidQuit");
    app->RunFrames(3);
    EXPECT_FALSE(app->QuitRequested());
    std::vector<std::string> errors;
    app->GetSystem<InputSystem>()->PlayScript(InputScript::Parse("0.2 back\n", errors));
    ASSERT_TRUE(errors.empty());
    app->RunFor(1.0);
    EXPECT_TRUE(app->QuitRequested());
}

}  // namespace
}  // namespace pw
