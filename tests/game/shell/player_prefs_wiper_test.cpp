/*
 * Runs the wiper against a preference store and checks when a stored "player" entry survives. Its
 * fields are filled while its object is inactive, because activation is the moment it reads them
 * and decides. The first test varies key, flag and stored number on a new app each time. The
 * second repeats the run on one store, so the mark left by run 0 must protect run 1.
 */
#include "game/shell/player_prefs_wiper.h"

#include <gtest/gtest.h>

#include "game/game_test_app.h"

namespace pw {
namespace {

TEST(PlayerPrefsWiper, WipesOnceWhenItsKeyHoldsZeroWhateverTheKey) {
    struct Case { const char* key; bool clearPrefs; int stored; bool wipes; } cases[] = {
        {"wipe_v2", true, 0, true}, {"wipe_v2", true, 1, false}, {"wipe_v2", false, 0, false},
        {"", true, 0, true},  // the empty key is a key like any other
        {"", true, 1, false}};
    for (auto c : cases) {
        SCOPED_TRACE(std::string("'") + c.key + "' " + std::to_string(c.stored));
        auto app = MakeGameApp();
        App::Scope scope(*app);
        app->Prefs().SetString("player", "ACE");
        // For 0 nothing is written, so those cases also require a missing key to read as zero.
        if (c.stored) app->Prefs().SetInt(c.key, c.stored);
        GameObject& go = app->CreateObject("Wiper");
        go.SetActive(false);
        auto& wiper = go.AddComponent<PlayerPrefsWiper>();
        wiper.saveName = c.key;
        wiper.clearPrefs = c.clearPrefs;
        go.SetActive(true);  // created: Awake
        EXPECT_EQ(app->Prefs().HasKey("player"), !c.wipes);
        if (c.wipes) { EXPECT_EQ(app->Prefs().GetInt(c.key), 1) << "the next run finds 1 and keeps the store"; }
    }
}

TEST(PlayerPrefsWiper, TheSecondRunKeepsTheStore) {
    auto app = MakeGameApp();
    App::Scope scope(*app);
    for (int run = 0; run < 2; ++run) {
        app->Prefs().SetString("player", "ACE");
        GameObject& go = app->CreateObject("Wiper");
        go.SetActive(false);
        auto& wiper = go.AddComponent<PlayerPrefsWiper>();
        wiper.saveName = "";
        wiper.clearPrefs = true;
        go.SetActive(true);
        EXPECT_EQ(app->Prefs().HasKey("player"), run == 1) << run;
    }
}

}  // namespace
}  // namespace pw
