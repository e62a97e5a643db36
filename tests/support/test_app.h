// TestApp: a headless App for tests: 1/60 s frames, in-memory preferences, the log kept in memory
// (and quiet on stderr unless PROPWASH_TEST_LOG=1), the engine's modules and the game registered
// (here, once: test rigs add objects only), content from the repository's content/ folder unless
// told otherwise. `registerModules` false gives a bare App.
#pragma once

#include <string>

#include "engine/core/app.h"

namespace pw {

AppOptions TestAppOptions();

class TestApp : public App {
public:
    explicit TestApp(AppOptions options = TestAppOptions(), bool registerModules = true);

    template <class T, class... Args>
    T& Spawn(std::string name, Args&&... args) {
        GameObject& g = CreateObject(std::move(name));
        return g.AddComponent<T>(std::forward<Args>(args)...);
    }
    int LogCount(std::string_view needle) const { return const_cast<TestApp*>(this)->GetLog().Count(needle); }
    int ErrorCount() const;
    bool HasLog(std::string_view needle) const { return LogCount(needle) > 0; }
    void SetTimeScale(float s) { GetTime().timeScale = s; }
    // Runs frames until pred holds; fails the test with `what` when maxFrames run out.
    bool RunUntilOrFail(const std::function<bool()>& pred, int64_t maxFrames, const std::string& what);
};

// The repository's folders.
std::string RepoDir();
std::string ContentDir();
// A fresh empty folder for this test (removed at exit of the process).
std::string TempDir();

}  // namespace pw
