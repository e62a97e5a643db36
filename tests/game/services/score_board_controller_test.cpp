/*
 * Drives the score board client over real HTTP against a loopback server, and over the platform
 * leaderboard service inside the app. BoardRig joins the two sides: Seed writes local slots into
 * the preferences, Upload and Download start an operation and run frames until its flag clears.
 * The tests then read the request targets, the posted flags, the online list and the log. Requests
 * are handled on the server's threads while the client advances only when the test runs frames, so
 * a test waits on a condition and never on a fixed delay for a reply.
 */
#include "game/services/score_board_controller.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>

#include "engine/net/http_client.h"
#include "engine/services/services_system.h"
#include "game/game_test_app.h"
#include "game/services/md5.h"

namespace pw {
namespace {

using namespace std::chrono_literals;

constexpr int kBoard = 12;
constexpr int kOther = 13;
// The literal hashes in this file are digests over text that ends with this key, so changing it
// means computing them anew.
constexpr const char* kSecret = "s3cr3t08";

// The score service on 127.0.0.1: records each request's raw target, answers an add with "ok"
// (or HTTP 500 for a name in `failNames`), a list with `listReply`; while `hold` is set a request
// waits until released (at most 5 s).
class ScoreServer {
public:
    ScoreServer() {
        server_.Get("/scoreboard/unity/unityAddScore.php", [this](const httplib::Request& req, httplib::Response& res) {
            // Called before the lock is taken: Hold locks the same non-recursive mutex itself, and
            // waiting under the lock would block Targets() and the setters.
            Hold(req);
            std::lock_guard lock(mutex_);
            // The parameter arrives percent-decoded, so failNames_ holds plain names such as
            // "Bee".
            res.status = failNames_.count(req.get_param_value("name")) ? 500 : 200;
            res.set_content("ok", "text/plain");
        });
        server_.Get("/scoreboard/unity/unityGetScore.php", [this](const httplib::Request& req, httplib::Response& res) {
            Hold(req);
            std::lock_guard lock(mutex_);
            res.set_content(listReply_, "text/plain");
        });
        // Binding to a free port before the thread starts makes the port known to BaseUrl() as
        // soon as the constructor returns, and avoids clashes with a port already in use.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // A stop before the accept loop runs would be lost, and the join would wait for good.
        for (int i = 0; i < 5000 && !server_.is_running(); ++i) std::this_thread::sleep_for(1ms);
    }
    ~ScoreServer() {
        // Frees held handlers first. Otherwise the join could last until their 5 s wait runs out.
        released_ = true;
        server_.stop();
        thread_.join();
    }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/scoreboard/"; }
    // Returns a copy made under the lock, since handlers may append from their own threads while
    // the caller looks through it.
    std::vector<std::string> Targets() {
        std::lock_guard lock(mutex_);
        return targets_;
    }
    void SetListReply(std::string reply) {
        std::lock_guard lock(mutex_);
        listReply_ = std::move(reply);
    }
    void FailName(std::string name) {
        std::lock_guard lock(mutex_);
        failNames_.insert(std::move(name));
    }
    // Switching the hold off also lets waiting requests go, and switching it on clears an earlier
    // release so that new requests wait again.
    void SetHold(bool on) { hold_ = on; released_ = !on; }
    // Leaves hold_ set, but later requests pass too, because released_ stays true until the next
    // SetHold(true).
    void Release() { released_ = true; }
    int Waiting() const { return waiting_; }

private:
    void Hold(const httplib::Request& req) {
        {
            std::lock_guard lock(mutex_);
            // Recorded before any waiting, so a request the client gives up on still appears in
            // Targets().
            targets_.push_back(req.target);
        }
        if (!hold_) return;
        // Raised after the target is stored: a test that sees Waiting() == 1 can rely on that
        // request being in the list.
        ++waiting_;
        for (int i = 0; i < 5000 && !released_; ++i) std::this_thread::sleep_for(1ms);
        --waiting_;
    }
    httplib::Server server_;
    std::thread thread_;
    // Guards targets_, failNames_ and listReply_. The hold flags and the waiting count are atomics
    // instead, because they are polled without the lock.
    std::mutex mutex_;
    std::vector<std::string> targets_;
    std::set<std::string> failNames_;
    std::string listReply_;
    std::atomic<bool> hold_{false}, released_{false};
    std::atomic<int> waiting_{0};
    int port_ = 0;
};

// The shipped score board client, pointed at the loopback server, over the local tables.
struct BoardRig {
    ScoreServer server;  // outlives the App, whose client closes its connections first
    std::unique_ptr<TestApp> app = MakeGameApp();
    SubmitLocalScore* local = nullptr;
    ScoreBoardController* board = nullptr;

