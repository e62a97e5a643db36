/*
 * Starts the Airfield with a tips object attached and checks which tip the information window
 * shows, what is stored for the next start, and when start1 is raised. Each start loads the scene,
 * copies the tips template, hands the copy to the scene controller and only then releases the
 * start hold. While a tip is up the start waits; closing the last one lets start1 follow. Several
 * starts share one app, and so one preference store, which is how the tip index and the count of
 * starts carry over from one to the next.
 */
#include "game/hud/tips_controller.h"

#include <gtest/gtest.h>

#include "engine/input/input_system.h"
#include "engine/render/text_mesh.h"
#include "game/common/text_handler.h"
#include "game/hud/in_game_info_window.h"
#include "hud_rig.h"

namespace pw {
namespace {

// One game start of the shipped Airfield with the shipped tips: loaded to start0, the tips handed
// to the scene controller, the start hold released.
struct TipsRig : HudRig {
    // Both pointers belong to the latest start and are set again by every StartGame().
    TipsController* tips = nullptr;
    InGameInfoWindow* window = nullptr;

    // The adjust callback changes the copy, not the template, and runs before the scene controller
    // gets it, so the tips are already in their final state when the hold is released. The wait
    // ends on either outcome, because a start without tips goes straight to start1 and shows no
    // window.
    bool StartGame(const std::function<void(TipsController&)>& adjust = {}) {
        if (!Load()) return false;
        auto* tpl = app->GetResources().Load<GameObject>("Hud/Tips");
        GameObject* copy = tpl ? app->Instantiate(*tpl) : nullptr;
        tips = copy ? copy->GetComponent<TipsController>() : nullptr;
        window = gui->inGameInfo.Get();
        if (!tips || !window) return false;
        if (adjust) adjust(*tips);
        sc->tipController = tips;
        sc->ReleaseStartHold();
        return app->RunUntilOrFail([&] { return sc->start1 || window->GetGameObject().ActiveSelf(); }, 120,
                                   "a tip or start1");
    }
    // Meaningful only after a StartGame() that returned true, since window is null before that.
    bool Showing() const { return window->GetGameObject().ActiveSelf(); }
    std::string Shown() const { return window->content ? window->content->text : ""; }
    // Wraps the tip with the window's own line length, so a comparison tells which tip is shown
    // and is not upset by line breaks.
    std::string Expected(int tip) const {
        return TextHandler::Wrap(tips->main_tips[size_t(tip)].content, window->content_length, 0);
    }
    // The next button, tapped through the touch input, past the window's cool-down.
    void TapNext() {
        // A tap inside the window's cool-down would be ignored, so the wait comes first; the
        // frames after the tap let the press take effect.
        app->RunFor(0.35);
        app->GetSystem<InputSystem>()->Tap("InfoNextButton");
        app->RunFrames(3);
    }
};

TEST(TipsController, TheShippedTipsShowOneTipPerStartInTurnForTheFirstFiveStarts) {
    TipsRig r;
    // The fifth start finds index 4 stored, one past the last tip, and begins again at 0. It is
    // still allowed with a limit of 4, because the count stored before it is 4 and only a count
    // above the limit ends the tips: the sixth start finds 5.
    const int expected[] = {0, 1, 2, 3, 0, -1, -1};  // -1: no tips at that start
    for (int start = 0; start < int(std::size(expected)); ++start) {
        SCOPED_TRACE(start + 1);
        ASSERT_TRUE(r.StartGame());
        ASSERT_TRUE(r.tips->display_one_each_load && r.tips->num_limit);
        ASSERT_EQ(r.tips->main_tips.size(), 4u);
        ASSERT_EQ(r.tips->main_tips_num_limit, 4);
        PreferenceStore& prefs = r.app->Prefs();
        if (expected[start] < 0) {
            EXPECT_TRUE(r.sc->start1);
            EXPECT_FALSE(r.Showing());
            continue;
        }
        ASSERT_TRUE(r.Showing());
        EXPECT_FALSE(r.sc->start1) << "the start waits for the tips";
        EXPECT_EQ(r.tips->ActualTip(), expected[start]);
        EXPECT_EQ(r.Shown(), r.Expected(expected[start]));
        // The stored index is the tip after the one shown, not yet wrapped: after tip 3 it is 4.
        EXPECT_EQ(prefs.GetInt(r.tips->disp_tips_save), expected[start] + 1);
        EXPECT_EQ(prefs.GetInt(r.tips->main_tips_save), start + 1);
        r.TapNext();
        EXPECT_FALSE(r.Showing()) << "one tip per start: next closes the window";
        ASSERT_TRUE(r.app->RunUntilOrFail([&] { return r.sc->start1; }, 30, "start1"));
    }
}

TEST(TipsController, WithoutOneEachLoadEveryStartPagesThroughAllTipsFromTheFirst) {
    TipsRig r;
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start + 1);
        // Cuts the four shipped tips to three and gives the last a text of its own. With both
        // switches off neither the stored index nor the count matters, so the second start must
        // begin at page 0 again.
        ASSERT_TRUE(r.StartGame([](TipsController& t) {
            t.display_one_each_load = false;
            t.num_limit = false;
            t.main_tips.resize(3);
            t.main_tips[2].content = "The third tip.";
        }));
        for (int page = 0; page < 3; ++page) {
            ASSERT_TRUE(r.Showing()) << page;
            EXPECT_EQ(r.tips->ActualTip(), page);
            EXPECT_EQ(r.Shown(), r.Expected(page));
            EXPECT_FALSE(r.sc->start1);
            // On the first two pages this turns the page; on the third it closes the window, which
            // the check after the loop relies on.
            r.TapNext();
        }
        EXPECT_FALSE(r.Showing());
        ASSERT_TRUE(r.app->RunUntilOrFail([&] { return r.sc->start1; }, 30, "start1"));
    }
}

