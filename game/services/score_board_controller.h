// ScoreBoardController: the online score board client of the menu scene. It sends the local
// entries not posted yet to the web score service (one signed GET per entry, slot 10 first) and
// downloads a board's best scores into `onlineScore`; with `useGameCenter` both go to the
// platform's leaderboard service instead (unavailable on this platform, so they end at once).
// Host and signing key are settings of the component's template: no log line names either.
//
// Requests: `scoreUrl` + "unity/unityAddScore.php?name=<escaped>&score=S&board=B&hash=H" and
// `scoreUrl` + "unity/unityGetScore.php?board=B&limit=N&mode=0|1". H is the MD5 of the unescaped
// name, the score, the board id and `secretKey`, joined. The list reply is one "name.score" line
// per entry, each ended by "\n"; a line is split at its last "." (names may hold dots), a line
// without "." is skipped, a score that is not an integer reads 0.
//
// Sharp edges: every request gives up after `timeOut` seconds of wall-clock time (the HTTP
// client's time-out; a headless run's frames are not paced) or when `breakConnection` is set.
// Every operation ends with its flags (`uploadingScores`, `downloading`, `connecting`) cleared,
// failed or not, also when the component is disabled mid-way: the track panel waits on them with
// the menu's input blocked. A failure of the last operation is kept in `lastError` for the panel
// to show. `onlineScore` belongs to each instance. The entries are read through a copy of the
// local list, which other reads of the tables cannot change during an upload.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"
#include "engine/services/leaderboard_service.h"
#include "game/services/submit_local_score.h"

namespace pw {

class HttpRequest;

class ScoreBoardController final : public Behaviour {
public:
    static constexpr float DefaultTimeOutSeconds = 10;

    // Scene data and settings.
    Ref<SubmitLocalScore> submitLocal;  // the scene's local tables (the first found when unset)
    std::string secretKey;              // setting: 8 characters shared with the score service
    std::string scoreUrl;               // setting: "http://" host "/scoreboard/"
    float timeOut = DefaultTimeOutSeconds;  // wall-clock seconds per request
    bool breakConnection = false;       // set: the running request is abandoned (and it clears)
    int maxScores = 10;                 // local slots an upload scans
    int maxOnlineScores = 10;           // entries a download asks for and keeps

    // ---- run-time ----
    std::vector<Score> onlineScore;     // the downloaded list, maxOnlineScores entries
    bool GCA = false;
    bool downloading = false;
    bool connected = false;
    bool connecting = false;
    bool uploadingScores = false;
    std::shared_ptr<HttpRequest> results;  // the running upload's request
    std::string lastError;              // why a request of the last operation failed; "" when none did

    static void Reflect(TypeBuilder<ScoreBoardController>& t) {
        PW_FIELD(t, submitLocal);
        PW_FIELD(t, secretKey);
        PW_FIELD(t, scoreUrl);
        PW_FIELD(t, timeOut);
        PW_FIELD(t, breakConnection);
        PW_FIELD(t, maxScores);
        PW_FIELD(t, maxOnlineScores);
        PW_MESSAGE(t, GetTessik2Scores);
        PW_MESSAGE(t, GetGameCenterScores);
        PW_MESSAGE(t, SubmitGCScore);
    }

    void Awake() override;
    void OnDisable() override;

    Routine UploadLocalScoresCR(int boardID, bool useGameCenter);
    void UploadLocalScores(int boardID, bool useGameCenter);
    // `limit` is not used: a download always asks for maxOnlineScores entries.
    Routine GetOnlineScoresCR(int boardID, int limit, bool times, bool useGameCenter);
    void GetOnlineScores(int boardID, int limit, bool times, bool useGameCenter);
    Routine AddOnlineScore(std::string name, int score, int boardID);

    // The platform leaderboard id of the board; "Not Found" when no board has the id.
    std::string GetGameCenterID(int boardID);
    bool CheckOnlineStatus();

    // Test operations (board 59).
    void GetTessik2Scores();
    void GetGameCenterScores();
    void SubmitGCScore();

    // Results of the platform's leaderboard service.
    void gameCenterActivated();
    void gotGCarray(const std::vector<LeaderboardService::Score>& scores);
    void SBC_listScore(const LeaderboardService::Score& score);
    void UploadGCScoresCallback();

    // The pieces of the protocol.
    std::string Signature(const std::string& name, int score, int boardID) const;
    std::string AddScoreUrl(const std::string& name, int score, int boardID) const;
    std::string ListUrl(int boardID, bool times) const;
    // Fills `into` from the first entry on (at most its size) from a list reply.
    static void ParseList(const std::string& reply, std::vector<Score>& into);
    // The whole text as a decimal integer; 0 for anything else.
    static int ParseScore(const std::string& text);

private:
    struct Outcome {
        std::string error;
        std::string text;
    };
    SubmitLocalScore* Local();
    LeaderboardService* Leaderboards();
    void ResetOnline();
    // Starts a GET and waits frame by frame until it is done, timed out or broken off.
    Routine Fetch(std::string url, std::shared_ptr<HttpRequest>* keep, Outcome* out);
    static std::string ScoreText(const LeaderboardService::Score& score);
    std::shared_ptr<HttpRequest> download_;  // the running download's request
};

}  // namespace pw
