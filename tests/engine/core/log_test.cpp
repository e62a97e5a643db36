// The App's log: levels, counts, debug lines only in debug builds, and listeners.
#include <gtest/gtest.h>

#include "support/test_app.h"

namespace pw {
namespace {

// Exercises the App's log through the static Log calls, which reach the App whose Scope is open.
// The tests count lines by text and level, listen to lines as they are written, and read a log
// file back from disk.
TEST(Log, CountsLinesByTextAndLevel) {
    TestApp app;
    App::Scope scope(app);
    Log::Info("engine start");
    Log::Warning("engine hot");
    Log::Error("engine fire");
    Log::Debug("engine detail");
    EXPECT_EQ(app.LogCount("engine"), 3) << "debug lines are dropped unless it is a debug build";
    EXPECT_EQ(app.GetLog().Count("engine", LogLevel::Error), 1);
    EXPECT_EQ(app.ErrorCount(), 1);
    app.GetLog().SetDebugBuild(true);
    Log::Debug("engine detail");
    // The count is 1 and not 2: the earlier debug line was dropped when written, not merely
    // hidden.
    EXPECT_EQ(app.GetLog().Count("detail", LogLevel::Debug), 1);
}

TEST(Log, ListenersHearEveryLineAndMayLeaveWhileHearing) {
    TestApp app;
    App::Scope scope(app);
    std::vector<std::string> heard;
    // Declared ahead of the listener because the lambda needs its own id, which is known only once
    // AddListener returns.
    int second = 0;
    int first = app.GetLog().AddListener([&](const LogLine& l) {
        heard.push_back(l.text);
        Log::Info("echo of " + l.text);  // written, but not heard again
    });
    second = app.GetLog().AddListener([&](const LogLine&) { app.GetLog().RemoveListener(second); });
    Log::Info("one");
    Log::Info("two");
    // The second listener removed itself during "one", and the first still hears "two".
    EXPECT_EQ(heard, (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(app.LogCount("echo of one"), 1);
    app.GetLog().RemoveListener(first);
    Log::Info("three");
    EXPECT_EQ(heard.size(), 2u);
}

TEST(Log, FileSinkAppends) {
    std::string path = TempDir() + "/run.log";
    {
        AppOptions o = TestAppOptions();
        o.logFile = path;
        TestApp app(o);
        App::Scope scope(app);
        Log::Warning("low fuel");
    }
    // The App went out of scope with the block above, so the file is read only after its log is
    // gone.
    std::FILE* f = std::fopen(path.c_str(), "r");
    ASSERT_TRUE(f);
    char buf[256] = {};
    size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    EXPECT_NE(std::string(buf, n).find("[warning] low fuel"), std::string::npos);
}

}  // namespace
}  // namespace pw
