/*
 * Moves score lists between the device and two back ends: a web score board reached over HTTP and
 * the platform's leaderboard service. The upload and read methods start a coroutine, and
 * useGameCenter picks the back end. Web requests go through Fetch, which waits frame by frame and
 * reports through an Outcome; leaderboard scores arrive in a callback and end in gotGCarray. Both
 * read paths fill the rows of onlineScore, whose number Awake fixes, while connecting, downloading
 * and uploadingScores tell how far a transfer has got.
 */
#include "game/services/score_board_controller.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/app.h"
#include "engine/net/http_client.h"
#include "engine/net/url.h"
#include "engine/services/services_system.h"
#include "game/services/md5.h"

namespace pw {

namespace {
// The board used by GetTessik2Scores, GetGameCenterScores and SubmitGCScore, which take no board
// number of their own.
constexpr int kTestBoard = 59;
constexpr int kLeaderboardRanks = 25;
}  // namespace

void ScoreBoardController::Awake() {
    // The isfinite test is needed for NaN, which would pass the second test because a comparison
    // with NaN is false.
    if (!std::isfinite(timeOut) || timeOut <= 0) {
        Log::Error("ScoreBoardController: timeOut " + std::to_string(timeOut) + " is not a positive time; using 10 s");
        timeOut = DefaultTimeOutSeconds;
    }
    if (maxOnlineScores < 0) {
        Log::Error("ScoreBoardController: maxOnlineScores " + std::to_string(maxOnlineScores) + " is negative; using 10");
        maxOnlineScores = 10;
    }
    if (maxScores < 0) {
        Log::Error("ScoreBoardController: maxScores " + std::to_string(maxScores) + " is negative; using 10");
        maxScores = 10;
    }
    if (secretKey.size() != 8) Log::Error("ScoreBoardController: the signing key is not 8 characters long");
    // This length caps each list read later: ParseList and gotGCarray fill existing rows and add
    // none.
    onlineScore.assign(size_t(maxOnlineScores), Score{});
}

void ScoreBoardController::OnDisable() {
    // A routine stopped half-way must not leave a waiting panel (and its blocked input) behind.
    for (auto* request : {&results, &download_})
        if (*request && !(*request)->IsDone()) (*request)->Abort();
    // Cleared by hand, since a stopped coroutine no longer reaches the lines that would clear
    // them.
    downloading = false;
    connecting = false;
    uploadingScores = false;
}

// Searches for the local score table at first use and keeps it; an emptied reference causes a new
// search. Null if there is none, so callers test the result.
SubmitLocalScore* ScoreBoardController::Local() {
    if (!submitLocal) {
        if (auto* found = GetApp().FindObjectOfType<SubmitLocalScore>()) submitLocal = Ref<SubmitLocalScore>(found);
    }
    return submitLocal.Get();
}

LeaderboardService* ScoreBoardController::Leaderboards() {
    auto* services = ServicesSystem::Of(GetApp());
    return services ? &services->Leaderboards() : nullptr;
}

// Overwrites the rows instead of clearing the vector, because its length is the capacity of the
// list.
void ScoreBoardController::ResetOnline() {
    for (Score& s : onlineScore) {
        s.name = "---";
        s.score = 0;
    }
}

// The parts are joined without separators, the key last: name "Bob", score 120 and board 7 give
// "Bob1207" followed by the key. The name is hashed as it stands, while AddScoreUrl sends it
// escaped.
std::string ScoreBoardController::Signature(const std::string& name, int score, int boardID) const {
    return Md5::Md5Sum(name + std::to_string(score) + std::to_string(boardID) + secretKey);
}

std::string ScoreBoardController::AddScoreUrl(const std::string& name, int score, int boardID) const {
    return scoreUrl + "unity/unityAddScore.php?" + "name=" + UrlEscape(name) + "&score=" + std::to_string(score) +
           "&board=" + std::to_string(boardID) + "&hash=" + Signature(name, score, boardID);
}

// The limit is the number of rows in onlineScore, so the server is asked for no more than can be
// stored.
std::string ScoreBoardController::ListUrl(int boardID, bool times) const {
    return scoreUrl + "unity/unityGetScore.php?" + "board=" + std::to_string(boardID) +
           "&limit=" + std::to_string(maxOnlineScores) + "&mode=" + (times ? "1" : "0");
}

// The whole text must be a number that fits an int: "-12" gives -12, while "", "12 ", "+5" and
// "3000000000" give 0.
int ScoreBoardController::ParseScore(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty()) return 0;
    return value;
}