TEST(TipsController, AStoredIndexPicksTheTipAndTheOneAfterTheLastIsTheFirst) {
    TipsRig r;
    // One tip per start stays switched on; only the limit is lifted, so the index alone decides
    // which tip is shown.
    auto three = [](TipsController& t) {
        t.num_limit = false;
        t.main_tips.resize(3);
    };
    // Written before the tips exist, hence the literal key, which is compared with the tips' own
    // key after the start. With three tips, index 2 shows the last and stores 3, and the next
    // start turns 3 into 0.
    r.app->Prefs().SetInt("tips_next_index", 2);
    ASSERT_TRUE(r.StartGame(three));
    ASSERT_EQ(r.tips->disp_tips_save, "tips_next_index");
    EXPECT_EQ(r.tips->ActualTip(), 2);
    EXPECT_EQ(r.app->Prefs().GetInt("tips_next_index"), 3);
    r.TapNext();
    ASSERT_TRUE(r.app->RunUntilOrFail([&] { return r.sc->start1; }, 30, "start1"));
    ASSERT_TRUE(r.StartGame(three));
    EXPECT_EQ(r.tips->ActualTip(), 0);
}

TEST(TipsController, NothingToShowOrNowhereToShowItRaisesStart1WithoutAWindow) {
    // An empty list is a normal case and logs nothing, while a missing HUD logs one error. Both
    // must still raise start1, or the game would wait for tips that can't be closed.
    struct Case {
        const char* what;
        bool emptyList, noHud;
        int errors;
    } cases[] = {{"an empty tip list", true, false, 0}, {"no HUD", false, true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TipsRig r;
        ASSERT_TRUE(r.Load());
        GameObject* copy = r.app->Instantiate(*r.app->GetResources().Load<GameObject>("Hud/Tips"));
        auto* tips = copy->GetComponent<TipsController>();
        if (c.emptyList) tips->main_tips.clear();
        // Clears only the scene controller's reference. The rig's own gui pointer still reaches
        // the window, which the check below uses to see that it stayed hidden.
        if (c.noHud) r.sc->main_gui = nullptr;
        r.sc->tipController = tips;
        // Taken after loading, so only errors raised from the release of the hold onwards are
        // counted.
        int errorsBefore = r.app->ErrorCount();
        r.sc->ReleaseStartHold();
        ASSERT_TRUE(r.app->RunUntilOrFail([&] { return r.sc->start1; }, 60, "start1"));
        EXPECT_TRUE(tips->Done());
        EXPECT_FALSE(r.gui->inGameInfo->GetGameObject().ActiveSelf());
        EXPECT_EQ(r.app->ErrorCount() - errorsBefore, c.errors);
        if (c.noHud) {
            EXPECT_TRUE(r.app->HasLog("TipsController: no HUD; the tips are skipped"));
        }
    }
}

}  // namespace
}  // namespace pw
