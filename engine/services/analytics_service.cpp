/*
 * Records analytics events in a list in memory and, when a file is open, as one JSON line each.
 * SendEvent feeds both, and each can be used without the other. Nothing is queued: a line is
 * written and flushed before SendEvent returns.
 */
#include "engine/services/analytics_service.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace pw {

// The pointer leads into the event's own list, so it is good only while that list stays unchanged.
const AnalyticsValue* Find(const AnalyticsEvent& event, std::string_view key) {
    for (const auto& [name, value] : event.values) {
        if (name == key) return &value;
    }
    return nullptr;
}

AnalyticsService::~AnalyticsService() { CloseFile(); }

bool AnalyticsService::OpenFile(const std::string& path) {
    // The old file is closed first, so a failed open leaves no file at all rather than the earlier
    // one.
    CloseFile();
    file_ = std::fopen(path.c_str(), "a");
    if (!file_) Log::Error("Analytics: cannot open " + path);
    return file_ != nullptr;
}

void AnalyticsService::CloseFile() {
    if (file_) std::fclose(file_);
    // Cleared so that a second call, such as the destructor's, does nothing.
    file_ = nullptr;
}

std::string AnalyticsService::ToJsonLine(const AnalyticsEvent& event) {
    // The ordered type keeps keys as they were inserted; the plain json type would sort them.
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    for (const auto& [name, value] : event.values) {
        const std::string& key = name;  // clang 14 cannot capture a structured binding in a lambda
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, double>) {
                    if (std::isfinite(v)) values[key] = v;
                    else values[key] = nullptr;
                } else {
                    values[key] = v;
                }
            },
            value);
    }
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    line["event"] = event.name;
    line["values"] = std::move(values);
    // Invalid UTF-8 is replaced instead of throwing; control characters are escaped by dump().
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void AnalyticsService::SendEvent(std::string name, AnalyticsValues values) {
    AnalyticsEvent event{std::move(name), std::move(values)};
    if (file_) {
        // The line is built before the event is moved into the list below.
        std::string line = ToJsonLine(event);
        line += '\n';
        // A failed write costs only the line in the file; the event can still be kept in memory.
        if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fflush(file_) != 0) {
            Log::Error("Analytics: cannot write the event " + event.name);
        }
    }
    if (keepInMemory_) events_.push_back(std::move(event));
}

}  // namespace pw
