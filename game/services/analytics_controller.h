// The game's analytics: events sent through the App's analytics sink, each carrying the common
// values "build", "platform", "date" (long date of the current UTC day) and "timestamp" (Unix
// seconds, 64-bit), with the event's own values laid over them. Never fails toward the caller:
// without a sink the event is dropped with an error line.
#pragma once

#include <cstdint>
#include <string>

#include "engine/services/analytics_service.h"

namespace pw {

class App;

class AnalyticsController {
public:
    // On the current App. `log` writes the whole map as one error-level text (key " : " value, a
    // line feed after each entry).
    static void SendEvent(const std::string& eventName, const AnalyticsValues& eventData = {}, bool log = false);
    static void SendEvent(App& app, const std::string& eventName, const AnalyticsValues& eventData, bool log);

    // The common values for a moment given as Unix seconds.
    static AnalyticsValues CommonValues(App& app, int64_t unixSeconds);
    // "Saturday, 27 December 2025" for the UTC day of `unixSeconds`.
    static std::string LongDate(int64_t unixSeconds);
    static std::string ValueText(const AnalyticsValue& v);
};

}  // namespace pw
