/*
 * Loads the real menu scene again and again and watches when the rating prompt shows itself. The
 * state that links one visit to the next lies in two preference keys, a visit count and a
 * shown-before mark, so the tests set those keys to jump straight to the visit they need.
 * PromptRig keeps one app alive across the loads, and with it the preferences. The last test
 * presses the prompt's buttons and reads the opened addresses from the device service.
 */
#include "game/services/enjoying_vandrel.h"

#include <gtest/gtest.h>

#include "engine/services/services_system.h"
#include "game/hud/button_univ.h"
#include "game/game_test_app.h"

namespace pw {
namespace {

// The prompt of the shipped menu scene, one menu visit a load.
struct PromptRig {
    std::unique_ptr<TestApp> app = MakeGameApp();

    // Loads the menu and answers whether the prompt is up.
    bool Visit() {
        // A failed load answers false just as a hidden prompt does, so a test that must tell them
        // apart checks Prompt() too.
        if (!app->LoadSceneNow("MainMenu")) return false;
        app->RunFrames(3);
        return Prompt() && Prompt()->ActiveSelf();
    }
    GameObject* Prompt() const {
        // The search has to take in inactive objects, because the first test expects to find the
        // prompt on visits where it is hidden.
        for (GameObject* o : app->AllSceneObjects(true))
            if (o->GetComponent<EnjoyingVandrel>()) return o;
        return nullptr;
    }
    // The -1 tells a key that was never written from a stored count of 0.
    int Times() { return app->Prefs().GetInt(EnjoyingVandrel::TimesKey, -1); }
};

TEST(EnjoyingVandrel, HiddenOnTheFirstFiveMenuVisitsShownFromTheSixth) {
    PromptRig r;
    for (int visit = 1; visit <= 7; ++visit) {
        SCOPED_TRACE(visit);
        const bool shown = r.Visit();
        ASSERT_TRUE(r.Prompt());
        // Visit 5 raises the count to 5 and still stays hidden. Visit 6 finds the 5 already there,
        // shows the prompt and leaves the count alone.
        EXPECT_EQ(shown, visit >= 6);
        EXPECT_EQ(r.Times(), std::min(visit, 5)) << "counted up to 5";
    }
}

TEST(EnjoyingVandrel, NeverShownOnceShownBeforeHoldsOne) {
    PromptRig r;
    // A count of 5 alone would show the prompt at once, so only the second key can be what hides
    // it.
    r.app->Prefs().SetInt(EnjoyingVandrel::TimesKey, 5);
    r.app->Prefs().SetInt(EnjoyingVandrel::ShownBeforeKey, 1);
    EXPECT_FALSE(r.Visit());
    EXPECT_FALSE(r.Visit());
    EXPECT_EQ(r.Times(), 5);
}

TEST(EnjoyingVandrel, WithTheFeatureClearItHidesAndCountsNothing) {
    PromptRig r;
    auto* tpl = r.app->GetResources().Load<GameObject>("Shell/RatePrompt");
    ASSERT_TRUE(tpl);
    // Changed on the loaded template before the first visit, so the menu's prompt comes up with
    // the feature already clear.
    tpl->GetComponent<EnjoyingVandrel>()->featureActive = false;
    r.app->Prefs().SetInt(EnjoyingVandrel::TimesKey, 5);
    EXPECT_FALSE(r.Visit());
    r.app->Prefs().DeleteKey(EnjoyingVandrel::TimesKey);
    // Seven visits would pass the threshold if they were counted. The missing key afterwards shows
    // that not even a first count was written.
    for (int i = 0; i < 7; ++i) EXPECT_FALSE(r.Visit());
    EXPECT_FALSE(r.app->Prefs().HasKey(EnjoyingVandrel::TimesKey));
}

TEST(EnjoyingVandrel, YesOpensTheStorePageNoTheFeedbackMailCloseOnlyHides) {
    struct Case {
        const char* button;
        bool opens;
        bool storeAddress;
        int shownBefore;
    } cases[] = {
        {"RateYes", true, true, 1},
        {"RateNo", true, false, 1},
        {"RateClose", false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        PromptRig r;
        r.app->Prefs().SetInt(EnjoyingVandrel::TimesKey, 5);
        ASSERT_TRUE(r.Visit());
        auto* prompt = r.Prompt()->GetComponent<EnjoyingVandrel>();
        DeviceService& device = ServicesSystem::Of(*r.app)->Device();
        // The root may or may not carry the "(Clone)" suffix, so both paths are tried.
        GameObject* button = r.app->Find(std::string("RatePrompt(Clone)/") + c.button);
        if (!button) button = r.app->Find(std::string("RatePrompt/") + c.button);
        ASSERT_TRUE(button);
        button->GetComponent<Button_univ>()->Press();
        // The effects are read only after the button reports one finished press, which takes
        // frames to come about.
        ASSERT_TRUE(r.app->RunUntilOrFail([&] { return button->GetComponent<Button_univ>()->PressesDone() == 1; }, 60,
                                          "the press"));
        EXPECT_EQ(device.OpenedUrls().size(), c.opens ? 1u : 0u);
        if (c.opens) {
            EXPECT_EQ(device.LastOpenedUrl(), c.storeAddress ? prompt->storePage : prompt->feedbackMail);
        }
        EXPECT_EQ(r.app->LogCount("OpenURL: (address not logged)"), c.opens ? 1 : 0);
        EXPECT_EQ(r.app->LogCount(prompt->storePage), 0) << "the addresses are settings, never logged";
        EXPECT_EQ(r.app->LogCount(prompt->feedbackMail), 0);
        // The default 0 stands for a key left unwritten, which is the expected result for Close.
        EXPECT_EQ(r.app->Prefs().GetInt(EnjoyingVandrel::ShownBeforeKey, 0), c.shownBefore);
        // Yes and No leave the prompt up for now but set the key that blocks later visits. Close
        // does the reverse, hiding it now and letting the next visit show it again.
        EXPECT_EQ(r.Prompt()->ActiveSelf(), c.opens) << "only Close hides it now";
        EXPECT_EQ(r.Visit(), !c.opens) << "Yes and No keep it away from later visits";
    }
}

}  // namespace
}  // namespace pw
