/*
 * Runs HttpClient against a real cpp-httplib server on the loopback interface, so connecting,
 * redirects, time-outs and refusals go through actual sockets. A test starts the server, gets a
 * shared request handle from Get or PostForm, and polls the client until the handle reports done;
 * the outcome is then read from the handle. The server answers on threads of its own, so what its
 * handlers record reaches the test through atomics or under a mutex. Tests that use both declare
 * the server before the client, so the client is destroyed first and drops its requests before the
 * server is joined.
 */
#include "engine/net/http_client.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>

#include "engine/core/log.h"
#include "support/captured_log.h"

namespace pw {
namespace {

using namespace std::chrono_literals;

// Bounds the waiting loops, so a request that hangs fails its test instead of blocking the run.
// With a 1 ms sleep per poll, 5000 polls give at least 5 s, far above the 0.2 s time-out tested
// below.
constexpr int PollLimit = 5000;  // polls, 1 ms apart

// A cpp-httplib server on 127.0.0.1 and a port it picks, run on its own thread.
// The "/hold" handler waits until Release() (at most 5 s), so tests control a slow server.
class LoopbackServer {
public:
    // The handlers that capture this need the object to stay where it was built. Every route is
    // registered before the accept loop starts, so no request can arrive while the routes are
    // still being added.
    LoopbackServer() {
        server_.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello, world", "text/plain");
        });
        server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such page", "text/plain");
        });
        server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(5000, 'x'), "text/plain");
        });
        server_.Get("/to-hello", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
        // Redirects from http to a scheme the client must refuse, which shows that the target of a
        // redirect is checked and not just the first address.
        server_.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/passwd");
        });
        server_.Get("/hold", [this](const httplib::Request&, httplib::Response& res) {
            // Raised before the wait, so a test can tell that the request has arrived while its
            // answer is still held back.
            entered_ = true;
            for (int i = 0; i < 5000 && !released_; ++i) std::this_thread::sleep_for(1ms);
            res.set_content("late", "text/plain");
        });
        server_.Post("/form", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            // Cleared first, so that only the fields of the latest POST are seen. The map holds
            // one value per name, so a name sent twice would leave a single entry.
            formParams_.clear();
            for (const auto& [name, value] : req.params) formParams_[name] = value;
            formBody_ = req.body;
            formType_ = req.get_header_value("Content-Type");
            res.set_content("posted", "text/plain");
        });
        // Binding here and not on the thread means port_ is set before the thread exists and
        // before Url() can be called, so reading it needs no lock.
        port_ = server_.bind_to_any_port("127.0.0.1");
        // The socket listens from here on; the accept loop runs on the thread.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~LoopbackServer() {
        // Release comes first: a handler still waiting in "/hold" would otherwise delay the join
        // for the rest of its wait. The join then keeps the members alive until the accept loop
        // has stopped using them.
        Release();
        server_.stop();
        thread_.join();
    }

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    int Port() const { return port_; }
    bool Entered() const { return entered_; }
    void Release() { released_ = true; }

    std::map<std::string, std::string> FormParams() {
        // The getters return copies made under the lock, so the caller can go through the result
        // while a handler stores new values.
        std::lock_guard lock(mutex_);
        return formParams_;
    }
    std::string FormBody() {
        std::lock_guard lock(mutex_);
        return formBody_;
    }
    std::string FormType() {
        std::lock_guard lock(mutex_);
        return formType_;
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = -1;
    // Written by a handler and read by the test; released_ goes the other way. Neither is reset,
    // so after Release() any later "/hold" answers at once.
    std::atomic<bool> entered_{false};
    std::atomic<bool> released_{false};
    std::mutex mutex_;
    std::map<std::string, std::string> formParams_;
    std::string formBody_;
    std::string formType_;
};