// Reads one name and score per line, split at the last dot so that a name may hold dots: "J.R.450"
// gives "J.R" and 450. From "Ann.300\nxyz\nBob.20" only Ann is stored, as "xyz" has no dot and the
// last piece no line feed. A skipped line leaves no gap, and rows past the last one filled keep
// what they held.
void ScoreBoardController::ParseList(const std::string& reply, std::vector<Score>& into) {
    size_t filled = 0;
    size_t start = 0;
    // Only lines ended by "\n": the piece after the last one is never used.
    for (size_t end = reply.find('\n'); end != std::string::npos && filled < into.size();
         start = end + 1, end = reply.find('\n', start)) {
        const std::string line = reply.substr(start, end - start);
        const size_t dot = line.rfind('.');
        if (dot == std::string::npos) continue;  // no name and score pair
        into[filled].name = line.substr(0, dot);
        into[filled].score = ParseScore(line.substr(dot + 1));
        ++filled;
    }
}

// Runs one GET and leaves its error or text in out. The url is taken by value, so the copy lives
// in the coroutine across its waits; out, and keep if given, must outlive the coroutine, which
// holds for callers that await it with their own locals or members. An empty error means success.
Routine ScoreBoardController::Fetch(std::string url, std::shared_ptr<HttpRequest>* keep, Outcome* out) {
    auto* services = ServicesSystem::Of(GetApp());
    if (!services) {
        out->error = "no HTTP client";
        co_return;
    }
    // The client times the request out on the wall clock: a headless run's frames are not paced.
    std::shared_ptr<HttpRequest> request = services->Http().Get(url, timeOut, UrlLog::Hidden);
    // Handed out before the first wait, so that OnDisable can abort a request still running.
    if (keep) *keep = request;
    while (!request->IsDone()) {
        if (breakConnection) {
            breakConnection = false;  // breaks the running request, not the next ones
            request->Abort();
            out->error = "connection broken off";
            co_return;
        }
        co_await NextFrame();
    }
    out->error = request->Error();
    out->text = request->Text();
}

void ScoreBoardController::UploadLocalScores(int boardID, bool useGameCenter) {
    StartCoroutine(UploadLocalScoresCR(boardID, useGameCenter));
}