    BoardRig() {
        local = &app->Spawn<SubmitLocalScore>("ScoreTable");
        local->boards = {scoreBoard("Short hop", kBoard, "gc_hop", true), scoreBoard("Long haul", kOther, "gc_haul", false)};
        if (auto* tpl = app->GetResources().Load<GameObject>("Shell/ScoreBoard"))
            board = app->Instantiate(*tpl)->GetComponent<ScoreBoardController>();
        // When the template does not load, board stays null, which is why the tests assert it
        // before use.
        if (board) {
            board->scoreUrl = server.BaseUrl();
            board->secretKey = kSecret;
        }
    }
    PreferenceStore& Prefs() { return app->Prefs(); }
    // One slot is three preference keys, numbered from 1. The posted mark is the text "true" or
    // "false", not a number.
    void Seed(int boardId, int slot, const std::string& name, int score, const std::string& posted) {
        Prefs().SetString(SubmitLocalScore::SlotKey(boardId, "Name", slot), name);
        Prefs().SetInt(SubmitLocalScore::SlotKey(boardId, "Score", slot), score);
        Prefs().SetString(SubmitLocalScore::SlotKey(boardId, "Posted", slot), posted);
    }
    std::string Posted(int boardId, int slot) {
        // A slot without a posted key reads as "true", the same as an empty slot, so an upload has
        // nothing to send for it.
        return Prefs().GetString(SubmitLocalScore::SlotKey(boardId, "Posted", slot), "true");
    }
    // Frames with a millisecond between them: the server answers on the wall clock.
    bool Served(const std::function<bool()>& done, const char* what) {
        // The condition is tested before the frame, so one that already holds costs no frame. The
        // limit of 5000 rounds is at least five seconds, after which the failure is recorded and
        // the false result lets the caller's assertion stop the test.
        for (int i = 0; i < 5000; ++i) {
            if (done()) return true;
            app->Frame();
            std::this_thread::sleep_for(1ms);
        }
        ADD_FAILURE() << "never happened: " << what;
        return false;
    }
    bool Upload(int boardId) {
        // The false selects the HTTP service; true would take the platform leaderboard path.
        board->UploadLocalScores(boardId, false);
        // The flag clears after failed adds as well, so a true result says only that the upload
        // ended. Callers check the posted flags or lastError for the outcome.
        return Served([&] { return !board->uploadingScores; }, "the upload");
    }
    bool Download(int boardId, bool times) {
        board->GetOnlineScores(boardId, 0, times, false);
        return Served([&] { return !board->downloading; }, "the download");
    }
};

// The digest itself is pinned on the RFC 1321 suite with the engine's MD5; here: the UTF-8 bytes.
TEST(Md5, Md5SumDigestsTheTextsUtf8Bytes) {
    EXPECT_EQ(Md5::Md5Sum("message digest"), "f96b697d7cb7938d525a2f31aaf161d0");
    // The signed text is name, score 120, board 12 and key, joined without separators. The literal
    // must be split after \xA9, because a hex escape would otherwise swallow the digits that
    // follow. The same digest appears for this name in the upload test.
    EXPECT_EQ(Md5::Md5Sum("Jo Ann&=#+\xC3\xA9" "12012" "s3cr3t08"), "f9a9dda1219cbc50765c7af7bc3b522b");
}

TEST(ScoreBoardController, TheShippedClientHasItsSettingsAndTenSlotsOfEach) {
    auto app = MakeGameApp();
    auto* tpl = app->GetResources().Load<GameObject>("Shell/ScoreBoard");
    ASSERT_TRUE(tpl);
    auto* board = app->Instantiate(*tpl)->GetComponent<ScoreBoardController>();
    ASSERT_TRUE(board);
    EXPECT_EQ(board->secretKey.size(), 8u);
    const std::string tail = "/scoreboard/";
    // Guards the subtraction below, which would wrap around on an address shorter than the tail.
    ASSERT_GE(board->scoreUrl.size(), tail.size());
    EXPECT_EQ(board->scoreUrl.substr(board->scoreUrl.size() - tail.size()), tail);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(board->scoreUrl.rfind("http://", 0), 0u);
    EXPECT_FLOAT_EQ(board->timeOut, 10.0f);
    EXPECT_EQ(board->onlineScore.size(), 10u);
    EXPECT_EQ(app->ErrorCount(), 0);
}

TEST(ScoreBoardController, UploadsSlotTenToOneOnlyUnpostedEntriesWithAValueSignedOverTheUnescapedName) {
    BoardRig r;
    ASSERT_TRUE(r.board);
    r.Seed(kBoard, 1, "Ace", 300, "false");
    r.Seed(kBoard, 2, "Posted", 250, "true");
    r.Seed(kBoard, 3, "Jo Ann&=#+\xC3\xA9", 120, "false");
    r.Seed(kBoard, 4, "Zero", 0, "false");
    // An empty name goes out, and is signed, as "Anonymous".
    r.Seed(kBoard, 7, "", 90, "false");
    // Slots 5, 6 and 8 to 10 are empty: "---", 0, "true".
    ASSERT_TRUE(r.Upload(kBoard));
    // Slots 7, 3 and 1 in that order, because the sweep runs from ten down to one. The query
    // carries the name percent-encoded, while its hash is taken over the raw bytes: "Jo Ann&=#+"
    // with the accented letter gives the digest pinned in the Md5 test.
    const std::vector<std::string> expected = {
        "/scoreboard/unity/unityAddScore.php?name=Anonymous&score=90&board=12&hash=7d60395c9c5a37ddea0ab9ab6ef3425a",
        "/scoreboard/unity/unityAddScore.php?name=Jo%20Ann%26%3D%23%2B%C3%A9&score=120&board=12"
        "&hash=f9a9dda1219cbc50765c7af7bc3b522b",
        "/scoreboard/unity/unityAddScore.php?name=Ace&score=300&board=12&hash=f4dff8e378d8a9a2cbb25e25564ee517",
    };
    EXPECT_EQ(r.server.Targets(), expected);
    for (int slot : {1, 3, 7}) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(r.Posted(kBoard, slot), "true");
    }
    EXPECT_EQ(r.Posted(kBoard, 4), "false") << "a value of 0 is never sent";
    // The default "?" tells a stored empty name from a missing key.
    EXPECT_EQ(r.Prefs().GetString(SubmitLocalScore::SlotKey(kBoard, "Name", 7), "?"), "") << "the store keeps the empty name";
    EXPECT_EQ(r.app->LogCount("No Error: true"), 3);
    EXPECT_EQ(r.app->LogCount("ScoreBoardController      UploadLocalScores()     uploading : Name =  Anonymous Score90 boardId : 12"), 1);
    EXPECT_EQ(r.app->LogCount("ScoreBoardController      UploadLocalScores()    yield Done "), 3);
    EXPECT_EQ(r.app->LogCount("ScoreBoardController   UploadLocalScores 1"), 1);

