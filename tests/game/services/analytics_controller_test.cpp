/*
 * Checks what the analytics sender puts into an event and what it writes to the log. A test builds
 * an app, sends through the static SendEvent and reads the outcome back from that app, either as
 * recorded events or as log text. The date text is compared with the event's own timestamp, so the
 * results do not depend on the day of the run.
 */
#include "game/services/analytics_controller.h"

#include <gtest/gtest.h>

#include <ctime>

#include "engine/services/services_system.h"
#include "game/common/build_number.h"
#include "game/game_test_app.h"

namespace pw {
namespace {

// Keeps the stored order, so one vector comparison checks both which fields are there and where
// they stand.
std::vector<std::string> Keys(const AnalyticsEvent& e) {
    std::vector<std::string> keys;
    for (const auto& [k, v] : e.values) keys.push_back(k);
    return keys;
}

TEST(AnalyticsController, EveryEventCarriesTheCommonFieldsFirstAndACallersPlatformWins) {
    auto app = MakeGameApp();
    ServicesSystem::Of(*app)->Device().SetPlatformName("Android");
    struct Case {
        const char* what;
        AnalyticsValues data;
        std::vector<std::string> keys;
        std::string platform;
    } cases[] = {
        {"no data", {}, {"build", "platform", "date", "timestamp"}, "Android"},
        {"own fields after the common ones",
         {{"scene", std::string("Airfield")}, {"plane", std::string("Cub")}},
         {"build", "platform", "date", "timestamp", "scene", "plane"}, "Android"},
        {"a caller's platform replaces the common one in its place",
         {{"platform", std::string("Tablet")}, {"playTime", int64_t(1234)}},
         {"build", "platform", "date", "timestamp", "playTime"}, "Tablet"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one app, and the size check below expects exactly one event per case.
        ServicesSystem::Of(*app)->Analytics().ClearEvents();
        // The clock is read on both sides of the send, so a second that ticks over in between does
        // not fail the range check.
        const int64_t before = int64_t(std::time(nullptr));
        AnalyticsController::SendEvent(*app, "missionStarted", c.data, false);
        const int64_t after = int64_t(std::time(nullptr));
        const auto& events = ServicesSystem::Of(*app)->Analytics().Events();
        ASSERT_EQ(events.size(), 1u);
        const AnalyticsEvent& e = events[0];
        EXPECT_EQ(e.name, "missionStarted");
        EXPECT_EQ(Keys(e), c.keys);
        EXPECT_EQ(std::get<std::string>(*Find(e, "platform")), c.platform);
        EXPECT_EQ(std::get<std::string>(*Find(e, "build")), BuildNumber(*app));
        const int64_t stamp = std::get<int64_t>(*Find(e, "timestamp"));
        EXPECT_GE(stamp, before);
        EXPECT_LE(stamp, after);
        // Derived from the stamp in the event and not from a new clock reading, so midnight
        // passing during the test cannot split the two.
        EXPECT_EQ(std::get<std::string>(*Find(e, "date")), AnalyticsController::LongDate(stamp));
    }
    EXPECT_EQ(app->ErrorCount(), 0) << "no event is logged without the log option";
}

TEST(AnalyticsController, TheLogOptionWritesEveryEntryAsKeyColonValueLines) {
    auto app = MakeGameApp();
    AnalyticsController::SendEvent(*app, "appEnded", {{"playTime", int64_t(5000)}}, true);
    EXPECT_EQ(app->ErrorCount(), 1);
    // One string across the line breaks proves that build and platform come first and stay
    // adjacent. It stops after "date : " because that value changes daily.
    EXPECT_EQ(app->LogCount("build : " + BuildNumber(*app) + "\nplatform : Linux\ndate : "), 1);
    EXPECT_EQ(app->LogCount("\nplayTime : 5000\n"), 1);
    EXPECT_EQ(CountEvents(*app, "appEnded"), 1) << "logged and sent";
}

TEST(AnalyticsController, LongDateNamesTheUtcDay) {
    EXPECT_EQ(AnalyticsController::LongDate(0), "Thursday, 01 January 1970");
    // 1798329599 is one second short of 20814 whole days of 86400 seconds, the last second of its
    // UTC day. A conversion in a zone east of UTC would name the 27th.
    EXPECT_EQ(AnalyticsController::LongDate(1798329599), "Saturday, 26 December 2026");
}

}  // namespace
}  // namespace pw
