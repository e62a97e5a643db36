// The platform's leaderboard service (see services.h): report a value to a leaderboard by its id
// and load a leaderboard's best scores. Unavailable by default, as on a platform without one;
// a backend or a test makes it available and gives the boards their scores. Answers to a load
// come at the next Poll, never from inside LoadScores, unavailable or not.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace pw {

class LeaderboardService {
public:
    struct Score {
        std::string playerId;
        int64_t value = 0;
        int rank = 0;  // from 1
    };
    // `error` is empty when the scores came.
    using ScoresCallback = std::function<void(const std::vector<Score>& scores, const std::string& error)>;

    bool IsAvailable() const { return available_; }
    bool IsSignedIn() const { return available_ && signedIn_; }
    void SetAvailable(bool available, bool signedIn) {
        available_ = available;
        signedIn_ = signedIn;
    }

    // False, and nothing is kept, unless available with a signed-in player.
    bool ReportScore(int64_t value, const std::string& boardId);
    // Ranks `fromRank` to `toRank` (from 1) of the board, all players, all time.
    void LoadScores(const std::string& boardId, int fromRank, int toRank, ScoresCallback done);

    // The board's scores, best first (what a load answers).
    void SetBoardScores(const std::string& boardId, std::vector<Score> scores) { boards_[boardId] = std::move(scores); }
    // Every value reported, in order, with its board id.
    const std::vector<std::pair<std::string, int64_t>>& Reported() const { return reported_; }

    // Answers the loads asked for before this call.
    void Poll();

private:
    struct PendingLoad {
        std::string boardId;
        int fromRank = 1;
        int toRank = 1;
        ScoresCallback done;
    };
    std::map<std::string, std::vector<Score>> boards_;
    std::vector<std::pair<std::string, int64_t>> reported_;
    std::deque<PendingLoad> pending_;
    bool available_ = false;
    bool signedIn_ = false;
};

}  // namespace pw
