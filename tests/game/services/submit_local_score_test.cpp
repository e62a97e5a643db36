/*
 * Exercises the local high score tables, which live in the preferences as ten numbered slots per
 * board. ScoreRig sets up a points board, where higher is better, and a timed board, where lower
 * is better. It seeds slots directly, runs the insertion coroutine with a typed name and reads the
 * table back through GetLocalScores. Two kinds of board number are in play: insertion and
 * IsHighScore take the index in the boards list, while slot keys, GetLocalScores and FindBoard
 * take the board id.
 */
#include "game/services/submit_local_score.h"

#include <gtest/gtest.h>

#include "engine/input/input_system.h"
#include "support/test_app.h"

namespace pw {
namespace {

constexpr int kPoints = 5;  // board ids of the rig's two boards
constexpr int kTimed = 7;

struct ScoreRig {
    TestApp app;
    SubmitLocalScore* table = nullptr;
    InputSystem* input = nullptr;

    ScoreRig() {
        table = &app.Spawn<SubmitLocalScore>("ScoreTable");
        // The order matters, because the cases address the points board as index 0 and the timed
        // one as index 1.
        table->boards = {scoreBoard("Hop", kPoints, "gc_hop", false), scoreBoard("Route", kTimed, "gc_route", true)};
        input = app.GetSystem<InputSystem>();
    }
    PreferenceStore& Prefs() { return app.Prefs(); }
    void Seed(int boardId, const std::vector<int>& values) {
        for (size_t i = 0; i < values.size(); ++i) {
            // Slots count from 1, vector positions from 0.
            const int slot = int(i) + 1;
            Prefs().SetString(SubmitLocalScore::SlotKey(boardId, "Name", slot), "P" + std::to_string(slot));
            Prefs().SetInt(SubmitLocalScore::SlotKey(boardId, "Score", slot), values[i]);
            // Seeded as posted, so that a fresh entry with its "false" stands out among the
            // entries pushed down.
            Prefs().SetString(SubmitLocalScore::SlotKey(boardId, "Posted", slot), "true");
        }
    }
    std::vector<int> Values(int boardId) {
        std::vector<int> v;
        for (auto& s : table->GetLocalScores(boardId, false)) v.push_back(s.score);
        return v;
    }
    // Runs the insertion with `name` typed on the keyboard; false when it did not end in time.
    bool Add(int board, int value, const std::string& name) {
        input->SetKeyboardText(name);
        // The insertion waits for the name over several frames, so it has to run as a coroutine
        // while the rig drives the app.
        RoutineHandle h = table->StartCoroutine(table->AddLocalScore(board, value));
        return app.RunUntilOrFail([&] { return !app.Routines().IsRunning(h); }, 30, "the insertion");
    }
};

// A table reads as ten values whatever is stored, so the expected lists are filled up with zeros.
std::vector<int> Padded(std::vector<int> v) {
    v.resize(10, 0);
    return v;
}

TEST(SubmitLocalScore, InsertsKeepEachBoardsOrderWithTiesBelowAndFullTablesCut) {
    const std::vector<int> fullPoints = {1000, 900, 800, 700, 600, 500, 400, 300, 200, 100};
    const std::vector<int> fullTimes = {100, 200, 300, 400, 500, 600, 700, 800, 900, 1000};
    struct Case {
        const char* what;
        int board;  // index: 0 points, 1 timed
        std::vector<int> stored;
        int value;
        std::vector<int> expected;
        // Adding 200 to 300, 200, 100 passes the equal entry and lands in slot 3. On a full points
        // table 1000 goes below the stored 1000 into slot 2 and pushes the 100 out. On a timed
        // board a stored 0 marks a free slot and not a best time, so 9000 takes slot 2 behind 500.
        int newSlot;  // where the new entry lands; 0: not stored
    } cases[] = {
        {"points, empty", 0, {}, 100, {100}, 1},
        {"points, between", 0, {300, 200, 100}, 250, {300, 250, 200, 100}, 2},
        {"points, a tie goes below", 0, {300, 200, 100}, 200, {300, 200, 200, 100}, 3},
        {"points, full, beaten last drops off", 0, fullPoints, 1000, {1000, 1000, 900, 800, 700, 600, 500, 400, 300, 200}, 2},
        {"points, full, not beaten", 0, fullPoints, 100, fullPoints, 0},
        {"times, empty", 1, {}, 6507, {6507}, 1},
        {"times, lower is better", 1, {500, 900}, 700, {500, 700, 900}, 2},
        {"times, a tie goes below", 1, {500, 700}, 700, {500, 700, 700}, 3},
        {"times, a stored 0 is an empty slot", 1, {500, 0, 0}, 9000, {500, 9000}, 2},
        {"times, full, beaten last drops off", 1, fullTimes, 999, {100, 200, 300, 400, 500, 600, 700, 800, 900, 999}, 10},
        {"times, full, a tie with the last is not stored", 1, fullTimes, 1000, fullTimes, 0},
        {"points, 0 is never stored", 0, {}, 0, {}, 0},
        {"times, 0 is never stored", 1, {}, 0, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScoreRig rig;
        // Turns the case's index into the id that seeding and reading need.
        const int id = rig.table->boards[size_t(c.board)].boardId;
        rig.Seed(id, c.stored);
        // Asked before the insertion, while the table still holds only the stored values.
        EXPECT_EQ(rig.table->IsHighScore(c.board, c.value), c.newSlot != 0);
        ASSERT_TRUE(rig.Add(c.board, c.value, "PLAYER"));
        EXPECT_EQ(rig.Values(id), Padded(c.expected));
        const auto& list = rig.table->GetLocalScores(id, false);
        for (int slot = 1; slot <= 10; ++slot) {
            SCOPED_TRACE(slot);
            const Score& s = list[size_t(slot - 1)];
            const bool isNew = slot == c.newSlot;
            // Compared in both directions: the new name must be in its slot and in no other. With
            // newSlot 0 it must not appear anywhere.
            EXPECT_EQ(s.name == "PLAYER", isNew);
            EXPECT_EQ(s.posted, isNew ? "false" : "true") << "pushed entries keep their flags";
        }
        EXPECT_EQ(rig.app.HasLog("Score was zero, not submitting..."), c.value == 0);
        // LastName is written once a name has been entered, so its absence shows that no entry
        // took place.
        EXPECT_EQ(rig.Prefs().HasKey("LastName"), c.newSlot != 0) << "the keyboard opens only for a result that enters";
    }
}

TEST(SubmitLocalScore, EachWriteIsLoggedWithItsValueKey) {
    ScoreRig rig;
    rig.Seed(kPoints, {300, 100});
    ASSERT_TRUE(rig.Add(0, 200, "PLAYER"));
    // 200 enters slot 2 and moves 100 to slot 3, which makes two writes. Slot 1 keeps its 300 and
    // is not written again. The key in the text is board id 5, "Score" and the slot number.
    EXPECT_TRUE(rig.app.HasLog("Wrote score 200 to board 5Score2."));
    EXPECT_TRUE(rig.app.HasLog("Wrote score 100 to board 5Score3."));
    EXPECT_FALSE(rig.app.HasLog("to board 5Score1."));
}

TEST(SubmitLocalScore, AnEmptyNameIsStoredAsAnonymousAndTheKeyboardOffersTheLastName) {
    ScoreRig rig;
    rig.Prefs().SetString("LastName", "Ann");
    // Started by hand because Add sets the keyboard text up front, and the text offered by the
    // insertion has to be seen first.
    RoutineHandle h = rig.table->StartCoroutine(rig.table->AddLocalScore(1, 4200));
    rig.app.RunFrames(2);
    ASSERT_TRUE(rig.app.Routines().IsRunning(h)) << "waiting for the name";
    EXPECT_TRUE(rig.input->Keyboard().active);
    EXPECT_EQ(rig.input->Keyboard().text, "Ann");
    rig.input->SetKeyboardText("");
    ASSERT_TRUE(rig.app.RunUntilOrFail([&] { return !rig.app.Routines().IsRunning(h); }, 30, "the insertion"));
    EXPECT_EQ(rig.table->GetLocalScores(kTimed, true)[0].name, "Anonymous");
    // The replacement name is remembered too, in place of "Ann".
    EXPECT_EQ(rig.Prefs().GetString("LastName"), "Anonymous");
}

TEST(SubmitLocalScore, TheNameEntryRunsWhileTheGameIsPaused) {
    ScoreRig rig;
    // At a time scale of 0 a wait on game time would never end, and Add would then fail at its
    // limit.
    rig.app.SetTimeScale(0);
    ASSERT_TRUE(rig.Add(1, 4200, "PILOT"));
    EXPECT_EQ(rig.Values(kTimed)[0], 4200);
}

TEST(SubmitLocalScore, AnUnknownBoardIdIsNoBoardAndNoTableIsWritten) {
    ScoreRig rig;
    EXPECT_EQ(rig.table->FindBoard(kPoints), 0);
    EXPECT_EQ(rig.table->FindBoard(kTimed), 1);
    EXPECT_EQ(rig.table->FindBoard(99), SubmitLocalScore::kNoBoard);
    EXPECT_TRUE(rig.app.HasLog("no score board with id 99"));
    EXPECT_FALSE(rig.table->IsHighScore(SubmitLocalScore::kNoBoard, 500));
    // The coroutine must still come to an end when it is given no board.
    ASSERT_TRUE(rig.Add(SubmitLocalScore::kNoBoard, 500, "PLAYER"));
    EXPECT_EQ(rig.Values(kPoints), Padded({})) << "the first track's table is left alone";
    EXPECT_FALSE(rig.Prefs().HasKey("LastName")) << "no keyboard";

    // With an empty list even index 0 is out of range, so IsHighScore has to check the index
    // before it uses it.
    rig.table->boards.clear();
    EXPECT_EQ(rig.table->FindBoard(kPoints), SubmitLocalScore::kNoBoard);
    EXPECT_FALSE(rig.table->IsHighScore(0, 500));
}

TEST(SubmitLocalScore, ZeroIsNeverAHighScore) {
    ScoreRig rig;
    EXPECT_FALSE(rig.table->IsHighScore(1, 0)) << "a timed board would take 0 as beating an empty slot";
    EXPECT_FALSE(rig.table->IsHighScore(0, 0));
    // On an empty table 1 is enough to enter for either kind of board.
    EXPECT_TRUE(rig.table->IsHighScore(1, 1));
    EXPECT_TRUE(rig.table->IsHighScore(0, 1));
}

TEST(SubmitLocalScore, AnEmptyTimedListReadsAsTenPlaceholders) {
    ScoreRig rig;
    // Taken as a copy, since GetLocalScores fills the table's localScore anew on each read.
    const auto list = rig.table->GetLocalScores(kTimed, true);
    ASSERT_EQ(list.size(), 10u);
    for (const Score& s : list) {
        EXPECT_EQ(s.name, "---");
        EXPECT_EQ(s.score, 0);
        EXPECT_EQ(s.posted, "true");
        EXPECT_EQ(s.times, "-----");
    }
    rig.Seed(kTimed, {8304});
    const auto mine = rig.table->GetLocalScores(kTimed, true);
    EXPECT_EQ(mine[0].times, "01 : 23 : 04");
    rig.table->GetLocalScores(kPoints, false);
    EXPECT_EQ(mine[0].score, 8304) << "a later read of another list leaves a caller's copy as it was";
    EXPECT_EQ(mine[0].times, "01 : 23 : 04");
    // The last read was the empty points board, so the shared list now starts with 0 while the
    // copy still holds 8304.
    EXPECT_EQ(rig.table->localScore[0].score, 0) << "the table keeps the last list read";
}

TEST(SubmitLocalScore, ConvertTimeShowsMinutesSecondsAndTenths) {
    struct Case { int score; const char* text; } cases[] = {
        {8304, "01 : 23 : 04"}, {1, "00 : 00 : 01"}, {6507, "01 : 05 : 07"}, {5909, "00 : 59 : 09"},
        {60000, "10 : 00 : 00"}, {1000000000, "166666 : 40 : 00"}, {0, "-----"}, {-3, "-----"}, {1000000001, "-----"},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.score);
        // A score is minutes x 6000 + seconds x 100 + hundredths, so 5909 is 59 seconds and 9.
        // Minutes have no upper wrap: 1000000000 gives 166666 minutes with 4000 left over, which
        // is 40 seconds. That value is the largest one shown; anything above it, and anything from
        // 0 down, becomes dashes.
        EXPECT_EQ(SubmitLocalScore::ConvertTime(c.score), c.text);
    }
}

}  // namespace
}  // namespace pw
