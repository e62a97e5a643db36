/*
 * Tests the runner at three levels: ParseCommandLine called in process, the built executable
 * started through the shell, and App objects that share one preference file. The executable tests
 * use RunExe where the exit code is enough and RunExeCapturing where stderr matters too. Tests
 * that touch the disk take their folder from TempDir. The preference tests check what survives:
 * one kills a forked child in the middle of its frames and then opens the same file in the parent,
 * the other ends the first App normally before a second one reads.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/runner/runner.h"
#include "support/test_app.h"

namespace pw {
namespace {

TEST(CommandLine, ParsesEveryOptionAndRejectsBadOnes) {
    RunOptions o;
    std::string err;
    ASSERT_TRUE(ParseCommandLine({"--headless", "--scene", "Field", "--content", "c", "--prefs", "p.db", "--input", "i.txt",
                                  "--frames", "12", "--fps", "30", "--log", "l.txt", "--analytics", "a.jsonl",
                                  "--seed", "42", "--debug-build", "--platform", "Android"},
                                 o, err))
        << err;
    EXPECT_EQ(o.scene, "Field");
    EXPECT_EQ(o.contentDir, "c");
    EXPECT_EQ(o.prefsPath, "p.db");
    EXPECT_EQ(o.inputFile, "i.txt");
    EXPECT_EQ(o.frames, 12);
    EXPECT_FLOAT_EQ(o.fps, 30.0f);
    EXPECT_EQ(o.logFile, "l.txt");
    EXPECT_EQ(o.analyticsFile, "a.jsonl");
    EXPECT_EQ(o.seed, 42u);
    EXPECT_TRUE(o.debugBuild);
    EXPECT_EQ(o.platform, "Android");

    // `mentions` must appear in the error text, so a refusal for some other reason does not pass
    // the case.
    struct Case { std::vector<std::string> args; const char* mentions; } bad[] = {
        {{"--frames"}, "needs a value"},
        {{"--platform"}, "needs a value"},
        {{"--frames", "ten"}, "--frames"},
        {{"--seconds", "-1"}, "--seconds"},
        {{"--fps", "0"}, "--fps"},
        {{"--seconds", "1", "--frames", "2"}, "not both"},
        {{"--bogus"}, "unknown option"},
        // Numbers the loop cannot count or clocks cannot reach: each would hang or be bent.
        {{"--frames", "99999999999999999999"}, "--frames"},
        {{"--frames", "-0"}, "--frames"},
        {{"--frames", " 5"}, "--frames"},
        {{"--seconds", "inf"}, "--seconds"},
        {{"--seconds", "1e999"}, "--seconds"},
        {{"--seconds", "nan"}, "--seconds"},
        {{"--seconds", "1e300"}, "--seconds"},
        {{"--seed", "18446744073709551616"}, "--seed"},
        {{"--seed", "99999999999999999999999"}, "--seed"},
        {{"--seed", "-1"}, "--seed"},
        {{"--fps", "1e-300"}, "--fps"},
        {{"--fps", "inf"}, "--fps"},
    };
    // Options and error text are made anew for each case, so text left by one parse cannot satisfy
    // the check of the next.
    for (auto& c : bad) {
        RunOptions x;
        std::string e;
        SCOPED_TRACE(c.mentions);
        EXPECT_FALSE(ParseCommandLine(c.args, x, e));
        EXPECT_NE(e.find(c.mentions), std::string::npos) << e;
    }
}

TEST(CommandLine, TakesNumbersUpToTheirBounds) {
    RunOptions o;
    std::string err;
    // 18446744073709551615 is 2^64 - 1, the largest 64-bit seed; one more is refused in the list
    // above. Zero frames is a valid count, while zero fps is not a valid rate.
    ASSERT_TRUE(ParseCommandLine({"--seed", "18446744073709551615", "--frames", "0", "--fps", "1"}, o, err)) << err;
    EXPECT_EQ(o.seed, UINT64_MAX);
    EXPECT_EQ(o.frames, 0);
    EXPECT_FLOAT_EQ(o.fps, 1.0f);
    // A second options object, because --seconds and --frames exclude each other and `o` already
    // holds a frame count.
    RunOptions s;
    ASSERT_TRUE(ParseCommandLine({"--seconds", "0.25"}, s, err)) << err;
    EXPECT_DOUBLE_EQ(s.seconds, 0.25);
}

// Returns the exit code of a headless run, or -1 when the command did not exit normally. The shell
// splits `args`, so one string can carry several options, and a path inside it must not contain
// spaces. All output is thrown away.
int RunExe(const std::string& args) {
    std::string cmd = std::string(PROPWASH_EXE) + " --headless " + args + " >/dev/null 2>&1";
    int status = std::system(cmd.c_str());
    // std::system returns a wait status, not an exit code, and WEXITSTATUS has a meaning only when
    // WIFEXITED is true.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Executable, RunsHeadlessAndFailsOnlyForFatalStartErrors) {
    std::string dir = TempDir();
    EXPECT_EQ(RunExe("--frames 30 --prefs " + dir + "/p.db --log " + dir + "/log.txt"), 0);
    std::ifstream log(dir + "/log.txt");
    // The empty braces make a default istreambuf_iterator, which marks the end of the stream, so
    // the whole log is read.
    std::string text((std::istreambuf_iterator<char>(log)), {});
    EXPECT_NE(text.find("run ended after 30 frames"), std::string::npos) << text;
    EXPECT_NE(RunExe("--frames 1 --scene NoSuchScene --prefs " + dir + "/p.db"), 0);
    EXPECT_NE(RunExe("--frames 1 --content " + dir + "/missing --prefs " + dir + "/p.db"), 0);
    EXPECT_NE(RunExe("--no-such-option"), 0);
}

// The output of a headless run: its exit code and what it wrote to stderr.
struct ExeResult {
    int code = -1;
    std::string err;
};

// `dir`: a folder of the test's own, where stderr is kept.
ExeResult RunExeCapturing(const std::string& args, const std::string& dir) {
    // Stdout is dropped and stderr goes to its own file, so `err` holds stderr alone. The shell
    // opens that file before it starts the program, so `dir` must already exist.
    std::string cmd = std::string(PROPWASH_EXE) + " --headless " + args + " >/dev/null 2>" + dir + "/stderr.txt";
    int status = std::system(cmd.c_str());
    ExeResult r;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream f(dir + "/stderr.txt");
    r.err.assign(std::istreambuf_iterator<char>(f), {});
    return r;
}

TEST(Executable, ABadNumberOnTheCommandLineIsOneErrorAndExitTwo) {
    for (const char* args : {"--fps 1e-300", "--seed 18446744073709551616", "--seconds 1e999", "--frames 99999999999999999999"}) {
        SCOPED_TRACE(args);
        ExeResult r = RunExeCapturing(args, TempDir());
        EXPECT_EQ(r.code, 2);
        std::string usage = UsageText();
        // Stderr carries the usage text besides the error, so the newlines of the usage are
        // subtracted. With a usage of 20 newlines, stderr must hold 21.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n') - std::count(usage.begin(), usage.end(), '\n'), 1) << r.err;
    }
}

// A start scene that gives nothing to build ends the run with its reason; one that builds with
// errors runs as usual.
TEST(Executable, AStartSceneThatCannotBeReadEndsTheRunWithItsReason) {
    struct Case {
        const char* what;
        const char* text;
        int code;
        const char* mentions;
    } cases[] = {
        {"empty", "", 2, "Start.json is not valid JSON"},
        {"garbage", "\x7f\x45 garbage {", 2, "Start.json is not valid JSON"},
        {"not a scene", R"({"title": "a scene?"})", 2, "Start.json is not a scene"},
        {"a number", "42", 2, "Start.json is not a scene"},
        {"loaded with errors", R"({"objects": [{"name": "A", "components": [{"type": "NoSuchType"}]}]})", 0, "run ended"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, since all of them write the same Start.json.
        std::string dir = TempDir();
        std::filesystem::create_directories(dir + "/content/Scenes");
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the executable reads it.
        std::ofstream(dir + "/content/Scenes/Start.json") << c.text;
        ExeResult r = RunExeCapturing("--frames 3 --scene Start --content " + dir + "/content --prefs " + dir + "/p.db", dir);
        EXPECT_EQ(r.code, c.code) << r.err;
        EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
    }
}

// Writes the frame number to the preference store every frame.
struct FrameWriter : Behaviour {
    // Write end of the pipe to the parent process; -1 means that nothing is reported.
    int fd = -1;
    void Update() override {
        int n = int(GetApp().GetTime().frameCount);
        // Everything up to the previous frame has been committed at that frame's end.
        if (n > 1 && fd >= 0) {
            // Frame 5 sends 4: the running frame is not committed yet, so only the one before it
            // may be promised to the parent.
            int done = n - 1;
            // _exit ends the forked child at once, without running the exit handlers it inherited
            // from the test program.
            if (write(fd, &done, sizeof done) != sizeof done) _exit(3);
        }
        // Both keys carry the same frame number, so the reader can tell whether one frame's writes
        // were stored as a unit.
        GetApp().Prefs().SetInt("frame", n);
        GetApp().Prefs().SetString("check", "frame " + std::to_string(n));
    }
};

// The child reports each committed frame through a pipe, and the parent kills it once frame 40 has
// been reported. A number that arrived was committed before it was sent, so the file must hold at
// least that frame.
TEST(Preferences, AKilledGameLosesAtMostItsLastFramesWrites) {
    std::string file = TempDir() + "/prefs.db";
    int pipeFd[2];
    ASSERT_EQ(pipe(pipeFd), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeFd[0]);
        AppOptions o = TestAppOptions();
        o.prefsPath = file;
        App app(o);
        app.CreateObject("writer").AddComponent<FrameWriter>().fd = pipeFd[1];
        for (int i = 0; i < 100000; ++i) app.Frame();
        _exit(0);
    }
    // The parent must drop its copy of the write end. Otherwise read would block forever if the
    // child died early, because the pipe would never report its end.
    close(pipeFd[1]);
    int last = 0, got = 0;
    while (last < 40 && read(pipeFd[0], &got, sizeof got) == sizeof got) last = got;
    kill(child, SIGKILL);
    int status = 0;
    // Waiting for the child makes sure that the process is gone before the parent opens the same
    // file.
    waitpid(child, &status, 0);
    close(pipeFd[0]);
    ASSERT_GE(last, 40);

    AppOptions o = TestAppOptions();
    o.prefsPath = file;
    App reader(o);
    int stored = reader.Prefs().GetInt("frame");
    // The child keeps running between the last read and the kill, so the stored frame may be
    // later. With 40 reported, a stored 57 is fine, while 39 would mean a committed frame was
    // lost.
    EXPECT_GE(stored, last);
    // One frame's writes land together.
    EXPECT_EQ(reader.Prefs().GetString("check"), "frame " + std::to_string(stored));
}

TEST(Preferences, PersistAcrossTwoAppsOnOneFile) {
    std::string file = TempDir() + "/prefs.db";
    {
        // This App is destroyed at the end of the block, and the second one opens the file only
        // after that.
        AppOptions o = TestAppOptions();
        o.prefsPath = file;
        App a(o);
        a.Prefs().SetInt("RemoteMode", 3);
        a.Prefs().SetFloat("Accel", 0.5f);
        // This frame's end commits the two values above. The string below has no frame after it
        // and depends on the App's destruction.
        a.Frame();
        a.Prefs().SetString("name", "PLAYER");  // written at quit
    }
    AppOptions o = TestAppOptions();
    o.prefsPath = file;
    App b(o);
    EXPECT_EQ(b.Prefs().GetInt("RemoteMode"), 3);
    EXPECT_FLOAT_EQ(b.Prefs().GetFloat("Accel"), 0.5f);
    EXPECT_EQ(b.Prefs().GetString("name"), "PLAYER");
}

}  // namespace
}  // namespace pw
