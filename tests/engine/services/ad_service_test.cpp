/*
 * Drives AdService by hand through its cycle of load, show and close, with time passing only
 * through Update. Load starts a request, Update counts down its delay and reports the result, Show
 * uses up the loaded ad, and a later Update or a call to Close ends it. Recorder puts callbacks
 * and mute changes into one list, so the tests check their order as well as their number. The
 * Script calls fix results and times in advance and must come before the load or show they are
 * meant for.
 */
#include "engine/services/ad_service.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "support/captured_log.h"

namespace pw {
namespace {

// Records every callback and mute change in one sequence.
struct Recorder {
    std::vector<std::string> seen;
    // The handlers hold `this`, so a Recorder must not be copied or moved, and it must exist as
    // long as the service may call back. A test that needs a handler of its own sets it after
    // constructing the Recorder, replacing the one set here.
    explicit Recorder(AdService& ads) {
        ads.onLoaded = [this] { seen.push_back("loaded"); };
        ads.onFailed = [this](std::string error) { seen.push_back("failed:" + error); };
        ads.onOpened = [this] { seen.push_back("opened"); };
        ads.onClosed = [this] { seen.push_back("closed"); };
        ads.SetMuteHook([this](bool muted) { seen.push_back(muted ? "mute" : "unmute"); });
    }
};

using Seq = std::vector<std::string>;

TEST(AdService, UnscriptedLoadSucceedsAfterHalfASecondAndShowClosesAfterTwo) {
    AdService ads;
    Recorder rec(ads);
    ads.Initialize("app-1");
    ads.Load("unit-1");
    EXPECT_TRUE(ads.IsLoading());
    ads.Update(0.4f);
    EXPECT_FALSE(ads.IsLoaded());
    EXPECT_TRUE(rec.seen.empty());
    // The total is now 0.6 s, past the default load delay of 0.5 s; the 0.4 s before was short of
    // it.
    ads.Update(0.2f);
    EXPECT_TRUE(ads.IsLoaded());
    EXPECT_EQ(rec.seen, Seq({"loaded"}));

    ASSERT_TRUE(ads.Show());
    EXPECT_TRUE(ads.IsShowing());
    // Showing uses up the loaded ad, so another show needs another load.
    EXPECT_FALSE(ads.IsLoaded());
    // The mute comes before the opened callback, so the sound is already off when the game's
    // handler runs.
    EXPECT_EQ(rec.seen, Seq({"loaded", "mute", "opened"}));
    for (int i = 0; i < 19; ++i) ads.Update(0.1f);  // 1.9 s
    EXPECT_TRUE(ads.IsShowing());
    // The total is about 2.05 s, clearly past the 2 s limit, so rounding in the sum of float steps
    // cannot decide the result.
    ads.Update(0.15f);
    EXPECT_FALSE(ads.IsShowing());
    EXPECT_EQ(rec.seen, Seq({"loaded", "mute", "opened", "unmute", "closed"}));
    ads.Update(10.0f);
    EXPECT_EQ(rec.seen.size(), 5u);  // nothing more happens
}

TEST(AdService, ScriptedFailureReportsItsErrorAndNeverMutes) {
    AdService ads;
    Recorder rec(ads);
    ads.Initialize("app-1");
    // The arguments are the outcome, the delay in seconds and the error text that onFailed
    // receives.
    ads.ScriptNextLoad(false, 1.0f, "no fill");
    ads.Load("unit-1");
    ads.Update(0.9f);
    EXPECT_TRUE(rec.seen.empty());
    ads.Update(0.2f);
    EXPECT_EQ(rec.seen, Seq({"failed:no fill"}));
    EXPECT_FALSE(ads.IsLoaded());
    EXPECT_FALSE(ads.IsLoading());
    EXPECT_FALSE(ads.Show());
    ads.Update(5.0f);
    EXPECT_EQ(rec.seen, Seq({"failed:no fill"}));
}

TEST(AdService, ClosedAdReloadsLikeTheGameDoesAndMuteIsBalanced) {
    AdService ads;
    Recorder rec(ads);
    // This replaces the Recorder's handler, so it has to record "closed" itself. It runs inside
    // Update, so the new load starts while the service is still handling the close.
    ads.onClosed = [&] {
        rec.seen.push_back("closed");
        ads.Load("unit-1");  // keep one ad loading at all times
    };
    ads.Initialize("app-1");
    // The first script serves the load below, the second the reload made by the close handler.
    ads.ScriptNextLoad(true, 0.0f);
    ads.ScriptNextLoad(true, 0.3f);
    ads.ScriptShowDuration(5.0f);
    ads.Load("unit-1");
    // Load does not report by itself even with a zero delay; an Update is needed, and a step of
    // zero is enough.
    ads.Update(0.0f);
    ASSERT_TRUE(ads.IsLoaded());
    ASSERT_TRUE(ads.Show());
    EXPECT_FALSE(ads.Show());  // already showing
    ads.Update(4.9f);
    EXPECT_TRUE(ads.IsShowing());
    // 4.9 + 0.2 = 5.1 s passes the scripted 5 s, so the close and the reload both happen within
    // this call.
    ads.Update(0.2f);
    EXPECT_FALSE(ads.IsShowing());
    EXPECT_TRUE(ads.IsLoading());
    EXPECT_FALSE(ads.IsLoaded()) << "the reload started by the close handler must wait its own delay";
    ads.Update(0.3f);
    EXPECT_TRUE(ads.IsLoaded());
    EXPECT_EQ(rec.seen, Seq({"loaded", "mute", "opened", "unmute", "closed", "loaded"}));
    EXPECT_EQ(ads.LoadCount(), 2);
    EXPECT_EQ(ads.ShowCount(), 1);
}

TEST(AdService, ScriptsApplyInOrderThenTheDefaultReturns) {
    AdService ads;
    Recorder rec(ads);
    ads.Initialize("app-1");
    ads.ScriptNextLoad(false, 0.0f, "first");
    // Without an error text the service reports "no ad available".
    ads.ScriptNextLoad(false, 0.0f);
    ads.ScriptNextLoad(true, 0.0f);
    // Four loads meet three scripts. The fourth falls back to the default half second, so a zero
    // step leaves it pending until the Update(0.5f) below.
    for (int i = 0; i < 4; ++i) {
        ads.Load("unit");
        ads.Update(0.0f);
    }
    EXPECT_EQ(rec.seen, Seq({"failed:first", "failed:no ad available", "loaded"}));
    ads.Update(0.5f);
    EXPECT_EQ(rec.seen, Seq({"failed:first", "failed:no ad available", "loaded", "loaded"}));
}

TEST(AdService, RetryingAtOnceOnFailureGivesOneAttemptPerUpdate) {
    AdService ads;
    int failures = 0;
    // The handler starts a load from inside Update. That load must wait for the next Update even
    // with a zero delay, or a single call would run through all the scripted failures. Three
    // updates therefore give three failures and leave a fourth load pending.
    ads.onFailed = [&](std::string) {
        ++failures;
        ads.Load("unit");
    };
    ads.Initialize("app-1");
    for (int i = 0; i < 5; ++i) ads.ScriptNextLoad(false, 0.0f);
    ads.Load("unit");
    for (int i = 0; i < 3; ++i) ads.Update(0.0f);
    EXPECT_EQ(failures, 3);
    EXPECT_TRUE(ads.IsLoading());
}

TEST(AdService, LoadBeforeInitializeFails) {
    CapturedLog log;
    AdService ads;
    Recorder rec(ads);
    ads.ScriptNextLoad(true, 0.0f);  // kept for the first load that reaches the network
    ads.Load("unit-1");
    // The error is logged at once, but the failure callback still waits for the next Update.
    EXPECT_EQ(log.logger.Count("not initialized", LogLevel::Error), 1);
    ads.Update(0.0f);
    EXPECT_EQ(rec.seen, Seq({"failed:ad service not initialized"}));
    EXPECT_FALSE(ads.IsLoaded());
    ads.Initialize("app-1");
    ads.Load("unit-1");
    // A default load would need half a second, so success after a zero step shows that the script
    // was not spent on the refused load.
    ads.Update(0.0f);
    EXPECT_TRUE(ads.IsLoaded());
}

TEST(AdService, BadIdsAreRefused) {
    CapturedLog log;
    AdService ads;
    Recorder rec(ads);
    ads.Initialize("");
    EXPECT_FALSE(ads.IsInitialized());
    ads.Initialize("app-1");
    ads.Load("");
    ads.Update(1.0f);
    EXPECT_EQ(rec.seen, Seq({"failed:empty ad unit id"}));
    // One error comes from the empty app id and one from the empty unit id.
    EXPECT_EQ(log.logger.Count("", LogLevel::Error), 2);
}

TEST(AdService, ShowWithoutALoadedAdDoesNothing) {
    AdService ads;
    Recorder rec(ads);
    EXPECT_FALSE(ads.Show());
    ads.Initialize("app-1");
    ads.Load("unit-1");
    EXPECT_FALSE(ads.Show());  // still loading
    EXPECT_TRUE(rec.seen.empty());
    EXPECT_FALSE(ads.IsShowing());
}

TEST(AdService, LoadingAgainReplacesTheLoadedAd) {
    AdService ads;
    Recorder rec(ads);
    ads.Initialize("app-1");
    ads.Load("unit-1");
    ads.Update(0.5f);
    ASSERT_TRUE(ads.IsLoaded());
    ads.Load("unit-2");
    EXPECT_FALSE(ads.IsLoaded());
    // The unit id changes when the load is asked for, not when it completes.
    EXPECT_EQ(ads.UnitId(), "unit-2");
    ads.Update(0.5f);
    EXPECT_TRUE(ads.IsLoaded());
    EXPECT_EQ(rec.seen, Seq({"loaded", "loaded"}));
}

TEST(AdService, CloseEndsAShowingAdEarly) {
    AdService ads;
    Recorder rec(ads);
    ads.Initialize("app-1");
    ads.Load("unit-1");
    ads.Update(0.5f);
    ASSERT_TRUE(ads.Show());
    ads.Close();
    EXPECT_FALSE(ads.IsShowing());
    // No ad is showing any more, so a second Close must not repeat the unmute or the callback.
    ads.Close();
    EXPECT_EQ(rec.seen, Seq({"loaded", "mute", "opened", "unmute", "closed"}));
}

TEST(AdService, BadTimeStepsDoNotRunTimeBack) {
    AdService ads;
    Recorder rec(ads);
    ads.Initialize("app-1");
    ads.Load("unit-1");
    // Neither this step nor the NaN may count. Applied, -100 would put the load 100 s further
    // away, and a NaN in a timer makes every later comparison false. Only 0.4 + 0.1 = 0.5 s is
    // counted.
    ads.Update(-100.0f);
    ads.Update(std::numeric_limits<float>::quiet_NaN());
    ads.Update(0.4f);
    EXPECT_FALSE(ads.IsLoaded());
    ads.Update(0.1f);
    EXPECT_TRUE(ads.IsLoaded());
}

TEST(AdService, TheApplicationMuteGoesThroughTheHookAndIsKept) {
    AdService ads;
    Recorder rec(ads);
    EXPECT_FALSE(ads.ApplicationMuted());
    ads.SetApplicationMuted(true);
    EXPECT_TRUE(ads.ApplicationMuted());
    ads.SetApplicationMuted(false);
    EXPECT_FALSE(ads.ApplicationMuted());
    // The game's own mute uses the same hook and flag as a showing ad.
    EXPECT_EQ(rec.seen, Seq({"mute", "unmute"}));
    ads.Initialize("app-1");
    ads.Load("unit-1");
    ads.Update(0.5f);
    ASSERT_TRUE(ads.Show());
    EXPECT_TRUE(ads.ApplicationMuted()) << "a showing ad mutes";
    ads.Close();
    EXPECT_FALSE(ads.ApplicationMuted());
}

TEST(AdService, TheBannerNeedsAUnitId) {
    CapturedLog log;
    AdService ads;
    ads.ShowBanner("");
    EXPECT_FALSE(ads.BannerShown());
    EXPECT_EQ(log.logger.Count("a banner needs an ad unit id"), 1);
    // The banner is separate from the load cycle: Initialize is not called in this test.
    ads.ShowBanner("banner-1");
    EXPECT_TRUE(ads.BannerShown());
    ads.HideBanner();
    EXPECT_FALSE(ads.BannerShown());
}

}  // namespace
}  // namespace pw
