/*
 * Test looks up the board and keeps the verdict; Insert acts on it later, so Test must run first
 * with the same result.
 */
#include "game/modes/score_entry.h"

#include "engine/core/log.h"
#include "game/modes/end_window_call.h"
#include "game/services/submit_local_score.h"

namespace pw {

void ScoreEntry::Test(SubmitLocalScore* table, int boardId, int result) {
    table_ = table;
    // Cleared before the null test, so an earlier verdict cannot make Insert store anything.
    isHighScore = false;
    actual_board = SubmitLocalScore::kNoBoard;
    if (!table) {
        Log::Error("ScoreEntry: the scene has no score table; the result is not stored");
        return;
    }
    actual_board = table->FindBoard(boardId);
    isHighScore = table->IsHighScore(actual_board, result);
}

Routine ScoreEntry::Insert(EndWindowCall& window, int result) {
    if (!isHighScore || !table_) co_return;
    window.IsHighScore();
    co_await table_->AddLocalScore(actual_board, result);
}

}  // namespace pw
