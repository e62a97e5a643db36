// SubmitLocalScore: the local score tables of a scene, the ten best results of this device per
// score board, kept in the preference store with the player's name and whether each entry has
// been sent to the online board. One stands in the menu scene and one in each game scene; both
// work on the same keys. The carrier replaces `boards` after a game scene loads.
//
// Keys of board B (its id in decimal) and slot i (1 = best, up to maxScores), joined without
// separators: B "Name" i (default "---"), B "Score" i (default 0), B "Posted" i (default "true");
// "LastName" holds the last name entered. A points list is kept in descending order, a timed list
// (clock integers, minutes x 6000 + seconds x 100 + tenths) in ascending order; on a timed board
// a slot holding 0 (or missing) counts as empty and is always beaten.
//
// Sharp edges: FindBoard answers kNoBoard (-1, with an error line) for an id that no board has,
// so a result never lands in another track's table; IsHighScore and AddLocalScore take kNoBoard
// (or any index outside `boards`) as "no table" and do nothing. A result of 0 is never stored
// and is never a high score. AddLocalScore runs while the game is paused: it waits frame by frame
// only (the name entry), never in scaled time.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"

namespace pw {

// One score board: a track's name, local board id, platform leaderboard id, and whether it holds
// times (lower is better).
struct scoreBoard {
    std::string name;
    int boardId = 0;
    std::string gameCenter_ID;
    bool times = false;

    scoreBoard() = default;
    scoreBoard(std::string s_name, int s_id, std::string g_id, bool s_times)
        : name(std::move(s_name)), boardId(s_id), gameCenter_ID(std::move(g_id)), times(s_times) {}

    static void Reflect(TypeBuilder<scoreBoard>& t) {
        PW_FIELD(t, name);
        PW_FIELD(t, boardId);
        PW_FIELD(t, gameCenter_ID);
        PW_FIELD(t, times);
    }
};

// One line of a list as read from the store.
struct Score {
    std::string name = "---";
    int score = 0;
    std::string posted = "true";  // "false": not yet sent to the online board
    std::string times;            // the value as time text; filled only when a timed list is read
};

class SubmitLocalScore final : public Behaviour {
public:
    static constexpr int kNoBoard = -1;

    std::vector<scoreBoard> boards;
    int maxScores = 10;
    Ref<GameObject> highScoreGUI;  // hidden when the name entry completes

    // ---- run-time ----
    std::vector<Score> localScore;  // maxScores lines, the last list read
    std::string tempName, tempName2;
    int tempScore = 0, tempScore2 = 0;
    std::string tempPosted, tempPosted2;

    static void Reflect(TypeBuilder<SubmitLocalScore>& t) {
        PW_FIELD(t, boards);
        PW_FIELD(t, maxScores);
        PW_FIELD(t, highScoreGUI);
    }

    void Awake() override;

    // The index in `boards` of the first board with this id; kNoBoard (error line) when none has it.
    int FindBoard(int id) const;
    // `score` beats the last slot of board index `board`; false for 0 and for no board.
    bool IsHighScore(int board, int score) const;
    // Asks for the player's name and inserts the result when it beats the last slot; the caller
    // waits for it to end.
    Routine AddLocalScore(int board, int score);
    // `boardNum` is a board id, not an index. Fills `localScore` and returns a copy of it, so a
    // caller's list (an upload working through it) is not overwritten by the next read; `isTime`
    // also fills the time texts.
    std::vector<Score> GetLocalScores(int boardNum, bool isTime);
    void GetLocalScores(int boardNum) { ReadList(boardNum, false); }

    // "mm : ss : tt" of a clock integer; "-----" below 1 or above 1000000000.
    static std::string ConvertTime(int score);
    static std::string SlotKey(int boardId, const char* what, int slot) {
        return std::to_string(boardId) + what + std::to_string(slot);
    }

private:
    bool ValidBoard(int board) const { return board >= 0 && board < int(boards.size()); }
    // Slot `slot` of `b` is beaten by `score` (strictly; a timed slot holding 0 always is).
    bool SlotBeaten(const scoreBoard& b, int slot, int score) const;
    void ReadList(int boardNum, bool isTime);
    void InsertEntry(const scoreBoard& b, const std::string& name, int score);
};

}  // namespace pw
