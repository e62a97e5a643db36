// The engine's log: info, warning, error and debug lines, sent to sinks (stderr, a file, memory).
// Each App owns one Logger; Log:: functions write to the logger of the App that is current on this
// thread (or to stderr when none is). Tests read the memory sink. Debug lines are kept only when
// the debug-build flag is set.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pw {

enum class LogLevel { Debug, Info, Warning, Error };

const char* LogLevelName(LogLevel level);

struct LogLine {
    LogLevel level;
    std::string text;
};

class Logger {
public:
    Logger();
    ~Logger();
    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

    void Write(LogLevel level, std::string_view text);

    void SetStderr(bool on) { toStderr_ = on; }
    bool OpenFile(const std::string& path);  // appends; false when it cannot be opened
    void CloseFile();
    void SetMemory(bool on) { toMemory_ = on; }
    void SetDebugBuild(bool on) { debugBuild_ = on; }
    bool DebugBuild() const { return debugBuild_; }
    // Extra listener for every line (the game's log catcher uses it).
    int AddListener(std::function<void(const LogLine&)> fn);
    void RemoveListener(int id);

    const std::vector<LogLine>& Lines() const { return lines_; }
    void ClearLines() { lines_.clear(); }
    // Lines (of any level) that contain `needle`.
    int Count(std::string_view needle) const;
    int Count(std::string_view needle, LogLevel level) const;
    bool Contains(std::string_view needle) const { return Count(needle) > 0; }

    // The logger that Log:: writes to on this thread; null means stderr only.
    static Logger* Current();
    static void SetCurrent(Logger* logger);

private:
    bool toStderr_ = true;
    bool toMemory_ = false;
    bool debugBuild_ = false;
    bool inListener_ = false;
    std::FILE* file_ = nullptr;
    std::vector<LogLine> lines_;
    std::vector<std::pair<int, std::function<void(const LogLine&)>>> listeners_;
    int nextListener_ = 1;
};

namespace Log {
void Debug(std::string_view text);  // kept only in debug builds
void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);
}  // namespace Log

}  // namespace pw