    // A second upload finds nothing left to send.
    ASSERT_TRUE(r.Upload(kBoard));
    // Still the three requests of the first pass: the posted slots are skipped, and so is slot 4
    // with its 0.
    EXPECT_EQ(r.server.Targets().size(), 3u);
}

TEST(ScoreBoardController, AFailedAddLeavesTheEntryUnpostedForTheNextUpload) {
    BoardRig r;
    ASSERT_TRUE(r.board);
    r.Seed(kBoard, 1, "Ace", 300, "false");
    r.Seed(kBoard, 2, "Bee", 200, "false");
    r.server.FailName("Bee");
    // Bee in slot 2 is sent first and fails, yet Ace in slot 1 still goes out, so one failed add
    // does not end the sweep.
    ASSERT_TRUE(r.Upload(kBoard));
    EXPECT_EQ(r.Posted(kBoard, 1), "true");
    EXPECT_EQ(r.Posted(kBoard, 2), "false") << "\"true\" is written only on success";
    EXPECT_EQ(r.app->LogCount("ScoreBoardController      UploadLocalScores()     Error: HTTP 500"), 1);
    EXPECT_EQ(r.board->lastError, "HTTP 500");
    ASSERT_TRUE(r.Upload(kBoard));
    // Two requests in the first pass and one in the second, since Ace is already marked as posted.
    EXPECT_EQ(r.server.Targets().size(), 3u) << "Bee is sent again";
}

TEST(ScoreBoardController, AnUploadKeepsItsOwnListWhileAnotherListIsRead) {
    BoardRig r;
    ASSERT_TRUE(r.board);
    r.Seed(kBoard, 1, "Ace", 300, "false");
    r.Seed(kBoard, 2, "Bee", 200, "false");
    r.Seed(kOther, 1, "Other", 5, "true");
    r.server.SetHold(true);
    r.board->UploadLocalScores(kBoard, false);
    // Slot 2 goes first, so Bee is the request held here and Ace has yet to be sent.
    ASSERT_TRUE(r.Served([&] { return r.server.Waiting() == 1; }, "the first add at the server"));
    // This read replaces the table's shared localScore. An upload that worked from that list would
    // go on with board 13's entries in place of Ace.
    r.local->GetLocalScores(kOther, false);  // the track panel showing another track meanwhile
    r.server.SetHold(false);
    ASSERT_TRUE(r.Served([&] { return !r.board->uploadingScores; }, "the upload"));
    const auto targets = r.server.Targets();
    // Bee and Ace only. The entry of the other board is already posted and belongs to no request
    // here.
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_NE(targets[1].find("name=Ace&score=300&board=12"), std::string::npos) << targets[1];
    EXPECT_EQ(r.Posted(kBoard, 1), "true");
    EXPECT_EQ(r.Posted(kOther, 1), "true");
}

TEST(ScoreBoardController, TheListReplyFillsTheEntriesInOrder) {
    std::string twelve;
    // Builds P0.100 down to P11.89, two lines more than the list can take.
    for (int i = 0; i < 12; ++i) twelve += "P" + std::to_string(i) + "." + std::to_string(100 - i) + "\n";
    struct Case {
        const char* what;
        std::string reply;
        std::vector<std::pair<std::string, int>> entries;  // the first entries; the rest "---", 0
    } cases[] = {
        {"two lines", "A.120\nB.90\n", {{"A", 120}, {"B", 90}}},
        {"the last line without its line feed is not used", "A.120\nB.90", {{"A", 120}}},
        {"twelve lines keep ten", twelve,
         {{"P0", 100}, {"P1", 99}, {"P2", 98}, {"P3", 97}, {"P4", 96}, {"P5", 95}, {"P6", 94}, {"P7", 93}, {"P8", 92}, {"P9", 91}}},
        {"an empty reply", "", {}},
        {"a score that is not a number", "Jo.5x\n", {{"Jo", 0}}},
        {"a name with dots keeps its score", "Dr. No.77\nA.B.C.5\n", {{"Dr. No", 77}, {"A.B.C", 5}}},
        {"a line without a dot is skipped", "nodot\nA.5\n\n", {{"A", 5}}},
        {"a negative and an overflowing score", "N.-3\nO.99999999999\n", {{"N", -3}, {"O", 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Score> list(10);
        // The last dot splits a line, so "A.B.C.5" gives "A.B.C" and 5. A line without a dot uses
        // up no entry: after "nodot", "A.5" still lands at index 0. A score that is not wholly a
        // number, like "5x", or that does not fit an int, like 99999999999, reads as 0 while the
        // name is kept.
        ScoreBoardController::ParseList(c.reply, list);
        // Checks all ten entries, so leftovers behind the parsed ones would be noticed as well.
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string name = i < c.entries.size() ? c.entries[i].first : "---";
            const int score = i < c.entries.size() ? c.entries[i].second : 0;
            EXPECT_EQ(list[i].name, name) << i;
            EXPECT_EQ(list[i].score, score) << i;
        }
    }
}

TEST(ScoreBoardController, ADownloadAsksForTheBoardAndShowsDashesForEmptyTimedEntries) {
    BoardRig r;
    ASSERT_TRUE(r.board);
    r.server.SetListReply("A.8304\nB.9000\n");
    ASSERT_TRUE(r.Download(kBoard, true));
    // Asking for times sends mode=1 and for points mode=0, as the second download shows. The limit
    // equals the ten entries of the list.
    ASSERT_EQ(r.server.Targets(), std::vector<std::string>{"/scoreboard/unity/unityGetScore.php?board=12&limit=10&mode=1"});
    EXPECT_TRUE(r.board->connected);
    EXPECT_FALSE(r.board->connecting);
    // A reference to the client's own list, so the checks after the second download see the new
    // contents through it.
    const auto& list = r.board->onlineScore;
    ASSERT_EQ(list.size(), 10u);
    EXPECT_EQ(list[0].name, "A");
    // 8304 is 1 x 6000 + 23 x 100 + 4, hence 01 : 23 : 04. Likewise 9000 is 6000 + 30 x 100.
    EXPECT_EQ(list[0].times, "01 : 23 : 04");
    EXPECT_EQ(list[1].times, "01 : 30 : 00");
    for (size_t i = 2; i < list.size(); ++i) {
        EXPECT_EQ(list[i].name, "---");
        EXPECT_EQ(list[i].times, "-----") << i;
    }
    EXPECT_EQ(r.app->LogCount("Scores loaded"), 1);

    r.server.SetListReply("C.5\n");
    ASSERT_TRUE(r.Download(kOther, false));
    EXPECT_EQ(r.server.Targets().back(), "/scoreboard/unity/unityGetScore.php?board=13&limit=10&mode=0");
    EXPECT_EQ(list[0].name, "C");
    EXPECT_EQ(list[1].name, "---") << "a download starts from a cleared list";
    EXPECT_EQ(list[1].score, 0);
}

TEST(ScoreBoardController, DownloadingStaysSetUntilTheScoresArrive) {
    BoardRig r;
    ASSERT_TRUE(r.board);
    r.server.SetListReply("A.1\n");
    r.server.SetHold(true);
    r.board->GetOnlineScores(kBoard, 0, false, false);
    ASSERT_TRUE(r.Served([&] { return r.server.Waiting() == 1; }, "the request at the server"));
    // Frames alone must not end the download: with the reply held back, both flags have to survive
    // them.
    r.app->RunFrames(5);
    EXPECT_TRUE(r.board->downloading);
    EXPECT_TRUE(r.board->connecting);
    r.server.Release();
    ASSERT_TRUE(r.Served([&] { return !r.board->downloading; }, "the download"));
    EXPECT_EQ(r.board->onlineScore[0].name, "A") << "the scores are there when downloading clears";
}

TEST(ScoreBoardController, FailuresAndTimeOutsEndTheOperationWithTheFlagsClearedAndTheErrorKept) {
    struct Case {
        const char* what;
        bool upload;
        bool hold;       // the server does not answer in time
        bool refused;    // nothing listens
        const char* error;
    } cases[] = {
        {"a download timed out", false, true, false, "timed out after 0.2 s"},
        {"an upload timed out", true, true, false, "timed out after 0.2 s"},
        {"a download refused", false, false, true, "connection refused"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BoardRig r;
        ASSERT_TRUE(r.board);
        // Far shorter than the server's 5 s hold, so the client's limit is what ends the request.
        // The value also appears in the expected error text.
        r.board->timeOut = 0.2f;
        r.server.SetHold(c.hold);
        r.server.SetListReply("A.1\n");
        if (c.refused) r.board->scoreUrl = "http://127.0.0.1:1/scoreboard/";
        r.Seed(kBoard, 1, "Ace", 300, "false");
        if (c.upload) {
            // Holds although the add failed, because Upload only waits for the flag to clear. The
            // posted flag below shows that nothing was accepted.
            ASSERT_TRUE(r.Upload(kBoard));
            EXPECT_EQ(r.Posted(kBoard, 1), "false");
        } else {
            ASSERT_TRUE(r.Download(kBoard, true));
            EXPECT_FALSE(r.board->connected);
            EXPECT_FALSE(r.board->connecting);
            // A failed download leaves placeholders, and with times asked for they show dashes
            // here too.
            EXPECT_EQ(r.board->onlineScore[0].name, "---");
            EXPECT_EQ(r.board->onlineScore[0].times, "-----");
            EXPECT_EQ(r.app->LogCount(std::string("Error: ") + c.error), 1);
        }
        EXPECT_EQ(r.board->lastError, c.error);
        r.server.Release();
    }
}

TEST(ScoreBoardController, BreakingTheConnectionOrDisablingTheClientEndsARunningDownload) {
    for (bool disable : {false, true}) {
        SCOPED_TRACE(disable ? "disabled" : "broken off");
        BoardRig r;
        ASSERT_TRUE(r.board);
        r.server.SetHold(true);
        r.board->GetOnlineScores(kBoard, 0, false, false);
        // Makes sure the request is really under way before it is cut off.
        ASSERT_TRUE(r.Served([&] { return r.server.Waiting() == 1; }, "the request at the server"));
        if (disable) {
            r.board->GetGameObject().SetActive(false);
        } else {
            r.board->breakConnection = true;
        }
        // The request stays held throughout, so the flags can clear only through the break or the
        // disabling and not through a reply.
        r.app->RunFrames(2);
        EXPECT_FALSE(r.board->downloading);
        EXPECT_FALSE(r.board->connecting);
        // Also lets the abandoned request go, so that its handler does not sit out the full wait.
        r.server.SetHold(false);
        r.server.SetListReply("A.1\n");
        // Matters for the disabled case; in the other one the object is still active.
        r.board->GetGameObject().SetActive(true);
        // The test does not clear breakConnection, so a new download has to start properly in
        // spite of the earlier break.
        ASSERT_TRUE(r.Download(kBoard, false));
        EXPECT_TRUE(r.board->connected) << "the next download runs";
        EXPECT_EQ(r.board->onlineScore[0].name, "A");
    }
}

TEST(ScoreBoardController, NeitherTheHostNorTheKeyIsEverLogged) {
    BoardRig r;
    ASSERT_TRUE(r.board);
    r.Seed(kBoard, 1, "Ace", 300, "false");
    // Together with the two downloads below this covers an HTTP error, a success and a refused
    // connection, three outcomes that log in different ways.
    r.server.FailName("Ace");
    ASSERT_TRUE(r.Upload(kBoard));
    ASSERT_TRUE(r.Download(kBoard, false));
    r.board->scoreUrl = "http://127.0.0.1:1/scoreboard/";
    ASSERT_TRUE(r.Download(kBoard, false));
    // Without this check the zero counts below would also pass if the requests were not logged at
    // all.
    ASSERT_GT(r.app->LogCount("HTTP GET"), 0) << "the client does log the requests";
    EXPECT_EQ(r.app->LogCount("127.0.0.1"), 0);
    EXPECT_EQ(r.app->LogCount("scoreboard"), 0);
    EXPECT_EQ(r.app->LogCount(kSecret), 0);
}

TEST(ScoreBoardController, EachClientHasItsOwnList) {
    BoardRig r;
    ASSERT_TRUE(r.board);
    // Copied before the download, so a name turning up in the second list could only come from
    // storage the two clients share.
    auto* second = r.app->Instantiate(r.board->GetGameObject())->GetComponent<ScoreBoardController>();
    ASSERT_TRUE(second);
    r.server.SetListReply("A.7\n");
    ASSERT_TRUE(r.Download(kBoard, false));
    EXPECT_EQ(r.board->onlineScore[0].name, "A");
    EXPECT_EQ(second->onlineScore[0].name, "---") << "a second client's list is its own";
    EXPECT_EQ(second->onlineScore.size(), 10u);
}

TEST(ScoreBoardController, ThePlatformPathsEndAtOnceWhileTheServiceIsUnavailable) {
    BoardRig r;
    ASSERT_TRUE(r.board);
    LeaderboardService& boards = ServicesSystem::Of(*r.app)->Leaderboards();
    r.Seed(kBoard, 1, "Ace", 300, "false");
    r.board->UploadLocalScores(kBoard, true);
    // Checked without running a frame: this path has to finish inside the call.
    EXPECT_FALSE(r.board->uploadingScores);
    EXPECT_EQ(r.app->LogCount("Submitting score >>>>>>> GAME CENTER !!!! <<<<<<<<<<<<  300 to board gc_hop"), 1);
    EXPECT_TRUE(boards.Reported().empty());
    EXPECT_EQ(r.Posted(kBoard, 1), "false") << "no posted flag changes on this path";

    r.board->GetOnlineScores(kBoard, 0, true, true);
    // The flag rises even though the service is unavailable, and falls at the next frame with
    // lastError set. A caller can therefore wait on it in the same way for either path.
    EXPECT_TRUE(r.board->downloading) << "until the service answers";
    r.app->Frame();
    EXPECT_FALSE(r.board->downloading);
    EXPECT_EQ(r.board->lastError, "the leaderboard service is not available");
    // The platform paths must not fall back to the HTTP service.
    EXPECT_TRUE(r.server.Targets().empty());

    // Available with a player: the scores come at the next frame, and only then does it clear.
    boards.SetAvailable(true, true);
    // "gc_hop" is the platform id that the rig gave to board 12, which is how the client gets from
    // the number to these scores.
    boards.SetBoardScores("gc_hop", {{"G:1", 8304, 0}, {"G:2", 9000, 0}});
    r.board->GetOnlineScores(kBoard, 0, true, true);
    EXPECT_TRUE(r.board->downloading);
    r.app->Frame();
    EXPECT_FALSE(r.board->downloading);
    EXPECT_EQ(r.board->onlineScore[0].name, "G:1");
    EXPECT_EQ(r.board->onlineScore[0].times, "01 : 23 : 04");
    EXPECT_EQ(r.board->onlineScore[2].name, "---");
    EXPECT_EQ(r.app->LogCount("GameCenter Scores loaded"), 1);
    r.board->UploadLocalScores(kBoard, true);
    // With the service available, the same call that reported nothing before now reports one
    // score.
    EXPECT_EQ(boards.Reported().size(), 1u);
}

TEST(ScoreBoardController, GameCenterIdsAndTheOnlineCheck) {
    BoardRig r;
    ASSERT_TRUE(r.board);
    EXPECT_EQ(r.board->GetGameCenterID(kOther), "gc_haul");
    // An id without a board gives this text and not an empty string.
    EXPECT_EQ(r.board->GetGameCenterID(59), "Not Found");
    // The answer follows the internet connection alone: it is true although the log says that Game
    // Center is not available.
    EXPECT_TRUE(r.board->CheckOnlineStatus());
    EXPECT_EQ(r.app->LogCount("Game Center is NOT available"), 1);
    ServicesSystem::Of(*r.app)->Device().SetInternetReachable(false);
    EXPECT_FALSE(r.board->CheckOnlineStatus());
    // Still the one line from the first call, so without a connection the Game Center state is not
    // logged.
    EXPECT_EQ(r.app->LogCount("Game Center is"), 1);
}

}  // namespace
}  // namespace pw
