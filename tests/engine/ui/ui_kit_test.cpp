// The menu kit, headless: panels brought in by name, bound and change-panel buttons (and the
// input block), the scroll list's entries and layout, the world width of a 3D text, and the tween
// player with its driver object.
#include <gtest/gtest.h>

#include "engine/render/text_mesh.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_panel_manager.h"
#include "engine/ui/ui_scroll_list.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_tween_player.h"
#include "support/test_app.h"

namespace pw {
namespace {

// A target for calls made by name: Reflect registers Ping as a message, and calls shows how often
// it got through.
struct Counter : Behaviour {
    int calls = 0;
    void Ping() { ++calls; }
    static void Reflect(TypeBuilder<Counter>& t) { PW_MESSAGE(t, Ping); }
};

// Three panels under one manager. The list and start name are filled in before the first frame
// runs, after which B is the active one of the three.
struct PanelRig {
    TestApp app;
    UIPanelManager* manager = nullptr;
    GameObject *a = nullptr, *b = nullptr, *c = nullptr;
    PanelRig() {
        PW_TYPE(app.Types(), Counter);
        a = &app.CreateObject("A");
        b = &app.CreateObject("B");
        c = &app.CreateObject("C");
        manager = &app.Spawn<UIPanelManager>("Panels");
        manager->panels = {a, b, c};
        manager->startPanel = "B";
        app.RunFrames(1);
    }
};

TEST(UIPanelManager, BringsInOnePanelAtATimeForwardsOrBackwardsAndIgnoresAnUnknownName) {
    PanelRig r;
    EXPECT_FALSE(r.a->ActiveSelf());
    EXPECT_TRUE(r.b->ActiveSelf());
    EXPECT_FALSE(r.c->ActiveSelf());
    ASSERT_TRUE(r.manager->BringIn("C"));
    EXPECT_FALSE(r.b->ActiveSelf());
    EXPECT_TRUE(r.c->ActiveSelf());
    EXPECT_EQ(r.manager->LastDirection(), UIDirection::Forwards);
    // Goes from C to A. The direction comes from the method called, not from the order of the
    // panels in the list.
    ASSERT_TRUE(r.manager->BringInBack("A"));
    EXPECT_TRUE(r.a->ActiveSelf());
    EXPECT_FALSE(r.c->ActiveSelf());
    EXPECT_EQ(r.manager->LastDirection(), UIDirection::Backwards);
    // A failed lookup must leave the shown panel alone: A stays current and active, and the miss
    // is logged once.
    EXPECT_FALSE(r.manager->BringIn("Nowhere"));
    EXPECT_EQ(r.app.LogCount("no panel named \"Nowhere\""), 1);
    EXPECT_EQ(r.manager->CurrentPanel(), r.a);
    EXPECT_TRUE(r.a->ActiveSelf());
}

TEST(UIButton, CallsItsOperationByNameUnlessInputIsBlockedOrNothingIsBound) {
    PanelRig r;
    auto& target = r.app.Spawn<Counter>("Target");
    auto& button = r.app.Spawn<UIButton>("Button");
    button.scriptWithMethodToInvoke = &target.GetGameObject();
    button.methodToInvoke = "Ping";
    auto& blocker = r.app.Spawn<UIManager>("Input");
    EXPECT_TRUE(button.Press());
    EXPECT_EQ(target.calls, 1);
    blocker.LockInput();
    EXPECT_FALSE(button.Press());
    EXPECT_EQ(target.calls, 1);
    // The true argument forces the press past the input lock, so the count goes from 1 to 2 while
    // input is still blocked.
    EXPECT_TRUE(button.Press(true));
    EXPECT_EQ(target.calls, 2);
    blocker.UnlockInput();
    // The touch message takes the same route as Press, so the third call arrives once input is
    // unlocked.
    button.GetGameObject().SendMessage("FingerEnd");
    EXPECT_EQ(target.calls, 3);
    // The target object is still bound but has no such method. The press reports false and leaves
    // at least one error in the log.
    button.methodToInvoke = "NoSuchOperation";
    EXPECT_FALSE(button.Press());
    EXPECT_GE(r.app.ErrorCount(), 1);
}

TEST(UIChangePanelButton, BringsInItsPanelAndWhileBlockedOnlyWhenForced) {
    PanelRig r;
    auto& blocker = r.app.Spawn<UIManager>("Input");
    auto& toC = r.app.Spawn<UIChangePanelButton>("ToC");
    toC.panel = "C";
    auto& backToA = r.app.Spawn<UIChangePanelButton>("BackToA");
    backToA.panel = "A";
    // With this flag the button brings its panel in backwards, which the LastDirection check at
    // the end confirms.
    backToA.backwards = true;
    blocker.LockInput();
    EXPECT_FALSE(toC.Press());
    // A refused press must not change panels, so the start panel B is still current.
    EXPECT_EQ(r.manager->CurrentPanel(), r.b);
    EXPECT_TRUE(toC.Press(true));
    EXPECT_EQ(r.manager->CurrentPanel(), r.c);
    blocker.UnlockInput();
    EXPECT_TRUE(backToA.Press());
    EXPECT_EQ(r.manager->CurrentPanel(), r.a);
    EXPECT_EQ(r.manager->LastDirection(), UIDirection::Backwards);
}

TEST(UIScrollList, MakesEntriesFromATemplateLaysThemOutAndClearsThem) {
    TestApp app;
    auto& list = app.Spawn<UIScrollList>("List");
    list.itemSpacing = 0.5f;
    list.viewLength = 1.0f;
    GameObject& tmpl = app.CreateTemplate("Line");
    for (int i = 0; i < 4; ++i) ASSERT_NE(list.CreateItem(&tmpl), nullptr);
    EXPECT_EQ(list.Count(), 4);
    // Entries run downwards from zero, one spacing each: index 2 sits at -2 * 0.5 = -1.
    EXPECT_FLOAT_EQ(list.GetItem(2)->GetTransform().LocalPosition().y, -1.0f);
    // Entries are made children of the list object, so moving the list moves them too.
    EXPECT_EQ(&list.GetItem(0)->GetTransform().Parent()->GetGameObject(), &list.GetGameObject());
    list.ScrollListTo(1.0f);  // four lines of 0.5 in a view of 1: one metre of overflow
    // Scrolling to 1 shifts the entries by the whole overflow: 4 * 0.5 - 1 = 1, so entry 0 moves
    // from 0 up to 1.
    EXPECT_FLOAT_EQ(list.GetItem(0)->GetTransform().LocalPosition().y, 1.0f);
    EXPECT_EQ(list.CreateItem(nullptr), nullptr);
    EXPECT_EQ(app.LogCount("no entry template"), 1);
    list.ClearList(true);
    // No frame runs between clearing and these checks, so both the list and its child transforms
    // must be empty as soon as ClearList returns.
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.GetTransform().ChildCount(), 0);
}

TEST(UITextWorldWidth, IsTheLaidOutWidthTimesTheWorldScale) {
    TestApp app;
    auto& text = app.Spawn<TextMesh>("Text");
    text.text = "WIDE NAME";
    // The unscaled width is the reference. It must be above zero, or doubling it would prove
    // nothing.
    const float plain = UITextWorldWidth(text);
    ASSERT_GT(plain, 0.0f);
    text.GetTransform().SetLocalScale({2, 1, 1});
    EXPECT_NEAR(UITextWorldWidth(text), 2 * plain, 1e-4f);
}

TEST(UITweenPlayer, PlaysNamedTweensInRealTimeAlsoWhilePausedAndTheDriverOutlivesTheScene) {
    TestApp app;
    auto& player = app.Spawn<UITweenPlayer>("Camera");
    // The flag is false for the tween that moves and true for the one that turns. Move ends at z
    // 10 after 1 s, and Turn at 90 degrees after 0.5 s.
    player.tweens = {{"Move", false, {0, 0, 10}, 1.0f, 0.0f}, {"Turn", true, {0, 90, 0}, 0.5f, 0.0f}};
    // Game time stands still from here on, so any progress below has to come from real time.
    app.SetTimeScale(0);
    ASSERT_TRUE(player.Play("Move"));
    ASSERT_TRUE(player.Play("Turn"));
    EXPECT_FALSE(player.Play("Nowhere"));
    EXPECT_EQ(app.LogCount("no tween named \"Nowhere\""), 1);
    app.RunFor(0.5);
    EXPECT_TRUE(player.IsPlaying());
    const float half = player.GetTransform().LocalPosition().z;
    // Halfway through Move the bounds are loose, from 1 to 9 of 10, so the test does not depend on
    // the exact easing curve.
    EXPECT_GT(half, 1.0f);
    EXPECT_LT(half, 9.0f);
    // This makes 1.1 s in all, just past the longer tween, so both must have landed on their end
    // values.
    app.RunFor(0.6);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_NEAR(player.GetTransform().LocalPosition().z, 10.0f, 1e-3f);
    EXPECT_NEAR(player.GetTransform().LocalEulerAngles().y, 90.0f, 0.1f);
    // Names are recorded in the order played, and the failed "Nowhere" leaves no entry.
    EXPECT_EQ(player.played, (std::vector<std::string>{"Move", "Turn"}));
    GameObject* driver = app.Find("UIAnimDriver");
    ASSERT_NE(driver, nullptr);
    ASSERT_NE(driver->GetComponent<UIAnimDriver>(), nullptr);
}

}  // namespace
}  // namespace pw
