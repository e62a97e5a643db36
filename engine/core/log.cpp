/*
 * Sends each log line to whichever sinks are on: stderr, an open file, listeners and memory, in
 * that order. The Log:: functions go through WriteCurrent to the logger set for the calling
 * thread, and fall back to stderr when there is none. Listeners are known by the id that
 * AddListener returns, and the Count methods search only what the memory sink has kept.
 */
#include "engine/core/log.h"

namespace pw {

namespace {
// Each thread starts with null, so SetCurrent on one thread has no effect on the others.
thread_local Logger* currentLogger = nullptr;
}

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

Logger::Logger() = default;
Logger::~Logger() { CloseFile(); }

bool Logger::OpenFile(const std::string& path) {
    // The old file goes first, so a failed open leaves no file sink at all.
    CloseFile();
    file_ = std::fopen(path.c_str(), "a");
    return file_ != nullptr;
}

void Logger::CloseFile() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

void Logger::Write(LogLevel level, std::string_view text) {
    // Returns ahead of every sink, so listeners don't get these lines either.
    if (level == LogLevel::Debug && !debugBuild_) return;
    // A string_view need not end in a null, hence the explicit length.
    if (toStderr_) std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), int(text.size()), text.data());
    if (file_) {
        std::fprintf(file_, "[%s] %.*s\n", LogLevelName(level), int(text.size()), text.data());
        std::fflush(file_);
    }
    if (toMemory_ || !listeners_.empty()) {
        LogLine line{level, std::string(text)};
        // By index: a listener may add or remove listeners. A line that a listener writes is not
        // handed to the listeners again (no endless echo).
        if (!inListener_) {
            inListener_ = true;
            for (size_t i = 0; i < listeners_.size(); ++i) {
                // Runs a copy, because a listener that adds or removes listeners can move or
                // destroy the stored function while it is running.
                auto fn = listeners_[i].second;
                fn(line);
            }
            inListener_ = false;
        }
        // Stored after the listeners have run, so a line written by a listener lands in memory
        // before the line that set it off.
        if (toMemory_) lines_.push_back(std::move(line));
    }
}

int Logger::AddListener(std::function<void(const LogLine&)> fn) {
    listeners_.emplace_back(nextListener_, std::move(fn));
    return nextListener_++;
}

void Logger::RemoveListener(int id) {
    std::erase_if(listeners_, [id](auto& p) { return p.first == id; });
}

int Logger::Count(std::string_view needle) const {
    int n = 0;
    // Adds 0 or 1 per line: a line holding the needle twice counts once, and an empty needle
    // matches every line.
    for (auto& l : lines_) n += l.text.find(needle) != std::string::npos;
    return n;
}

int Logger::Count(std::string_view needle, LogLevel level) const {
    int n = 0;
    for (auto& l : lines_) n += l.level == level && l.text.find(needle) != std::string::npos;
    return n;
}

Logger* Logger::Current() { return currentLogger; }
void Logger::SetCurrent(Logger* logger) { currentLogger = logger; }

namespace {
void WriteCurrent(LogLevel level, std::string_view text) {
    if (currentLogger) {
        currentLogger->Write(level, text);
    } else if (level != LogLevel::Debug) {
        std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), int(text.size()), text.data());
    }
}
}  // namespace

namespace Log {
void Debug(std::string_view text) { WriteCurrent(LogLevel::Debug, text); }
void Info(std::string_view text) { WriteCurrent(LogLevel::Info, text); }
void Warning(std::string_view text) { WriteCurrent(LogLevel::Warning, text); }
void Error(std::string_view text) { WriteCurrent(LogLevel::Error, text); }
}  // namespace Log

}  // namespace pw
