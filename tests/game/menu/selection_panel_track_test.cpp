// The track panel on the shipped menu: its tracks and locks, the local score list of the track
// shown, the score lines' name shortening, the lesson form, the selector, and the back list.
#include <gtest/gtest.h>

#include "engine/render/text_mesh.h"
#include "engine/ui/ui_scroll_list.h"
#include "engine/ui/ui_text.h"
#include "game/common/text_handler.h"
#include "game/menu/scoreline_controller.h"
#include "menu_rig.h"

namespace pw {
namespace {

constexpr int kCrosswindBoard = 2;      // a timed board (free flight, track 1)
constexpr int kMorningBoard = 1;        // a points board (free flight, track 0)

// Slots count from 1 and the entries are written in the order given, without sorting, so callers
// list them from the best score down.
void StoreEntries(PreferenceStore& prefs, int board, std::initializer_list<std::pair<const char*, int>> entries) {
    int slot = 1;
    for (auto [name, score] : entries) {
        prefs.SetString(SubmitLocalScore::SlotKey(board, "Name", slot), name);
        prefs.SetInt(SubmitLocalScore::SlotKey(board, "Score", slot), score);
        ++slot;
    }
}

struct Line { std::string pos, name, score; };

// Reads the texts on the line objects and not the stored table, so the tests see what the panel
// shows. Each item in the list must carry a ScorelineController.
std::vector<Line> Lines(SelectionPanelTrack& t) {
    std::vector<Line> out;
    for (int i = 0; i < t.scoreList->Count(); ++i) {
        auto* sl = t.scoreList->GetItem(i)->GetComponent<ScorelineController>();
        out.push_back({sl->pos_disp->text, sl->name_disp->text, sl->score_disp->text});
    }
    return out;
}

// Through the taps to the track panel of free flight.
SelectionPanelTrack& OpenTracks(MenuRig& r) {
    r.Tap("MenuPlay");
    r.Tap("ScenarioSelect");
    r.Tap("ModeSelect");
    return r.Track();
}

TEST(SelectionPanelTrack, ThreeStoredEntriesShowTenLinesNumberedFromZero) {
    MenuRig r;
    // The entries are stored before the menu opens, so they are in place whenever the score list
    // is first read.
    StoreEntries(r.app->Prefs(), kMorningBoard, {{"ANNA", 900}, {"BEN", 700}, {"CARL", 300}});
    ASSERT_TRUE(r.Open());
    SelectionPanelTrack& t = OpenTracks(r);
    ASSERT_EQ(r.Current(), "TrackPanel");
    EXPECT_EQ(t.title_display->text, "Morning circuit");
    EXPECT_EQ(t.selector_screen_txt->text, "LOCAL");
    auto lines = Lines(t);
    // The list has ten lines however few entries are stored: three here, and seven fillers with
    // "---" and 0.
    ASSERT_EQ(lines.size(), 10u);
    // Line numbers start at 0 while storage slots start at 1, so slot 1 appears as "-0-".
    EXPECT_EQ(lines[0].pos, "-0-");
    EXPECT_EQ(lines[0].name, "ANNA");
    EXPECT_EQ(lines[0].score, "900");
    EXPECT_EQ(lines[2].name, "CARL");
    for (size_t i = 3; i < 10; ++i) {
        EXPECT_EQ(lines[i].pos, "-" + std::to_string(i) + "-");
        EXPECT_EQ(lines[i].name, "---");
        EXPECT_EQ(lines[i].score, "0");
    }
}

TEST(SelectionPanelTrack, ATimedBoardShowsTimeTextsAndAPointsBoardPlainNumbers) {
    MenuRig r;
    // Both boards get the same number, so a difference in the text can come from the kind of board
    // alone.
    StoreEntries(r.app->Prefs(), kCrosswindBoard, {{"ANNA", 6507}});
    StoreEntries(r.app->Prefs(), kMorningBoard, {{"ANNA", 6507}});
    // Crosswind needs unlock level 1, and this stored value meets it.
    r.app->Prefs().SetInt("Airfield_Free Flight_unlock", 1);
    ASSERT_TRUE(r.Open());
    SelectionPanelTrack& t = OpenTracks(r);
    EXPECT_EQ(Lines(t)[0].score, "6507");
    t.MyNext();
    r.app->RunFrames(1);
    EXPECT_EQ(t.title_display->text, "Crosswind");
    EXPECT_EQ(Lines(t)[0].score, SubmitLocalScore::ConvertTime(6507));
    // Guards the check above: if ConvertTime gave back plain digits, the two kinds of board would
    // look alike and that check would still pass.
    EXPECT_NE(Lines(t)[0].score, "6507");
    EXPECT_EQ(Lines(t)[1].score, SubmitLocalScore::ConvertTime(0));
}

TEST(SelectionPanelTrack, ALongNameIsCutToFitAndTheShorteningEnds) {
    // A plain app is enough here, since the shortening needs the line template and no menu scene.
    auto app = MakeGameApp();
    GameObject* tmpl = app->GetResources().Load<GameObject>("Menu/ScoreLine");
    ASSERT_NE(tmpl, nullptr);
    GameObject* line = app->Instantiate(*tmpl);
    auto* sl = line->GetComponent<ScorelineController>();
    ASSERT_NE(sl, nullptr);
    sl->Setup("-0-", "MAXIMILIAN ALEXANDER WOLFGANG THE THIRD", 5, "", false);
    EXPECT_LE(UITextWorldWidth(*sl->name_disp), ScorelineController::kMaxNameWidth);
    // The subtraction below is unsigned. With fewer than three characters it would wrap round, and
    // substr would throw instead of the test failing cleanly.
    ASSERT_GE(sl->name_disp->text.size(), 3u);
    EXPECT_EQ(sl->name_disp->text.substr(sl->name_disp->text.size() - 3), "...");
    // The same line object is set up again, which also shows that an earlier shortening leaves
    // nothing behind.
    sl->Setup("-1-", "BEN", 5, "", false);
    EXPECT_EQ(sl->name_disp->text, "BEN") << "a name that fits stays";
    // A text so large that even one letter is too wide: the shortening stops at "W...".
    sl->name_disp->characterSize = 40;
    sl->Setup("-2-", "WOLFGANG", 5, "", false);
    EXPECT_EQ(sl->name_disp->text, "W...");
    // A single letter has nothing left to cut, so it stays bare even though it is too wide. Adding
    // the dots would only widen it.
    sl->Setup("-3-", "W", 5, "", false);
    EXPECT_EQ(sl->name_disp->text, "W");
}

TEST(SelectionPanelTrack, ALockedTrackShowsLockedWithTheLockAndSelectDoesNothing) {
    MenuRig r;
    ASSERT_TRUE(r.Open());
    SelectionPanelTrack& t = OpenTracks(r);
    t.MyNext();  // "Crosswind", unlock level 1 against a stored 0
    EXPECT_EQ(t.select_button_text->text, "LOCKED");
    EXPECT_TRUE(t.lock_sprite->ActiveSelf());
    const int before = r.menu->lastUsedBack;
    t.MySelect();
    r.app->RunFor(0.3);
    EXPECT_EQ(r.Current(), "TrackPanel");
    EXPECT_EQ(r.menu->lastUsedBack, before);
    // Stepping back to the open first track must also undo the locked display, since the button
    // and the lock sprite are shared by all tracks of the panel.
    t.MyBack();
    EXPECT_EQ(t.select_button_text->text, "SELECT");
    EXPECT_FALSE(t.lock_sprite->ActiveSelf());
}

TEST(SelectionPanelTrack, TheLessonFormShowsTheDescriptionAndNoScoreList) {
    MenuRig r;
    ASSERT_TRUE(r.Open());
    // The form and the description are set before the taps, so they are in place when the panel
    // first shows the track.
    r.Track().isTraining = true;
    r.menu->advanced_scenarios[0].gameModes[0].tracks[0].description = "Take off, fly one circuit and land on the same runway.";
    SelectionPanelTrack& t = OpenTracks(r);
    // The expected text is wrapped with the panel's own line length, so the check holds if that
    // length is changed.
    EXPECT_EQ(t.content_display->text, TextHandler::Wrap("Take off, fly one circuit and land on the same runway.", t.content_line_length, 0));
    EXPECT_EQ(t.scoreList->Count(), 0);
    EXPECT_FALSE(t.scoreList->Enabled());
}

TEST(SelectionPanelTrack, TheSelectorStaysOnItsFirstEntry) {
    MenuRig r;
    ASSERT_TRUE(r.Open());
    SelectionPanelTrack& t = OpenTracks(r);
    r.Tap("TrackSelector");
    EXPECT_EQ(t.actual_sel, 0);
    EXPECT_EQ(r.app->LogCount("Disabling global leaderboards for now... forcing local leaderboards."), 1);
    EXPECT_TRUE(t.localOn);
    // Still ten lines after the press: a list filled again without being cleared would hold
    // twenty.
    EXPECT_EQ(t.scoreList->Count(), 10);
}

TEST(SelectionPanelTrack, SelectingAgainAfterComingBackAddsNoSecondEntry) {
    MenuRig r;
    ASSERT_TRUE(r.Open());
    SelectionPanelTrack& t = OpenTracks(r);
    r.Tap("TrackSelect");
    ASSERT_EQ(r.Current(), "HeliSelect");
    r.Tap("VehicleBack");
    ASSERT_EQ(r.Current(), "TrackPanel");
    const int before = r.menu->lastUsedBack;
    // The first select left TrackPanel in the back list and the back did not remove it. Selecting
    // again must reuse that entry, yet still raise lastUsedBack by one so that the next back finds
    // it.
    t.MySelect();
    r.app->RunFor(0.3);
    EXPECT_EQ(std::count(r.menu->back_array.begin(), r.menu->back_array.end(), "TrackPanel"), 1);
    EXPECT_EQ(r.menu->lastUsedBack, before + 1);
}

TEST(SelectionPanelTrack, AStoredIndexOutsideTheListShowsTrackZeroAndTheShownTrackIsNeverNegative) {
    // The list has three tracks, so 3 is the first index past its end. 40 and -2 would both wrap
    // to track 1, which shows that a stored index out of range is reset to 0 and not wrapped.
    for (int stored : {3, 40, -2}) {
        SCOPED_TRACE(stored);
        MenuRig r;
        r.app->Prefs().SetInt("track_choice", stored);
        ASSERT_TRUE(r.Open());
        SelectionPanelTrack& t = OpenTracks(r);
        EXPECT_EQ(t.title_display->text, "Morning circuit");
        EXPECT_EQ(r.Key("track_choice"), 0);
    }
    MenuRig r;
    ASSERT_TRUE(r.Open());
    SelectionPanelTrack& t = OpenTracks(r);
    t.DisplayItem(-1);
    EXPECT_EQ(t.title_display->text, "Three runways") << "-1 modulo 3 is the last track";
    // In C++ -4 % 3 is -1, so a negative remainder has to be raised by the list size, which gives
    // 2.
    EXPECT_EQ(t.Shown(-4), 2);
    t.selectableItems.clear();
    // A value that no track index could give, so a store by any of the calls on the empty list
    // would show.
    r.app->Prefs().SetInt("track_choice", 9);
    t.DisplayItem(5);
    t.MyNext();
    t.MyBack();
    t.MySelect();
    EXPECT_EQ(t.title_display->text, "");
    // With no tracks there is nothing to wrap by, and -1 stands for no item.
    EXPECT_EQ(t.Shown(5), -1);
    EXPECT_EQ(r.Key("track_choice"), 9) << "nothing stored";
    EXPECT_EQ(r.Current(), "TrackPanel");
}

}  // namespace
}  // namespace pw
