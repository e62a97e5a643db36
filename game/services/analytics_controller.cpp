/*
 * Builds the key and value list of an event and hands it to the App's analytics sink. CommonValues
 * supplies the base entries and SendEvent lays the caller's over them; the overload without an App
 * finds the current one first. ValueText serves the optional log text, while the sink receives the
 * typed values.
 */
#include "game/services/analytics_controller.h"

#include <ctime>

#include "engine/core/app.h"
#include "engine/services/services_system.h"
#include "game/common/build_number.h"

namespace pw {

std::string AnalyticsController::LongDate(int64_t unixSeconds) {
    std::time_t t = std::time_t(unixSeconds);
    std::tm tm{};
    // A time whose year does not fit the tm fields gives an empty string. The day has two digits:
    // 0 gives "Thursday, 01 January 1970" in the C locale.
    if (!gmtime_r(&t, &tm)) return "";
    char buf[64];
    size_t n = std::strftime(buf, sizeof buf, "%A, %d %B %Y", &tm);
    return std::string(buf, n);
}

std::string AnalyticsController::ValueText(const AnalyticsValue& v) {
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    if (auto* i = std::get_if<int64_t>(&v)) return std::to_string(*i);
    // std::to_string writes six decimals, so 0.5 becomes "0.500000".
    if (auto* d = std::get_if<double>(&v)) return std::to_string(*d);
    if (auto* b = std::get_if<bool>(&v)) return *b ? "True" : "False";
    return "";
}

AnalyticsValues AnalyticsController::CommonValues(App& app, int64_t unixSeconds) {
    // Stands when the App has no services system to ask.
    std::string platform = "Linux";
    if (auto* services = ServicesSystem::Of(app)) platform = services->Device().PlatformName();
    return {
        {"build", BuildNumber(app)},
        {"platform", platform},
        {"date", LongDate(unixSeconds)},
        {"timestamp", unixSeconds},
    };
}

void AnalyticsController::SendEvent(App& app, const std::string& eventName, const AnalyticsValues& eventData, bool log) {
    AnalyticsValues values = CommonValues(app, int64_t(std::time(nullptr)));
    // A key already in the list has its value replaced in place; a new key goes to the end. If
    // eventData holds a key twice, the later value wins.
    for (const auto& [key, value] : eventData) {
        bool replaced = false;
        for (auto& [k, v] : values)
            if (k == key) {
                v = value;
                replaced = true;
                break;
            }
        if (!replaced) values.emplace_back(key, value);
    }
    if (log) {
        std::string text;
        for (const auto& [k, v] : values) text += k + " : " + ValueText(v) + "\n";
        Log::Error(text);
    }
    auto* services = ServicesSystem::Of(app);
    if (!services) {
        Log::Error("AnalyticsController: no analytics sink; event '" + eventName + "' dropped");
        return;
    }
    services->Analytics().SendEvent(eventName, std::move(values));
}

void AnalyticsController::SendEvent(const std::string& eventName, const AnalyticsValues& eventData, bool log) {
    App* app = App::Current();
    if (!app) {
        Log::Error("AnalyticsController: no running App; event '" + eventName + "' dropped");
        return;
    }
    SendEvent(*app, eventName, eventData, log);
}

}  // namespace pw