// Checks for the end before each poll and skips the sleep once the request is done. It returns the
// final state instead of asserting, so that the caller's ASSERT_TRUE ends the test itself and not
// just this helper.
bool PollUntilDone(HttpClient& client, const HttpRequest& request) {
    for (int i = 0; i < PollLimit && !request.IsDone(); ++i) {
        client.Poll();
        if (!request.IsDone()) std::this_thread::sleep_for(1ms);
    }
    return request.IsDone();
}

// A port on 127.0.0.1 that is bound but not listening: connections to it are refused.
class DeadPort {
public:
    DeadPort() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        // The zeroed address leaves the port at 0, which asks the system to pick a free one;
        // getsockname then reads back which it chose, in network byte order.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    // The socket stays open for the object's whole life, which keeps the port reserved. Closed
    // earlier, the port could go to another process that does accept connections.
    ~DeadPort() { close(fd_); }
    int Port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

TEST(HttpClient, GetReturnsBodyAndStatus) {
    CapturedLog log;
    LoopbackServer server;
    HttpClient client;
    auto request = client.Get(server.Url("/hello"));
    ASSERT_TRUE(request);
    // Get only starts the request; even with a fast server on the same machine, it is the polling
    // that brings it to its end.
    EXPECT_FALSE(request->IsDone());
    ASSERT_TRUE(PollUntilDone(client, *request)) << "the request never finished";
    EXPECT_EQ(request->Error(), "");
    EXPECT_TRUE(request->Succeeded());
    EXPECT_EQ(request->Status(), 200);
    EXPECT_EQ(request->Text(), "hello, world");
    EXPECT_FLOAT_EQ(request->Progress(), 1.0f);
    // The handle is still held here, so Running counts unfinished requests and not living handles.
    EXPECT_EQ(client.Running(), 0u);
}

TEST(HttpClient, FollowsHttpRedirects) {
    LoopbackServer server;
    HttpClient client;
    auto request = client.Get(server.Url("/to-hello"));
    ASSERT_TRUE(PollUntilDone(client, *request));
    EXPECT_EQ(request->Error(), "");
    EXPECT_EQ(request->Text(), "hello, world");
}

TEST(HttpClient, FailuresGiveClearErrorText) {
    CapturedLog log;
    LoopbackServer server;
    DeadPort dead;
    HttpClient client;
    // Lies between the 12-byte body of "/missing", which must still fit, and the 5000 bytes of
    // "/big", which must not.
    client.SetMaxBodyBytes(1000);
    // The status is the last one the server sent, even when the request fails for another reason:
    // 200 for a body that grew too large, 302 for a refused redirect target, and 0 when no
    // response came at all.
    struct Case {
        std::string url;
        std::string error;
        int status;
    } cases[] = {
        {server.Url("/missing"), "HTTP 404", 404},
        {server.Url("/big"), "response larger than 1000 bytes", 200},
        {server.Url("/to-file"), "unsupported protocol (only http and https)", 302},
        {"http://127.0.0.1:" + std::to_string(dead.Port()) + "/x", "connection refused", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        auto request = client.Get(c.url);
        ASSERT_TRUE(PollUntilDone(client, *request)) << "the request never finished";
        EXPECT_EQ(request->Error(), c.error);
        EXPECT_FALSE(request->Succeeded());
        EXPECT_EQ(request->Status(), c.status);
    }
}

TEST(HttpClient, ErrorResponseKeepsTheServersBody) {
    LoopbackServer server;
    HttpClient client;
    auto request = client.Get(server.Url("/missing"));
    ASSERT_TRUE(PollUntilDone(client, *request));
    EXPECT_EQ(request->Error(), "HTTP 404");
    EXPECT_EQ(request->Text(), "no such page");
}

TEST(HttpClient, PostFormFieldsArriveDecoded) {
    LoopbackServer server;
    HttpClient client;
    // The values hold what a form encoding can garble: its own separators & and =, quotes, spaces,
    // a percent sign, a plus that must not come back as a space, bytes outside ASCII, and an empty
    // value.
    HttpClient::FormFields fields = {
        {"UID", "0123abcd"},
        {"Device", "Model & Co = \"best\""},
        {"OS", "Linux 6.1 (x86_64)"},
        {"name with space", "100% sure + more?"},
        {"unicode", "h\xC3\xA9lico \xE2\x9C\x88"},
        {"empty", ""},
    };
    auto request = client.PostForm(server.Url("/form"), fields);
    ASSERT_TRUE(PollUntilDone(client, *request));
    EXPECT_EQ(request->Error(), "");
    EXPECT_EQ(request->Text(), "posted");
    auto params = server.FormParams();
    // The names differ from each other, so the server's map must have as many entries as there are
    // fields.
    EXPECT_EQ(params.size(), fields.size());
    for (const auto& [name, value] : fields) {
        SCOPED_TRACE(name);
        // The presence check has to come before params[name], which would insert an empty string
        // for a missing name and so let the "empty" field pass without having arrived.
        ASSERT_TRUE(params.count(name));
        EXPECT_EQ(params[name], value);
    }
    EXPECT_EQ(server.FormType(), "application/x-www-form-urlencoded");
    EXPECT_EQ(server.FormBody(), HttpClient::EncodeForm(fields));
}

TEST(HttpClient, EncodeFormKeepsOrderAndEscapes) {
    // The field "b" stays ahead of "a", so fields are not sorted, and a space becomes %20 and not
    // a plus.
    EXPECT_EQ(HttpClient::EncodeForm({{"b", "1 2"}, {"a", "x&y=z"}}), "b=1%202&a=x%26y%3Dz");
    EXPECT_EQ(HttpClient::EncodeForm({}), "");
}

TEST(HttpClient, TimesOutWhenTheServerIsTooSlow) {
    CapturedLog log;
    LoopbackServer server;
    HttpClient client;
    auto request = client.Get(server.Url("/hold"), 0.2f);
    ASSERT_TRUE(PollUntilDone(client, *request)) << "the time-out never fired";
    EXPECT_EQ(request->Error(), "timed out after 0.2 s");
    // Shows that the time ran out while waiting for the answer and not while connecting.
    EXPECT_TRUE(server.Entered());
    EXPECT_EQ(log.logger.Count("timed out", LogLevel::Warning), 1);
}

TEST(HttpClient, ARequestCanKeepItsAddressOutOfTheLog) {
    CapturedLog log;
    LoopbackServer server;
    HttpClient client;
    // Covers a request that succeeds and one that fails, since each could log its address in a
    // different place.
    for (const char* path : {"/hello", "/missing"}) {
        auto request = client.Get(server.Url(path), 5, UrlLog::Hidden);
        ASSERT_TRUE(PollUntilDone(client, *request));
    }
    // Relies on nothing listening on port 1 of the loopback address.
    auto refused = client.Get("http://127.0.0.1:1/secret-path", 5, UrlLog::Hidden);
    ASSERT_TRUE(PollUntilDone(client, *refused));
    EXPECT_EQ(refused->Error(), "connection refused");
    EXPECT_EQ(log.logger.Count("HTTP GET (address not logged) failed"), 2) << "the 404 and the refused one";
    EXPECT_EQ(log.logger.Count("127.0.0.1"), 0);
    EXPECT_EQ(log.logger.Count("/missing"), 0);
    EXPECT_EQ(log.logger.Count("secret-path"), 0);
}

TEST(HttpClient, PollNeverWaitsForTheServer) {
    LoopbackServer server;
    HttpClient client;
    // A time limit of 0 must not count as already used up: the request has to stay running through
    // all the polls below.
    auto request = client.Get(server.Url("/hold"), 0);
    // Until the server holds the request, then twenty more polls: each returns with it running.
    int polls = 0;
    // Polls while it waits, since the client needs the calls to get the request out to the server.
    for (; polls < PollLimit && !server.Entered(); ++polls) {
        client.Poll();
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(server.Entered()) << "the request never reached the server";
    // The twenty polls take far less time than the handler's 5 s limit. A Poll that waited for the
    // answer would come back with the request done and fail the assertion.
    for (int i = 0; i < 20; ++i) {
        client.Poll();
        ASSERT_FALSE(request->IsDone()) << "poll " << i << " finished a request the server still holds";
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(client.Running(), 1u);
    server.Release();
    ASSERT_TRUE(PollUntilDone(client, *request));
    EXPECT_EQ(request->Error(), "");
    EXPECT_EQ(request->Text(), "late");
}

TEST(HttpClient, NonHttpUrlsFailAtOnce) {
    CapturedLog log;
    HttpClient client;
    for (const char* url : {"file:///etc/passwd", "ftp://example.org/a", "gopher://x", "www.example.org/news", ""}) {
        SCOPED_TRACE(url);
        // The refusal happens inside Get: no Poll is called in this test, yet each handle is
        // valid, done and carries an error.
        auto request = client.Get(url);
        ASSERT_TRUE(request);
        EXPECT_TRUE(request->IsDone());
        EXPECT_NE(request->Error(), "");
        EXPECT_EQ(request->Text(), "");
        EXPECT_EQ(client.Running(), 0u);
    }
    auto post = client.PostForm("file:///etc/hosts", {{"a", "b"}});
    EXPECT_TRUE(post->IsDone());
    EXPECT_EQ(post->Error(), "unsupported URL scheme 'file' (only http and https)");
    // file, ftp, gopher and the POST; the two without a scheme say so differently.
    EXPECT_EQ(log.logger.Count("unsupported URL scheme", LogLevel::Error), 4);
    EXPECT_EQ(log.logger.Count("not an http or https URL", LogLevel::Error), 2);
}

TEST(HttpClient, AbortStopsARunningRequest) {
    LoopbackServer server;
    HttpClient client;
    auto request = client.Get(server.Url("/hold"), 0);
    for (int i = 0; i < PollLimit && !server.Entered(); ++i) {
        client.Poll();
        std::this_thread::sleep_for(1ms);
    }
    // Takes effect within the call: the handle is done and no longer counted as running before the
    // next Poll.
    request->Abort();
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->Error(), "aborted");
    EXPECT_EQ(client.Running(), 0u);
    // A poll after the abort must neither revive the request nor replace its error.
    client.Poll();
    request->Abort();  // a second abort changes nothing
    EXPECT_EQ(request->Error(), "aborted");
}

TEST(HttpClient, DestroyingTheClientAbortsItsRequests) {
    LoopbackServer server;
    // Declared outside the inner block, so both handles outlive the client that made them.
    std::shared_ptr<HttpRequest> running;
    std::shared_ptr<HttpRequest> finished;
    {
        HttpClient client;
        finished = client.Get(server.Url("/hello"));
        ASSERT_TRUE(PollUntilDone(client, *finished));
        running = client.Get(server.Url("/hold"), 0);
        client.Poll();
    }
    EXPECT_TRUE(running->IsDone());
    EXPECT_EQ(running->Error(), "aborted");
    running->Abort();  // safe with the client gone
    // The client's end aborts just what was unfinished; a completed request keeps its result.
    EXPECT_EQ(finished->Error(), "");
    EXPECT_EQ(finished->Text(), "hello, world");
}

TEST(HttpClient, LogLinesNeverCarryTheQueryString) {
    CapturedLog log;
    // The query must stay out of the log with the logger's debug-build setting on as well.
    log.logger.SetDebugBuild(true);
    LoopbackServer server;
    HttpClient client;
    auto request = client.Get(server.Url("/missing?name=ace&hash=SECRET"));
    ASSERT_TRUE(PollUntilDone(client, *request));
    EXPECT_EQ(request->Error(), "HTTP 404");
    // Proves that the address was logged at all; without this, the zero count for the query would
    // also hold for an empty log.
    EXPECT_GE(log.logger.Count("/missing"), 1);
    EXPECT_EQ(log.logger.Count("SECRET"), 0);
}

}  // namespace
}  // namespace pw
