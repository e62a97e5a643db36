/*
 * Runs the ad controller against a simulated ad service and checks its cycle of load, wait, show
 * and close through counts of loads, shows, backdrops, log lines and analytics events. A granted
 * request puts up a backdrop, waits three real seconds, mutes the sound and shows the ad a frame
 * later; closing the ad unmutes and starts the next load. Other tests disturb that cycle with a
 * request that comes too early or twice, a failed load, an ad lost during the wait or a disabled
 * controller. The last test goes through the real menu and game scenes instead of the small rig.
 */
#include "game/services/ad_controller.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_system.h"
#include "engine/render/text_mesh.h"
#include "engine/services/services_system.h"
#include "game/game_test_app.h"
#include "game/hud/game_end_window.h"
#include "game/hud/hud_rig.h"

namespace pw {
namespace {

// The shipped ad controller (its template, as the menu holds it) on the simulated ad service.
struct AdRig {
    // The app owns what the raw pointers below refer to, so they are valid only as long as it
    // lives.
    std::unique_ptr<TestApp> app = MakeGameApp();
    AdController* ads = nullptr;
    AdService* service = nullptr;
    AudioSystem* audio = nullptr;

    // Passing false leaves the controller as it is before its first ad has loaded. A constructor
    // cannot stop the test, so each test asserts Ready() or ads before going on.
    explicit AdRig(bool waitLoaded = true) {
        service = &ServicesSystem::Of(*app)->Ads();
        audio = app->GetSystem<AudioSystem>();
        if (auto* tpl = app->GetResources().Load<GameObject>("Shell/AdController")) app->Instantiate(*tpl);
        // The controller is taken from the app's instance registry, where the tests also check
        // that a second copy does not replace it.
        ads = app->Instances().Get<AdController>().Get();
        if (waitLoaded && ads) app->RunUntilOrFail([&] { return ads->areInterstitialsReady; }, 120, "the first ad loaded");
    }
    bool Ready() const { return ads && service && audio && service->IsLoaded(); }
    // Backdrops are counted by the name of the instantiated copy, so a second one left behind
    // shows up as 2.
    int Backdrops() const {
        int n = 0;
        for (GameObject* o : app->AllSceneObjects(true)) n += o->name == "LoadingAdBG(Clone)";
        return n;
    }
    bool Muted() const { return audio->ApplicationMute(); }
    double Now() const { return app->GetTime().realtimeSinceStartup; }
    // This counts the analytics events; the service's ShowCount counts the ads themselves. The
    // tests check both, since either could happen without the other.
    int Shown() { return CountEvents(*app, "showInterstitial"); }
};

TEST(AdController, TheShippedControllerLoadsOneInterstitialAtStart) {
    AdRig r;
    ASSERT_TRUE(r.Ready());
    EXPECT_TRUE(r.service->IsInitialized()) << "initialised with the template's application id";
    EXPECT_EQ(r.service->UnitId(), r.ads->interstitialAdUnitId);
    EXPECT_EQ(r.service->LoadCount(), 1);
    EXPECT_TRUE(r.ads->AreInterstitialsReady());
    EXPECT_EQ(r.app->LogCount("Interstitial loaded!"), 1);
    EXPECT_EQ(r.app->ErrorCount(), 0);
}

TEST(AdController, ARequestBeforeTheAdHasLoadedShowsNothingAndMakesNoBackdrop) {
    AdRig r(false);
    ASSERT_TRUE(r.ads);
    r.ads->ShowInterstitialAd(false);
    // The first flag in this line says whether ads are enabled and the second whether one is
    // loaded. Here the controller is enabled but has no ad yet.
    EXPECT_EQ(r.app->LogCount("ShowInterstitialAd: True : False"), 1);
    EXPECT_EQ(r.Backdrops(), 0);
    EXPECT_FALSE(r.ads->ShowPending());
    // Five seconds outlast the three-second wait, so a request that had been kept for later would
    // have shown its ad by now.
    r.app->RunFor(5);
    EXPECT_EQ(r.service->ShowCount(), 0) << "nothing is queued";
    EXPECT_EQ(r.Shown(), 0);
}

TEST(AdController, DisabledOnlyLogsUnlessForced) {
    AdRig r;
    ASSERT_TRUE(r.Ready());
    r.ads->Disable();
    EXPECT_TRUE(r.ads->Disabled());
    r.ads->ShowInterstitialAd(false);
    EXPECT_EQ(r.app->LogCount("ShowInterstitialAd: False : True"), 1);
    EXPECT_EQ(r.Backdrops(), 0);
    // This again runs past the three-second wait, so a show that was merely delayed would be
    // noticed.
    r.app->RunFor(4);
    EXPECT_EQ(r.service->ShowCount(), 0);
    r.ads->ShowInterstitialAd(true);
    EXPECT_EQ(r.Backdrops(), 1);
    ASSERT_TRUE(r.app->RunUntilOrFail([&] { return r.service->ShowCount() == 1; }, 300, "the forced show"));
    EXPECT_EQ(r.Shown(), 1);
}

TEST(AdController, AShowWaitsThreeRealSecondsMutesThenAFrameLaterShowsAndUnmutesOnClose) {
    AdRig r;
    ASSERT_TRUE(r.Ready());
    // With the time scale at 0 a wait counted in game time would never end, so reaching the mute
    // below proves that the wait uses real time.
    r.app->SetTimeScale(0);  // the end window pauses the game before it asks
    const double asked = r.Now();
    r.ads->ShowInterstitialAd(false);
    EXPECT_EQ(r.app->LogCount("ShowInterstitialAd: True : True"), 1);
    ASSERT_EQ(r.Backdrops(), 1);
    ASSERT_TRUE(r.ads->adBG);
    UIText* text = r.ads->adBG->GetComponentInChildren<UIText>(true);
    ASSERT_TRUE(text);
    EXPECT_FALSE(text->text.empty());

    ASSERT_TRUE(r.app->RunUntilOrFail([&] { return r.Muted(); }, 400, "the mute"));
    // The small tolerance allows for rounding in the summed frame times; the upper bound catches a
    // wait that runs on too long.
    EXPECT_GE(r.Now() - asked, 3.0 - 1e-6) << "3 s of real time at time scale 0";
    EXPECT_LT(r.Now() - asked, 3.1);
    EXPECT_EQ(r.Shown(), 0) << "the event waits a frame after the mute";
    EXPECT_EQ(r.service->ShowCount(), 0);
    EXPECT_FALSE(text->text.empty());
    r.app->Frame();
    EXPECT_EQ(r.Shown(), 1);
    EXPECT_EQ(r.service->ShowCount(), 1);
    EXPECT_TRUE(r.service->IsShowing());
    EXPECT_TRUE(text->text.empty()) << "the backdrop's text is emptied as the ad shows";
    const AnalyticsEvent* e = FindEvent(*r.app, "showInterstitial");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->values.size(), 4u) << "the common fields only";

