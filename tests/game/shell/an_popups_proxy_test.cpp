/*
 * Two calls, one with a title and text and one with empty strings, must leave the log count and
 * the error count unchanged.
 */
#include "game/shell/an_popups_proxy.h"

#include <gtest/gtest.h>

#include "game/game_test_app.h"

namespace pw {
namespace {

TEST(AN_PopupsProxy, ShowingAMessageDoesNothingOnThisPlatform) {
    auto app = MakeGameApp();
    App::Scope scope(*app);
    int lines = app->LogCount("");
    AN_PopupsProxy::showMessage("Title", "Text");
    AN_PopupsProxy::showMessage("", "");
    EXPECT_EQ(app->LogCount(""), lines);
    EXPECT_EQ(app->ErrorCount(), 0);
}

}  // namespace
}  // namespace pw
