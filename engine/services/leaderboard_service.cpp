#include "engine/services/leaderboard_service.h"

#include <algorithm>

namespace pw {

bool LeaderboardService::ReportScore(int64_t value, const std::string& boardId) {
    if (!IsSignedIn()) return false;
    reported_.emplace_back(boardId, value);
    return true;
}

void LeaderboardService::LoadScores(const std::string& boardId, int fromRank, int toRank, ScoresCallback done) {
    pending_.push_back(PendingLoad{boardId, fromRank, toRank, std::move(done)});
}

void LeaderboardService::Poll() {
    if (pending_.empty()) return;  // each frame: no allocation when nothing was asked
    // Only the loads asked for so far: a callback that asks again is answered at the next Poll.
    std::deque<PendingLoad> due;
    due.swap(pending_);
    for (auto& load : due) {
        if (!load.done) continue;
        if (!IsSignedIn()) {
            load.done({}, available_ ? "no signed-in player" : "the leaderboard service is not available");
            continue;
        }
        std::vector<Score> answer;
        auto it = boards_.find(load.boardId);
        if (it != boards_.end()) {
            const int from = std::max(1, load.fromRank);
            for (size_t i = 0; i < it->second.size(); ++i) {
                const int rank = int(i) + 1;
                if (rank < from || rank > load.toRank) continue;
                Score s = it->second[i];
                s.rank = rank;
                answer.push_back(std::move(s));
            }
        }
        load.done(answer, "");
    }
}

}  // namespace pw
