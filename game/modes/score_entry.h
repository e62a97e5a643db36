// ScoreEntry: the high-score test and insert of a completion routine. Test finds the track's
// board and asks whether the result enters it; Insert, when it does, shows the end window's
// marker and runs the score table's name entry and insertion to its end (frame by frame: the game
// is paused by then). A track whose board id names no board has no table: no marker, nothing
// stored.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/routines/routine.h"

namespace pw {

class EndWindowCall;
class SubmitLocalScore;

class ScoreEntry {
public:
    int actual_board = -1;   // index of the track's table; -1 none
    bool isHighScore = false;

    void Test(SubmitLocalScore* table, int boardId, int result);
    Routine Insert(EndWindowCall& window, int result);

private:
    Ref<SubmitLocalScore> table_;
};

}  // namespace pw
