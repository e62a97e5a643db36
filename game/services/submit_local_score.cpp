/*
 * Ranks results by one rule, SlotBeaten: IsHighScore and AddLocalScore apply it to the last slot,
 * and InsertEntry applies it slot by slot to find the place. AddLocalScore checks first, then
 * waits for a name and lets InsertEntry write the store. That write does not touch `localScore`,
 * so a list read earlier stays as it was until ReadList runs again.
 */
#include "game/services/submit_local_score.h"

#include <cstdio>

#include "engine/core/app.h"
#include "engine/input/touch_screen_keyboard.h"
#include "game/common/my_set_active_recursively.h"
#include "game/common/vr_helper.h"

namespace pw {

namespace {
constexpr int kMissingTime = 999999999;  // a missing timed slot reads as beaten by any time
}

void SubmitLocalScore::Awake() {
    // Checked before the assign below, where a negative count cast to size_t would ask for a huge
    // list.
    if (maxScores < 0) {
        Log::Error("SubmitLocalScore: maxScores " + std::to_string(maxScores) + " is negative; using 10");
        maxScores = 10;
    }
    localScore.assign(size_t(maxScores), Score{});
}

int SubmitLocalScore::FindBoard(int id) const {
    for (size_t i = 0; i < boards.size(); ++i)
        if (boards[i].boardId == id) return int(i);
    Log::Error("SubmitLocalScore: no score board with id " + std::to_string(id) + " among " +
               std::to_string(boards.size()) + " boards; the result is not stored");
    return kNoBoard;
}

// The points test is strict, so an equal result does not displace an older one. On a timed board
// both a missing key and a stored 0 count as empty; the stored 0 arises when InsertEntry shifts an
// empty slot down.
bool SubmitLocalScore::SlotBeaten(const scoreBoard& b, int slot, int score) const {
    const PreferenceStore& prefs = const_cast<SubmitLocalScore*>(this)->GetApp().Prefs();
    const std::string key = SlotKey(b.boardId, "Score", slot);
    if (!b.times) return prefs.GetInt(key, 0) < score;
    return prefs.GetInt(key, kMissingTime) > score || prefs.GetInt(key, 0) == 0;
}

bool SubmitLocalScore::IsHighScore(int board, int score) const {
    if (!ValidBoard(board) || score == 0 || maxScores < 1) return false;
    // The list is sorted, so beating the last slot is enough to earn a place.
    return SlotBeaten(boards[size_t(board)], maxScores, score);
}

Routine SubmitLocalScore::AddLocalScore(int board, int score) {
    if (score == 0) {
        Log::Error("Score was zero, not submitting...");
        co_return;
    }
    if (!ValidBoard(board) || maxScores < 1) co_return;
    // A copy, not a reference: `boards` may be replaced while the coroutine waits for the name.
    const scoreBoard b = boards[size_t(board)];
    // Tested before the keyboard opens, so a result that earns no place never prompts the player.
    if (!SlotBeaten(b, maxScores, score)) co_return;

    std::string name;
    PreferenceStore& prefs = GetApp().Prefs();
    if (VRHelper::IsVR(GetApp())) {
        name = "VR Player";
    } else {
        TouchScreenKeyboard* keyboard = TouchScreenKeyboard::Open(prefs.HasKey("LastName") ? prefs.GetString("LastName") : "");
        if (keyboard) {
            // Frame by frame: the game is paused while the player types.
            while (!keyboard->done) co_await NextFrame();
            name = keyboard->text;
        }
        if (highScoreGUI) MySetActiveRecursively(highScoreGUI.Get(), false);
    }
    if (name.empty()) name = "Anonymous";
    prefs.SetString("LastName", name);
    InsertEntry(b, name, score);
}

// Carries one entry down the list: each beaten slot takes the carried entry and gives up its own,
// and the last one carried drops out. With points 50, 30, 10 in three slots, a new 30 passes the
// equal 30, takes slot 3 and pushes out the 10.
void SubmitLocalScore::InsertEntry(const scoreBoard& b, const std::string& name, int score) {
    PreferenceStore& prefs = GetApp().Prefs();
    tempName = name;
    tempScore = score;
    tempPosted = "false";
    for (int i = 1; i <= maxScores; ++i) {
        // Compares with the new result, not the carried one; in a sorted list every slot after the
        // first beaten one is beaten too.
        if (!SlotBeaten(b, i, score)) continue;
        const std::string nameKey = SlotKey(b.boardId, "Name", i);
        const std::string scoreKey = SlotKey(b.boardId, "Score", i);
        const std::string postedKey = SlotKey(b.boardId, "Posted", i);
        tempName2 = prefs.GetString(nameKey, "---");
        tempScore2 = prefs.GetInt(scoreKey, 0);
        tempPosted2 = prefs.GetString(postedKey, "true");
        prefs.SetString(nameKey, tempName);
        prefs.SetInt(scoreKey, tempScore);
        prefs.SetString(postedKey, tempPosted);
        Log::Info("Wrote score " + std::to_string(tempScore) + " to board " + scoreKey + ".");
        tempName = tempName2;
        tempScore = tempScore2;
        tempPosted = tempPosted2;
    }
}

void SubmitLocalScore::ReadList(int boardNum, bool isTime) {
    const PreferenceStore& prefs = GetApp().Prefs();
    // Resized on each read, since `maxScores` may have changed since Awake.
    localScore.resize(size_t(std::max(maxScores, 0)));
    for (int i = 1; i <= maxScores; ++i) {
        Score& s = localScore[size_t(i - 1)];
        s.name = prefs.GetString(SlotKey(boardNum, "Name", i), "---");
        s.score = prefs.GetInt(SlotKey(boardNum, "Score", i), 0);
        s.posted = prefs.GetString(SlotKey(boardNum, "Posted", i), "true");
        s.times = isTime ? ConvertTime(s.score) : std::string();
    }
}

std::vector<Score> SubmitLocalScore::GetLocalScores(int boardNum, bool isTime) {
    ReadList(boardNum, isTime);
    return localScore;
}

std::string SubmitLocalScore::ConvertTime(int score) {
    if (score < 1 || score > 1000000000) return "-----";
    // 12345 gives whole 12300, minutes 2, seconds 123 - 120 = 3 and rest 45, shown as "02 : 03 :
    // 45".
    const int whole = score - score % 100;
    const int minutes = whole / 6000;
    const int seconds = whole / 100 - minutes * 60;
    const int rest = score % 100;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02d : %02d : %02d", minutes, seconds, rest);
    return buf;
}

}  // namespace pw
