/*
 * Sets up what a test runs in: options, a headless App built from them, and folders to read and
 * write. The App base is constructed first, then the engine's modules are registered, then the
 * game's. The log helpers read the lines this app has kept.
 */
#include "support/test_app.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "engine/engine.h"
#include "game/register_game.h"

namespace pw {

std::string RepoDir() { return PROPWASH_SOURCE_DIR; }
std::string ContentDir() { return RepoDir() + "/content"; }

std::string TempDir() {
    namespace fs = std::filesystem;
    auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "propwash";
    // Parameterised tests have slashes in their names, which would make nested folders.
    for (auto& ch : name)
        if (ch == '/') ch = '_';
    // One folder per test process, removed when the process ends.
    static const struct ProcessFolder {
        fs::path root = fs::temp_directory_path() / ("propwash-test-" + std::to_string(getpid()));
        ~ProcessFolder() {
            std::error_code ignored;
            // The error code overload keeps a failed removal from throwing out of a destructor.
            fs::remove_all(root, ignored);
        }
    } folder;
    fs::path p = folder.root / name;
    std::error_code ec;
    // A second call in the same test empties the folder it was given before.
    fs::remove_all(p, ec);
    fs::create_directories(p, ec);
    return p.string();
}

AppOptions TestAppOptions() {
    AppOptions o;
    o.contentDir = ContentDir();
    o.prefsPath = ":memory:";
    o.logToMemory = true;
    const char* env = std::getenv("PROPWASH_TEST_LOG");
    o.logToStderr = env && *env == '1';
    return o;
}

TestApp::TestApp(AppOptions options, bool registerModules) : App(std::move(options)) {
    if (!registerModules) return;
    RegisterEngineModules(*this);
    RegisterGame(*this);
}

int TestApp::ErrorCount() const {
    int n = 0;
    for (auto& l : const_cast<TestApp*>(this)->GetLog().Lines()) n += l.level == LogLevel::Error;
    return n;
}

bool TestApp::RunUntilOrFail(const std::function<bool()>& pred, int64_t maxFrames, const std::string& what) {
    bool ok = RunUntil(pred, maxFrames);
    // The failure is not fatal, so callers that cannot go on assert the result.
    if (!ok) ADD_FAILURE() << "gave up after " << maxFrames << " frames waiting for: " << what;
    return ok;
}

}  // namespace pw