    ASSERT_TRUE(r.app->RunUntilOrFail([&] { return r.Backdrops() == 0; }, 120, "the backdrop removed"));
    // The backdrop outlives the three-second wait by about another second, so it still covers the
    // screen while the ad comes up.
    EXPECT_GE(r.Now() - asked, 4.0 - 1e-6);
    // The pending state ends with the backdrop, but the mute belongs to the ad and lasts until the
    // service reports the close.
    EXPECT_TRUE(r.Muted()) << "muted until the ad is closed";
    EXPECT_FALSE(r.ads->ShowPending());

    ASSERT_TRUE(r.app->RunUntilOrFail([&] { return !r.service->IsShowing(); }, 300, "the ad closed"));
    EXPECT_FALSE(r.Muted());
    EXPECT_FALSE(r.ads->areInterstitialsReady);
    EXPECT_EQ(r.service->LoadCount(), 2) << "the next interstitial loads after the close";
    EXPECT_EQ(r.app->LogCount("Load next interstitial"), 1);
    ASSERT_TRUE(r.app->RunUntilOrFail([&] { return r.ads->areInterstitialsReady; }, 120, "the next ad loaded"));
    EXPECT_EQ(r.app->ErrorCount(), 0);
}

TEST(AdController, AFailedLoadIsTriedAgainAtTheNextFrameNotFromInsideTheFailure) {
    AdRig r(false);
    ASSERT_TRUE(r.ads);
    const int before = r.service->LoadCount();
    // The failure handler is called directly, so the load count can be compared before a frame has
    // passed. A retry made inside the handler would recurse without end on a service that fails at
    // once.
    r.ads->HandleOnAdFailedToLoad("no fill");
    EXPECT_EQ(r.service->LoadCount(), before) << "no new request from inside the failure";
    EXPECT_EQ(r.app->LogCount("-------------------------- Interstitial load failed! --------------------------"), 1);
    EXPECT_EQ(r.app->LogCount("no fill"), 1);
    r.app->Frame();
    EXPECT_EQ(r.service->LoadCount(), before + 1);

    // A service that fails every load at once: one new request a frame, never a loop.
    for (int i = 0; i < 20; ++i) r.service->ScriptNextLoad(false, 0, "offline");
    r.ads->LoadInterstitialAd();
    // The count starts after the first request, so only retries are measured. The 20 scripted
    // failures are enough for ten frames at one request a frame.
    const int start = r.service->LoadCount();
    r.app->RunFrames(10);
    EXPECT_LE(r.service->LoadCount() - start, 10);
    EXPECT_GE(r.service->LoadCount() - start, 4) << "it keeps trying";
}

TEST(AdController, AnAdGoneByTheEndOfTheWaitNeitherMutesNorShowsAndTheBackdropGoes) {
    AdRig r;
    ASSERT_TRUE(r.Ready());
    r.ads->ShowInterstitialAd(false);
    ASSERT_EQ(r.Backdrops(), 1);
    r.app->RunFor(1);
    // The replacement load is scripted with a delay that outlasts the wait, so no ad is there when
    // the three seconds are over.
    r.service->ScriptNextLoad(true, 30);
    r.service->Load(r.ads->interstitialAdUnitId);  // the loaded ad is dropped
    ASSERT_TRUE(r.app->RunUntilOrFail([&] { return !r.ads->ShowPending(); }, 300, "the show given up"));
    r.app->Frame();
    EXPECT_FALSE(r.Muted()) << "never muted for good";
    EXPECT_EQ(r.service->ShowCount(), 0);
    EXPECT_EQ(r.Shown(), 0);
    EXPECT_EQ(r.Backdrops(), 0);
    // More time passes here to catch a mute that arrives after the show has been given up.
    r.app->RunFor(3);
    EXPECT_FALSE(r.Muted());
}

TEST(AdController, ASecondRequestWhileAShowIsPendingIsIgnoredAndLeavesNoBackdrop) {
    AdRig r;
    ASSERT_TRUE(r.Ready());
    r.ads->ShowInterstitialAd(false);
    // One second falls inside the three-second wait, so both further requests, the forced one
    // included, meet a show that is still pending.
    r.app->RunFor(1);
    r.ads->ShowInterstitialAd(false);
    r.ads->ShowInterstitialAd(true);
    EXPECT_EQ(r.Backdrops(), 1);
    ASSERT_TRUE(r.app->RunUntilOrFail([&] { return !r.ads->ShowPending(); }, 400, "the show done"));
    r.app->Frame();
    EXPECT_EQ(r.Backdrops(), 0) << "no backdrop left on screen";
    EXPECT_EQ(r.service->ShowCount(), 1);
    EXPECT_EQ(r.Shown(), 1);
}

TEST(AdController, ASecondControllerRemovesItselfAndTheFirstIsKept) {
    AdRig r;
    ASSERT_TRUE(r.Ready());
    AdController* first = r.ads;
    auto* tpl = r.app->GetResources().Load<GameObject>("Shell/AdController");
    ASSERT_TRUE(tpl);
    r.app->Instantiate(*tpl);
    // The frame lets the copy remove itself before the controllers are counted.
    r.app->Frame();
    EXPECT_EQ(r.app->Instances().Get<AdController>().Get(), first);
    EXPECT_EQ(r.app->FindObjectsOfType<AdController>().size(), 1u);
    EXPECT_EQ(r.service->LoadCount(), 1) << "the copy starts no load";
}

TEST(AdController, TheBannerShowsUnlessDisabledAndDisableHidesIt) {
    AdRig r;
    ASSERT_TRUE(r.Ready());
    r.ads->ShowBannerAd();
    EXPECT_TRUE(r.service->BannerShown());
    EXPECT_EQ(r.app->LogCount("Need to load like interstitial here..."), 1);
    r.ads->Disable();
    EXPECT_FALSE(r.service->BannerShown());
    r.ads->ShowBannerAd();
    EXPECT_FALSE(r.service->BannerShown());
    // The count stays at 1 because a disabled controller returns before it logs the line.
    EXPECT_EQ(r.app->LogCount("Need to load like interstitial here..."), 1);
}

// The road of the shipped game: the menu makes the controller, it stays through the game scene,
// where the end window's opening shows the ad, and a return to the menu keeps the one controller.
TEST(AdController, TheMenusControllerServesTheEndWindowOfTheGameSceneAndStaysTheOnlyOne) {
    HudRig r;
    ASSERT_TRUE(r.app->LoadSceneNow("MainMenu"));
    r.app->RunFrames(1);
    AdController* ads = r.app->Instances().Get<AdController>().Get();
    ASSERT_TRUE(ads);
    ASSERT_TRUE(r.app->RunUntilOrFail([&] { return ads->areInterstitialsReady; }, 120, "the ad loaded in the menu"));
    ASSERT_TRUE(r.Started());
    ASSERT_EQ(r.app->Instances().Get<AdController>().Get(), ads) << "kept across the scene load";
    GameEndWindow* end = r.gui->gameEnd_window.Get();
    ASSERT_TRUE(end);
    // The game is paused before the panel opens, so the ad's wait has to run while game time
    // stands still.
    r.windows->PauseGame();
    end->UpdatePanel("CRASHED", "");
    EXPECT_EQ(r.app->LogCount("ShowInterstitialAd: True : True"), 1);
    AdService& service = ServicesSystem::Of(*r.app)->Ads();
    ASSERT_TRUE(r.app->RunUntilOrFail([&] { return service.ShowCount() == 1; }, 400, "the ad shown while paused"));
    EXPECT_EQ(CountEvents(*r.app, "showInterstitial"), 1);

    // Loading the menu again brings in its own controller, which has to give way to the one kept
    // from the first visit.
    ASSERT_TRUE(r.app->LoadSceneNow("MainMenu"));
    r.app->RunFrames(2);
    EXPECT_EQ(r.app->Instances().Get<AdController>().Get(), ads);
    EXPECT_EQ(r.app->FindObjectsOfType<AdController>().size(), 1u);
}

}  // namespace
}  // namespace pw