Routine ScoreBoardController::UploadLocalScoresCR(int boardID, bool useGameCenter) {
    Log::Info("ScoreBoardController   UploadLocalScores 1");
    SubmitLocalScore* local = Local();
    if (!local) {
        Log::Error("ScoreBoardController: no local score table; nothing to upload");
        uploadingScores = false;
        co_return;
    }
    // Our own copy: a panel reading another list meanwhile does not change it.
    std::vector<Score> list = local->GetLocalScores(boardID, false);
    uploadingScores = true;
    lastError.clear();

    if (useGameCenter) {
        // The leaderboard gets one value, that of the first row, which is taken as the best. An
        // empty list counts as 0, and 0 is not reported.
        const int best = list.empty() ? 0 : list[0].score;
        if (best != 0) {
            const std::string id = GetGameCenterID(boardID);
            Log::Info("Submitting score >>>>>>> GAME CENTER !!!! <<<<<<<<<<<<  " + std::to_string(best) + " to board " + id);
            if (LeaderboardService* boards = Leaderboards()) boards->ReportScore(best, id);
        } else {
            Log::Info("Else  >>>>>>> GAME CENTER !!!! <<<<<<<<<<<<    0");
            Log::Info("4 Uploading Web Score: " + std::to_string(boardID) + "  " + std::to_string(best));
        }
        uploadingScores = false;
        co_return;
    }

    // The shorter of the two bounds the loop: with 10 rows and maxScores 5, rows 4 down to 0 are
    // visited, each request finishing before the next begins.
    const int slots = std::min(maxScores, int(list.size()));
    for (int i = slots - 1; i >= 0; --i) {
        Score& entry = list[size_t(i)];
        // posted is text, and only exactly "false" marks a row to send; an empty or other value is
        // skipped, as is a zero score.
        if (entry.posted != "false" || entry.score == 0) continue;
        // Changes our copy alone; the name is not written back to the preferences.
        if (entry.name.empty()) entry.name = "Anonymous";
        Log::Info("ScoreBoardController      UploadLocalScores()     uploading : Name =  " + entry.name + " Score" +
                  std::to_string(entry.score) + " boardId : " + std::to_string(boardID));
        Outcome outcome;
        co_await Fetch(AddScoreUrl(entry.name, entry.score, boardID), &results, &outcome);
        Log::Info("ScoreBoardController      UploadLocalScores()    yield Done ");
        if (outcome.error.empty()) {
            // Marked and stored as soon as its own request succeeds, so a later failure does not
            // undo it. Slot keys count from 1, so row 0 is slot 1. A failed row keeps "false", and
            // the loop goes on with the next one.
            entry.posted = "true";
            GetApp().Prefs().SetString(SubmitLocalScore::SlotKey(boardID, "Posted", i + 1), entry.posted);
            Log::Info("No Error: " + entry.posted);
        } else {
            lastError = outcome.error;
            Log::Error("ScoreBoardController      UploadLocalScores()     Error: " + outcome.error);
        }
    }
    results.reset();
    uploadingScores = false;
}

void ScoreBoardController::GetOnlineScores(int boardID, int limit, bool times, bool useGameCenter) {
    StartCoroutine(GetOnlineScoresCR(boardID, limit, times, useGameCenter));
}

// Resets the state, then takes one of two paths. The web path waits for its reply here and clears
// the flags itself; the leaderboard path returns after the request and leaves that to the
// callback.
Routine ScoreBoardController::GetOnlineScoresCR(int boardID, int /*limit*/, bool times, bool useGameCenter) {
    connected = false;
    connecting = true;
    lastError.clear();
    if (SubmitLocalScore* local = Local()) local->GetLocalScores(boardID, times);
    downloading = true;
    const std::string url = ListUrl(boardID, times);
    // Done before the request, so a failed read leaves placeholder rows instead of the names and
    // scores of the previous board.
    ResetOnline();

    if (useGameCenter) {
        LeaderboardService* boards = Leaderboards();
        if (!boards) {
            lastError = "no leaderboard service";
            connecting = false;
            downloading = false;
            co_return;
        }
        // The reply may come after this controller is gone, so the callback tests a Ref.
        Ref<ScoreBoardController> self(this);
        // `downloading` stays set until the scores arrive (or the service says why not).
        boards->LoadScores(GetGameCenterID(boardID), 1, kLeaderboardRanks,
                           [self](const std::vector<LeaderboardService::Score>& scores, const std::string& error) {
                               if (!self) return;
                               self->connecting = false;
                               if (!error.empty()) {
                                   self->lastError = error;
                                   Log::Error("Error: " + error);
                                   self->downloading = false;
                                   return;
                               }
                               self->gotGCarray(scores);
                           });
        co_return;
    }

    Outcome outcome;
    co_await Fetch(url, &download_, &outcome);
    download_.reset();
    connecting = false;
    // An empty reply without an error still counts as connected; the rows then keep their
    // placeholders.
    if (outcome.error.empty()) {
        connected = true;
        if (!outcome.text.empty()) ParseList(outcome.text, onlineScore);
    } else {
        lastError = outcome.error;
        Log::Error("Error: " + outcome.error);
    }
    // For a board of times the score number is the time itself, so each row gets its converted
    // form, placeholders included.
    if (times)
        for (Score& s : onlineScore) s.times = SubmitLocalScore::ConvertTime(s.score);
    downloading = false;
    Log::Info("Scores loaded");
}

