// Analytics events: a name and an ordered list of typed values, written as JSON lines and kept in
// memory (see services.h).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace pw {

// A string literal becomes a std::string, an int an int64_t, a float a double.
using AnalyticsValue = std::variant<std::string, int64_t, double, bool>;
using AnalyticsValues = std::vector<std::pair<std::string, AnalyticsValue>>;

struct AnalyticsEvent {
    std::string name;
    AnalyticsValues values;  // in the order they were given
};

// The first value named `key`, or null.
const AnalyticsValue* Find(const AnalyticsEvent& event, std::string_view key);

class AnalyticsService {
public:
    AnalyticsService() = default;
    ~AnalyticsService();
    AnalyticsService(const AnalyticsService&) = delete;
    AnalyticsService& operator=(const AnalyticsService&) = delete;

    // Appends events to this file, one JSON object a line:
    //   {"event":"missionStarted","values":{"scene":"Field","track":2}}
    // False (with an error line) when it cannot be opened.
    bool OpenFile(const std::string& path);
    void CloseFile();
    bool FileOpen() const { return file_ != nullptr; }

    // Records the event in memory and writes (and flushes) its line to the file, if one is open.
    // Strings may hold anything (quotes, control characters, invalid UTF-8, which is replaced by
    // U+FFFD in the file); NaN and infinities are written as null. When a key repeats, the file
    // keeps the first one's place and the last one's value; memory keeps both.
    void SendEvent(std::string name, AnalyticsValues values = {});

    // The in-memory list (on by default; a long session sends a few events a minute).
    const std::vector<AnalyticsEvent>& Events() const { return events_; }
    void ClearEvents() { events_.clear(); }
    void SetKeepInMemory(bool on) { keepInMemory_ = on; }

    // The JSON line written for an event (without the newline).
    static std::string ToJsonLine(const AnalyticsEvent& event);

private:
    std::FILE* file_ = nullptr;
    std::vector<AnalyticsEvent> events_;
    bool keepInMemory_ = true;
};

}  // namespace pw
