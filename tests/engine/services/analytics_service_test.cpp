/*
 * Tests AnalyticsService, which keeps sent events in memory and, once OpenFile has succeeded, also
 * appends each one to a file as a line of JSON. The tests send events, read the file back with
 * ReadLines and compare it with Events(). Parsing into ordered_json keeps the keys in file order,
 * so the order of the values can be checked too. Strings and numbers that JSON cannot hold
 * directly, flushing, appending and a file that cannot be opened each have a test.
 */
#include "engine/services/analytics_service.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "support/captured_log.h"

namespace pw {
namespace {

using nlohmann::ordered_json;
using namespace std::string_literals;

// A file path under the test temp folder, removed at the end.
struct TempFile {
    std::filesystem::path path;
    // The process id in the name keeps test runs at the same time apart. A leftover file is
    // removed first, because the service appends and old lines would spoil the counts.
    explicit TempFile(const std::string& name)
        : path(std::filesystem::path(testing::TempDir()) / (name + "_" + std::to_string(getpid()) + ".jsonl")) {
        std::filesystem::remove(path);
    }
    // The tests declare the TempFile before the service, so the service is destroyed first and the
    // file is removed after that.
    ~TempFile() { std::filesystem::remove(path); }
};

// Parses each line on its own, so an event broken over two lines or a half-written one throws and
// fails the test. A file that cannot be opened gives an empty list.
std::vector<ordered_json> ReadLines(const std::filesystem::path& path) {
    std::vector<ordered_json> lines;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) lines.push_back(ordered_json::parse(line));  // throws on invalid JSON
    return lines;
}

TEST(AnalyticsValue, LiteralsTakeTheNaturalType) {
    // The risky conversions are the literals: "text" is a char pointer, which C++ would by itself
    // turn into a bool, and it must become a string. 5 widens to int64_t, 1.5f widens to double,
    // and true must not end up as an integer. 2^40 does not fit in 32 bits.
    AnalyticsEvent event{"e", {{"s", "text"}, {"i", 5}, {"l", int64_t(1) << 40}, {"f", 1.5f}, {"d", 0.25}, {"b", true}}};
    EXPECT_TRUE(std::holds_alternative<std::string>(*Find(event, "s")));
    EXPECT_TRUE(std::holds_alternative<int64_t>(*Find(event, "i")));
    EXPECT_TRUE(std::holds_alternative<int64_t>(*Find(event, "l")));
    EXPECT_TRUE(std::holds_alternative<double>(*Find(event, "f")));
    EXPECT_TRUE(std::holds_alternative<double>(*Find(event, "d")));
    EXPECT_TRUE(std::holds_alternative<bool>(*Find(event, "b")));
    // Find returns a pointer into the event, or null for a key that is absent.
    EXPECT_EQ(Find(event, "missing"), nullptr);
}

TEST(AnalyticsService, EventsKeepOrderAndTypesInMemoryAndInTheFile) {
    TempFile file("analytics_order");
    AnalyticsService analytics;
    ASSERT_TRUE(analytics.OpenFile(file.path.string()));
    analytics.SendEvent("appStarted", {{"build", "1.2.3"}, {"platform", "Linux"}, {"timestamp", int64_t(1700000000)}});
    analytics.SendEvent("missionStarted",
                        {{"scene", "Field"}, {"mode", "Race"}, {"track", 3}, {"ratio", 0.75}, {"vr", false}});
    // An event without values still gets an empty "values" object in its line, which the loop
    // below checks.
    analytics.SendEvent("mainMenu");
    analytics.SendEvent("appEnded", {{"zeta", 1}, {"alpha", 2}, {"mid", 3}});  // not alphabetical

    const auto& events = analytics.Events();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].name, "appStarted");
    EXPECT_EQ(events[1].name, "missionStarted");
    EXPECT_EQ(events[2].name, "mainMenu");
    EXPECT_TRUE(events[2].values.empty());
    EXPECT_EQ(std::get<int64_t>(*Find(events[1], "track")), 3);
    EXPECT_EQ(std::get<bool>(*Find(events[1], "vr")), false);

    auto lines = ReadLines(file.path);
    ASSERT_EQ(lines.size(), events.size());
    // Line i must describe event i: the file and the memory hold the same events in the same
    // order.
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(events[i].name);
        const auto& line = lines[i];
        ASSERT_TRUE(line.is_object());
        // "event" first, then "values", then nothing else.
        std::vector<std::string> top;
        for (auto it = line.begin(); it != line.end(); ++it) top.push_back(it.key());
        EXPECT_EQ(top, (std::vector<std::string>{"event", "values"}));
        EXPECT_EQ(line["event"], events[i].name);
        const auto& values = line["values"];
        ASSERT_TRUE(values.is_object());
        // This must stop the test on a mismatch, because the loop below indexes the sent values
        // with a counter driven by the JSON object.
        ASSERT_EQ(values.size(), events[i].values.size());
        // `k` steps through the sent values alongside the JSON iterator, so a reordered key shows
        // up as a mismatch.
        size_t k = 0;
        for (auto it = values.begin(); it != values.end(); ++it, ++k) {
            const auto& [key, value] = events[i].values[k];
            EXPECT_EQ(it.key(), key);
            // Checks the JSON type before the value, because get<T> converts between number types:
            // an integer 3 written as 3.0 would still compare equal.
            std::visit(
                [&](const auto& v) {
                    using T = std::decay_t<decltype(v)>;
                    if constexpr (std::is_same_v<T, std::string>) {
                        EXPECT_TRUE(it->is_string());
                    } else if constexpr (std::is_same_v<T, bool>) {
                        EXPECT_TRUE(it->is_boolean());
                    } else if constexpr (std::is_same_v<T, int64_t>) {
                        EXPECT_TRUE(it->is_number_integer());
                    } else {
                        // A double must be written so that it parses back as a floating-point
                        // number and not as an integer.
                        EXPECT_TRUE(it->is_number_float());
                    }
                    EXPECT_EQ(it->template get<T>(), v);
                },
                value);
        }
    }
}