Routine ScoreBoardController::AddOnlineScore(std::string name, int score, int boardID) {
    Outcome outcome;
    // No request is kept here, so results stays with the upload of the local list.
    co_await Fetch(AddScoreUrl(name, score, boardID), nullptr, &outcome);
    if (!outcome.error.empty()) {
        lastError = outcome.error;
        Log::Error("Error: " + outcome.error);
    }
}

// The first board with the number wins. Without a table or a match the result is the text "Not
// Found", not an empty string.
std::string ScoreBoardController::GetGameCenterID(int boardID) {
    if (SubmitLocalScore* local = Local())
        for (const scoreBoard& b : local->boards)
            if (b.boardId == boardID) return b.gameCenter_ID;
    return "Not Found";
}

// The result depends on the network alone; whether the leaderboard service is available is just
// logged.
bool ScoreBoardController::CheckOnlineStatus() {
    auto* services = ServicesSystem::Of(GetApp());
    if (!services || !services->Device().InternetReachable()) return false;
    Log::Info(services->Leaderboards().IsAvailable() ? "Game Center is available" : "Game Center is NOT available");
    return true;
}

void ScoreBoardController::GetTessik2Scores() {
    Log::Info("SB Load from Tessik2 Pressed ");
    GetOnlineScores(kTestBoard, 0, false, false);
}

void ScoreBoardController::GetGameCenterScores() {
    Log::Info("SB Load from Gamecenter Pressed ");
    GetOnlineScores(kTestBoard, 0, false, true);
}

void ScoreBoardController::SubmitGCScore() {
    Log::Info("Uploading G Score");
    UploadLocalScores(kTestBoard, true);
}

void ScoreBoardController::gameCenterActivated() {
    Log::Info("GameCenter is ready!");
    GCA = true;
}

std::string ScoreBoardController::ScoreText(const LeaderboardService::Score& score) {
    return score.playerId + " " + std::to_string(score.value) + " (rank " + std::to_string(score.rank) + ")";
}

// Replaces the whole list with the leaderboard's scores and ends the download that
// GetOnlineScoresCR left open.
void ScoreBoardController::gotGCarray(const std::vector<LeaderboardService::Score>& scores) {
    ResetOnline();
    Log::Info("Parsing scores: ");
    // Stops at the shorter list: 25 scores received with 10 rows fill those 10, while 3 scores
    // leave the other 7 as placeholders.
    for (size_t i = 0; i < scores.size() && i < onlineScore.size(); ++i) {
        Log::Info("HERE!: " + ScoreText(scores[i]));
        const int64_t v = scores[i].value;
        // The service's values have 64 bits and the rows hold an int, so they are clamped:
        // 3000000000 becomes 2147483647 instead of wrapping to a negative score.
        const int value = v > std::numeric_limits<int>::max()   ? std::numeric_limits<int>::max()
                          : v < std::numeric_limits<int>::min() ? std::numeric_limits<int>::min()
                                                                : int(v);
        onlineScore[i].name = scores[i].playerId;
        onlineScore[i].score = value;
        // The times flag is not passed to this method, so the converted form is filled in for
        // every kind of board.
        onlineScore[i].times = SubmitLocalScore::ConvertTime(value);
    }
    downloading = false;
    Log::Info("GameCenter Scores loaded");
}

void ScoreBoardController::SBC_listScore(const LeaderboardService::Score& score) {
    Log::Info("One Score: " + ScoreText(score));
}

void ScoreBoardController::UploadGCScoresCallback() {
    Log::Info("Score uploaded");
    uploadingScores = false;
}

}  // namespace pw
