/*
 * Tests LeaderboardService, where ReportScore answers at once but LoadScores only queues a request
 * that a later Poll answers through its callback. Answer records how often it was called and what
 * it last received. SetAvailable and SetBoardScores set up the state of the service and the
 * contents of a board.
 */
#include "engine/services/leaderboard_service.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pw {
namespace {

struct Answer {
    int calls = 0;
    std::vector<LeaderboardService::Score> scores;
    std::string error;
    // The callback holds `this`, so the Answer must stay in place until its loads are answered. A
    // later answer replaces the scores and the error, while `calls` keeps counting.
    LeaderboardService::ScoresCallback Callback() {
        return [this](const std::vector<LeaderboardService::Score>& s, const std::string& e) {
            ++calls;
            scores = s;
            error = e;
        };
    }
};

TEST(LeaderboardService, UnavailableByDefaultReportsNothingAndAnswersLoadsWithAnErrorAtThePoll) {
    LeaderboardService boards;
    EXPECT_FALSE(boards.IsAvailable());
    EXPECT_FALSE(boards.IsSignedIn());
    EXPECT_FALSE(boards.ReportScore(300, "gc_hop"));
    EXPECT_TRUE(boards.Reported().empty());
    Answer answer;
    boards.LoadScores("gc_hop", 1, 25, answer.Callback());
    EXPECT_EQ(answer.calls, 0) << "never from inside the load";
    boards.Poll();
    EXPECT_EQ(answer.calls, 1);
    EXPECT_EQ(answer.error, "the leaderboard service is not available");
    // A second poll shows that a request is dropped once it has been answered.
    boards.Poll();
    EXPECT_EQ(answer.calls, 1);

    // The service is available here but nobody is signed in, which gives a different error.
    boards.SetAvailable(true, false);
    EXPECT_FALSE(boards.ReportScore(300, "gc_hop")) << "no signed-in player";
    boards.LoadScores("gc_hop", 1, 25, answer.Callback());
    boards.Poll();
    EXPECT_EQ(answer.error, "no signed-in player");
}

TEST(LeaderboardService, ASignedInPlayerReportsAndLoadsTheAskedRanks) {
    LeaderboardService boards;
    boards.SetAvailable(true, true);
    EXPECT_TRUE(boards.ReportScore(300, "gc_hop"));
    ASSERT_EQ(boards.Reported().size(), 1u);
    EXPECT_EQ(boards.Reported()[0].first, "gc_hop");
    EXPECT_EQ(boards.Reported()[0].second, 300);
    boards.SetBoardScores("gc_hop", {{"A", 9, 0}, {"B", 8, 0}, {"C", 7, 0}});
    Answer answer, empty;
    // Ranks are counted from 1 and both ends are included, so 2 to 3 gives B and C. The ranks
    // follow from the position in the list.
    boards.LoadScores("gc_hop", 2, 3, answer.Callback());
    // A board without scores is an empty result, not an error.
    boards.LoadScores("gc_none", 1, 25, empty.Callback());
    boards.Poll();
    ASSERT_EQ(answer.scores.size(), 2u);
    EXPECT_EQ(answer.scores[0].playerId, "B");
    EXPECT_EQ(answer.scores[0].rank, 2);
    EXPECT_EQ(answer.scores[1].rank, 3);
    EXPECT_EQ(answer.error, "");
    EXPECT_EQ(empty.calls, 1);
    EXPECT_TRUE(empty.scores.empty());
    EXPECT_EQ(empty.error, "");
}

TEST(LeaderboardService, ALoadAskedFromAnAnswerIsAnsweredAtTheNextPoll) {
    LeaderboardService boards;
    Answer second;
    int first = 0;
    // A load made inside an answer waits for the next Poll, so a handler that always asks again
    // cannot keep one Poll running forever.
    boards.LoadScores("a", 1, 1, [&](const std::vector<LeaderboardService::Score>&, const std::string&) {
        ++first;
        boards.LoadScores("a", 1, 1, second.Callback());
    });
    boards.Poll();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second.calls, 0);
    boards.Poll();
    EXPECT_EQ(second.calls, 1);
}

}  // namespace
}  // namespace pw