TEST(AnalyticsService, AwkwardStringsSurvive) {
    TempFile file("analytics_awkward");
    AnalyticsService analytics;
    ASSERT_TRUE(analytics.OpenFile(file.path.string()));
    // The `s` suffix on the text with a NUL keeps its full length; as a plain literal it would end
    // at the NUL.
    const std::string awkward[] = {
        "quote \" and backslash \\",
        "new\nline, tab\t, return\r",
        "nul \0 inside"s,
        "bell \x07 escape \x1b",
        "unicode h\xC3\xA9lico \xE2\x9C\x88 \xF0\x9F\x9A\x81",
        "{\"looks\": \"like json\"}",
        "",
    };
    // Each text is used as event name, key and value at once, so escaping is tested in all three
    // places. The empty text gets the key "empty".
    for (const auto& text : awkward) analytics.SendEvent(text, {{text.empty() ? "empty" : text, text}});

    auto lines = ReadLines(file.path);
    // A line break written without escaping would split an event and change this count.
    ASSERT_EQ(lines.size(), std::size(awkward));
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i]["event"].get<std::string>(), awkward[i]);
        EXPECT_EQ(lines[i]["values"].begin().value().get<std::string>(), awkward[i]);
        EXPECT_EQ(std::get<std::string>(analytics.Events()[i].values[0].second), awkward[i]);
    }
}

TEST(AnalyticsService, InvalidUtf8AndNonFiniteNumbersStillMakeValidJson) {
    CapturedLog log;
    TempFile file("analytics_invalid");
    AnalyticsService analytics;
    ASSERT_TRUE(analytics.OpenFile(file.path.string()));
    // 0xFF never occurs in valid UTF-8, and 0xC3 starts a two-byte character that the following
    // space does not complete. JSON has no notation for NaN or infinity, so those become null.
    analytics.SendEvent("bad\xFF", {{"text", "\xC3 cut"}, {"nan", std::nan("")},
                                    {"inf", std::numeric_limits<double>::infinity()}, {"after", 1}});
    auto lines = ReadLines(file.path);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0]["values"]["nan"].is_null());
    EXPECT_TRUE(lines[0]["values"]["inf"].is_null());
    // The value after the bad ones must survive: a number that cannot be written does not cut the
    // event short.
    EXPECT_EQ(lines[0]["values"]["after"], 1);
    // Only the type is checked, so the test does not fix how the invalid bytes are replaced in the
    // file.
    EXPECT_TRUE(lines[0]["values"]["text"].is_string());
    // Memory keeps the bytes as they were given.
    EXPECT_EQ(std::get<std::string>(*Find(analytics.Events()[0], "text")), "\xC3 cut");
    EXPECT_EQ(log.logger.Count("", LogLevel::Error), 0);
}

TEST(AnalyticsService, EachEventIsOnDiskWhenSendEventReturns) {
    TempFile file("analytics_flush");
    AnalyticsService analytics;
    ASSERT_TRUE(analytics.OpenFile(file.path.string()));
    for (int i = 1; i <= 3; ++i) {
        analytics.SendEvent("tick", {{"n", i}});
        // ReadLines opens the file a second time, so text still waiting in the service's own
        // buffer would be missing from the count.
        EXPECT_EQ(ReadLines(file.path).size(), size_t(i));  // read while the file is still open
    }
}

TEST(AnalyticsService, AppendsToAnExistingFile) {
    TempFile file("analytics_append");
    {
        // The first service is gone at the end of this block, so the second opens a file that
        // already has a line in it.
        AnalyticsService first;
        ASSERT_TRUE(first.OpenFile(file.path.string()));
        first.SendEvent("one");
    }
    AnalyticsService second;
    ASSERT_TRUE(second.OpenFile(file.path.string()));
    second.SendEvent("two");
    auto lines = ReadLines(file.path);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "one");
    EXPECT_EQ(lines[1]["event"], "two");
}

TEST(AnalyticsService, UnopenableFileIsAnErrorLineAndEventsStillReachMemory) {
    CapturedLog log;
    AnalyticsService analytics;
    // The parent folders do not exist, and OpenFile is expected to fail rather than create them.
    EXPECT_FALSE(analytics.OpenFile((std::filesystem::path(testing::TempDir()) / "no/such/dir/a.jsonl").string()));
    EXPECT_EQ(log.logger.Count("Analytics: cannot open", LogLevel::Error), 1);
    // With no file open, the event is still kept in memory.
    analytics.SendEvent("x", {{"k", "v"}});
    ASSERT_EQ(analytics.Events().size(), 1u);
}

}  // namespace
}  // namespace pw
