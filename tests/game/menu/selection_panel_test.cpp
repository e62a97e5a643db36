// The carousel panels on the shipped menu: stepping and storing, locks, the pro filter, the
// vehicle order by real id, Scroll, the back walk, and an empty list.
#include <gtest/gtest.h>

#include "engine/render/text_mesh.h"
#include "engine/ui/ui_scroll_list.h"
#include "menu_rig.h"

namespace pw {
namespace {

using Names = std::vector<std::string>;

// Builds the fewest fields a panel needs to list an item. Lock fields, description and preview
// prefab keep their defaults, so a test that needs one of them sets it on the returned copy.
SelectionContent Item(const std::string& title, int real_id, bool pro = false) {
    SelectionContent c;
    c.title = title;
    c.real_id = real_id;
    c.isPro = pro;
    c.nextPanel = "TrackPanel";
    return c;
}

// The vehicle panel brought in with `items` (the menu's full list too when `full`).
SelectionPanel& VehiclePanelWith(MenuRig& r, std::vector<SelectionContent> items, bool full = false) {
    // The copy for the menu has to be taken before `items` is moved into the panel below, because
    // the moved-from vector can no longer be relied on.
    if (full) r.menu->helis = items;
    // The list is swapped while another panel is in, so that the entry to HeliSelect that follows
    // works on the new items from its first display.
    r.panels->BringIn("MainPanel");
    r.Vehicle().selectableItems = std::move(items);
    r.panels->BringIn("HeliSelect");
    r.app->RunFor(0.3);
    return r.Vehicle();
}

// With one item, a step either way wraps from index 0 back to index 0, so the title and actual_id
// stay as they were while the arrows are hidden.
TEST(SelectionPanel, AOneItemListHidesTheArrowsAndStepsOntoItself) {
    MenuRig r;
    ASSERT_TRUE(r.Open());
    SelectionPanel& p = VehiclePanelWith(r, {Item("Solo", 0)});
    EXPECT_TRUE(p.alwaysHideArrows);
    EXPECT_FALSE(p.arrows->ActiveSelf());
    p.MyNext();
    EXPECT_EQ(p.title_display->text, "Solo");
    p.MyBack();
    EXPECT_EQ(p.title_display->text, "Solo");
    EXPECT_EQ(p.actual_id, 0);
}

TEST(SelectionPanel, BrowsingStoresTheItemShownAtOnce) {
    MenuRig r;
    ASSERT_TRUE(r.Open());
    r.Tap("MenuPlay");
    r.Tap("ScenarioSelect");
    ASSERT_EQ(r.Current(), "ModePanel");
    // Three modes starting from index 0: the taps give 1, then 2, then the wrap to 0. The keys are
    // read straight after each tap with no select in between, which shows that browsing alone does
    // the storing.
    for (int expected : {1, 2, 0}) {
        r.Tap("ModeNext");
        EXPECT_EQ(r.Key("gameMode_choice"), expected);
        // This second key is written together with the index. For these three modes both keys hold
        // the same number, so one expected value serves for both.
        EXPECT_EQ(r.Key("gameMode_choicemain_game_mode_id"), expected);
    }
    r.Tap("ModePrev");
    EXPECT_EQ(r.Key("gameMode_choice"), 2) << "back wraps to the last item";
}

TEST(SelectionPanel, ALockedItemShowsLockedUntilItsKeyHoldsOneAndSelectDoesNothingMeanwhile) {
    // Each key value gets its own rig, because the run with key 1 leaves the menu scene and could
    // not be used for a second pass.
    for (int key : {0, 1}) {
        SCOPED_TRACE(key);
        MenuRig r;
        ASSERT_TRUE(r.Open());
        // The key is set before the panel comes in, since the button text and the status are
        // checked from that first display without another step.
        r.app->Prefs().SetInt("cub_bomber_unlocked", key);
        SelectionContent locked = Item("Locked Cub", 0);
        locked.locked = true;
        locked.gameLock_pref = "cub_bomber_unlocked";
        SelectionPanel& p = VehiclePanelWith(r, {locked, Item("Trainer", 1)});
        EXPECT_EQ(p.select_button_text->text, key ? "SELECT" : "LOCKED");
        // Status 1 stands for a locked item and 0 for one that can be selected, the reverse of the
        // stored key, where 1 opens the lock.
        EXPECT_EQ(p.actual_item_status, key ? 0 : 1);
        const size_t backs = r.menu->back_array.size();
        p.MySelect();
        r.app->RunFrames(3);
        // One comparison covers both cases. With key 0 the menu must still be active, so true
        // equals true. With key 1 the select has left the menu, so false equals false.
        EXPECT_EQ(r.app->ActiveSceneName() == "MainMenu", key == 0);
        // The menu's back list is read again only in the locked case, where the menu scene is
        // still the active one.
        if (key == 0) {
            EXPECT_EQ(r.menu->back_array.size(), backs);
        }
    }
}

TEST(SelectionPanel, TheProFilterOnProSkipsNormalVehiclesAndWraps) {
    MenuRig r;
    ASSERT_TRUE(r.Open());
    r.app->Prefs().SetInt("vehicle_choice", 1);  // a pro vehicle restored: the filter on pro
    // The pro vehicles sit at indices 1 and 3. From the restored index 1, next passes 2 and stops
    // at 3. The following next passes 0 and stops at 1 again.
    SelectionPanel& p = VehiclePanelWith(r, {Item("Easy A", 0), Item("Pro B", 1, true), Item("Easy C", 2), Item("Pro D", 3, true)});
    ASSERT_TRUE(p.proFilter);
    EXPECT_EQ(p.title_display->text, "Pro B");
    p.MyNext();
    EXPECT_EQ(p.title_display->text, "Pro D");
    p.MyNext();
    EXPECT_EQ(p.title_display->text, "Pro B") << "wraps from the last pro to the first";
    // Switching the filter moves on to the nearest match ahead instead of restarting the list:
    // from "Pro B" at index 1 the next easy vehicle is index 2. Back then passes over index 1 and
    // reaches index 0.
    p.ProFilterButtonPress();
    EXPECT_FALSE(p.proFilter);
    EXPECT_EQ(p.proFilter_display->text, "EASY");
    EXPECT_EQ(p.title_display->text, "Easy C");
    p.MyBack();
    EXPECT_EQ(p.title_display->text, "Easy A");
}

TEST(SelectionPanel, TheFilterButtonDoesNothingWithOneClassOfVehicles) {
    MenuRig r;
    ASSERT_TRUE(r.Open());
    SelectionPanel& p = VehiclePanelWith(r, {Item("Easy A", 0), Item("Easy B", 1)});
    // With no pro vehicle in the list the filter is marked off. A switch to pro would leave
    // nothing to show, so the press must change neither the flag nor the item.
    EXPECT_TRUE(p.proFilter_off);
    const bool before = p.proFilter;
    p.ProFilterButtonPress();
    EXPECT_EQ(p.proFilter, before);
    EXPECT_EQ(p.title_display->text, "Easy A");
}

TEST(SelectionPanel, TheFullVehicleListIsOrderedByRealIdAndBadIdsKeepTheCatalogueOrder) {
    // The list is sorted when its ids are 0 to n-1 with none repeated or left out. For three
    // items, {1, 1, 0} lacks 2 and repeats 1, so the order given is kept whole, not sorted in
    // part.
    struct Case { const char* what; std::vector<int> ids; Names order; bool error; } cases[] = {
        {"real ids 2, 0, 1", {2, 0, 1}, {"id 0", "id 1", "id 2"}, false},
        {"a duplicated id", {1, 1, 0}, {"id 1", "id 1", "id 0"}, true},
        {"an id outside 0..n-1", {0, 7, 1}, {"id 0", "id 7", "id 1"}, true},
        {"a negative id", {0, -1, 1}, {"id 0", "id -1", "id 1"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MenuRig r;
        ASSERT_TRUE(r.Open());
        std::vector<SelectionContent> items;
        // The title carries the id, so the order after the panel's entry can be read back from the
        // titles alone.
        for (int id : c.ids) items.push_back(Item("id " + std::to_string(id), id));
        SelectionPanel& p = VehiclePanelWith(r, items, true);
        Names order;
        for (const auto& i : p.selectableItems) order.push_back(i.title);
        EXPECT_EQ(order, c.order);
        // The comparison with c.error also demands that the log line is absent for the valid ids.
        EXPECT_EQ(r.app->HasLog("real ids are not 0 to 2 each once; keeping the catalogue order"), c.error);
    }
}

TEST(SelectionPanel, ScrollIsTheDestinationOverTheEntriesLessOneWithinZeroAndOne) {
    MenuRig r;
    ASSERT_TRUE(r.Open());
    UIScrollList& list = r.app->Spawn<UIScrollList>("List");
    GameObject& line = r.app->CreateTemplate("Line");
    // The position is dest / (entries - 1), held within 0 and 1: 2 / 4 gives 0.5 and 9 / 4 is cut
    // to 1. One entry makes the divisor zero, so those three rows pin down the results 0, 1 and 0
    // that must come out in place of a division.
    struct Case { int entries, dest; float expected; } cases[] = {{1, 0, 0}, {1, 3, 1}, {1, -2, 0}, {5, 2, 0.5f}, {5, 9, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.entries) + " entries, dest " + std::to_string(c.dest));
        // The same list serves all rows, so without the clearing the entries of earlier rows would
        // add to the count.
        list.ClearList(true);
        for (int i = 0; i < c.entries; ++i) list.CreateItem(&line);
        EXPECT_FLOAT_EQ(r.Vehicle().Scroll(&list, c.dest), c.expected);
        // The result is also kept in scrollPos, which has to agree with the value returned.
        EXPECT_FLOAT_EQ(r.Vehicle().scrollPos, c.expected);
        EXPECT_FLOAT_EQ(r.Track().Scroll(&list, c.dest), c.expected);
    }
}

TEST(SelectionPanel, SelectsOnScenarioModeAndTrackThenThreeBacksWalkTheBackList) {
    MenuRig r;
    ASSERT_TRUE(r.Open());
    r.Tap("MenuPlay");
    r.Tap("ScenarioSelect");
    r.Tap("ModeSelect");
    r.Tap("TrackSelect");
    ASSERT_EQ(r.Current(), "HeliSelect");
    // Each select adds the name of the panel it leaves, and lastUsedBack rises with it to 3, one
    // past the last entry. A back lowers it by one and goes to the entry found there.
    EXPECT_EQ(r.menu->back_array, (Names{"ScenarioPanel", "ModePanel", "TrackPanel"}));
    EXPECT_EQ(r.menu->lastUsedBack, 3);
    r.Tap("VehicleBack");
    EXPECT_EQ(r.Current(), "TrackPanel");
    EXPECT_EQ(r.menu->lastUsedBack, 2);
    r.Tap("TrackBack");
    EXPECT_EQ(r.Current(), "ModePanel");
    // ModePanel's entry is still in the list while that panel is shown, and TrackPanel's has gone.
    EXPECT_EQ(r.menu->back_array, (Names{"ScenarioPanel", "ModePanel"}));
    r.Tap("ModeBack");
    EXPECT_EQ(r.Current(), "ScenarioPanel");
    EXPECT_TRUE(r.menu->back_array.empty()) << "the scenario panel empties the list when it comes in";
    r.Tap("ScenarioBack");
    EXPECT_EQ(r.Current(), "MainPanel");
    EXPECT_EQ(r.menu->lastUsedBack, -1);
    EXPECT_EQ(r.menu->back_array_debug, r.menu->back_array);
}

TEST(SelectionPanel, ABackOutsideTheBackListFallsBackToTheMainPanel) {
    MenuRig r;
    ASSERT_TRUE(r.Open());
    r.Tap("MenuPlay");
    r.Tap("ScenarioSelect");
    r.menu->lastUsedBack = 7;  // past the list's one entry
    r.Tap("ModeBack");
    // An index past the end still leads to the list's last entry, here ScenarioPanel, and not to
    // the main panel.
    EXPECT_EQ(r.Current(), "ScenarioPanel");
    // The scenario panel has emptied the list on its way in, so an entry is put back. Otherwise
    // this would be the empty-list case, which comes last. Its name differs from MainPanel, which
    // shows that the entry was not used.
    r.menu->back_array = {"ModePanel"};
    r.menu->lastUsedBack = -5;
    r.Tap("ScenarioBack");
    EXPECT_EQ(r.Current(), "MainPanel") << "below the list";
    r.Tap("MenuPlay");
    r.Tap("ScenarioSelect");
    ASSERT_EQ(r.Current(), "ModePanel");
    r.menu->back_array.clear();
    r.menu->lastUsedBack = 4;
    r.Tap("ModeBack");
    EXPECT_EQ(r.Current(), "MainPanel");
}

TEST(SelectionPanel, TheBackKeyCallsTheBackOfThePanelIn) {
    MenuRig r;
    ASSERT_TRUE(r.Open());
    r.Tap("MenuPlay");
    r.Tap("ScenarioSelect");
    ASSERT_EQ(r.Current(), "ModePanel");
    std::vector<std::string> errors;
    // Script times count from the start of the app, so the key press is placed a little after the
    // present moment.
    const double at = r.app->GetTime().realtimeSinceStartup + 0.05;
    r.app->GetSystem<InputSystem>()->PlayScript(InputScript::Parse(std::to_string(at) + " back\n", errors));
    r.app->RunFor(0.3);
    EXPECT_EQ(r.Current(), "ScenarioPanel");
    // The key must go to the mode panel's back and must not open the quit dialog as well.
    EXPECT_FALSE(r.menu->quitDialog->ActiveSelf());
}

TEST(SelectionPanel, AnEmptyListShowsNothingStoresNothingAndStartsNothing) {
    MenuRig r;
    ASSERT_TRUE(r.Open());
    SelectionContent trainer = Item("Trainer", 0);
    // A prefab borrowed from a shipped vehicle gives the item a real preview. Without one, the
    // later check that the preview is cleared would prove nothing.
    trainer.display_prefab = r.menu->helis[0].display_prefab;
    SelectionPanel& p = VehiclePanelWith(r, {trainer});
    ASSERT_TRUE(p.actual_vehicle);
    // 42 is no index this list could produce, so any store made by the calls below would show.
    r.app->Prefs().SetInt("vehicle_choice", 42);
    p.selectableItems.clear();
    p.DisplayItem(0);
    EXPECT_FALSE(p.actual_vehicle) << "the preview cleared";
    EXPECT_EQ(p.title_display->text, "");
    EXPECT_EQ(p.content_display->text, "");
    // An index into an empty list, then both steps and a select: each must return before it reads
    // an item or wraps by a size of zero.
    p.CheckLock(3);
    p.MyNext();
    p.MyBack();
    p.MySelect();
    r.app->RunFrames(3);
    EXPECT_EQ(r.Key("vehicle_choice"), 42);
    EXPECT_EQ(r.app->ActiveSceneName(), "MainMenu");
    EXPECT_FALSE(r.app->HasLog(" START GAME !!! "));
}

TEST(SelectionPanel, ShowHideTogglesItsItemsAndAMatchChoiceHidesTheBackButtonUntilThePanelLeaves) {
    MenuRig r;
    ASSERT_TRUE(r.Open());
    r.menu->SetSelectionBasedOnMatchInfo("Airfield", 1, 0);
    r.app->RunFor(0.3);
    SelectionPanel& p = r.Vehicle();
    ASSERT_EQ(r.Current(), "HeliSelect");
    ASSERT_EQ(p.show_hide_items.size(), 2u);
    EXPECT_FALSE(p.show_hide_items[1]->ActiveSelf()) << "the back button hidden";
    EXPECT_TRUE(p.show_hide_items[0]->ActiveSelf());
    // ShowHide flips each item from its own state instead of setting both alike, so one shown and
    // one hidden swap places.
    p.ShowHide();
    EXPECT_FALSE(p.show_hide_items[0]->ActiveSelf());
    EXPECT_TRUE(p.show_hide_items[1]->ActiveSelf());
    EXPECT_TRUE(p.arrows->ActiveSelf()) << "two normal vehicles: the arrows stay";
    // The second call puts both items back as they were before the panel leaves.
    p.ShowHide();
    r.panels->BringIn("MainPanel");
    EXPECT_FALSE(p.disable_back_button) << "cleared when the panel leaves";
}

}  // namespace
}  // namespace pw
