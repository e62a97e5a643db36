#include "engine/content/content_json.h"

#include <unordered_set>
#include <vector>

#include "engine/core/log.h"

namespace pw {

namespace {

constexpr size_t kMaxQuote = 48;        // characters of a value quoted in an error line
constexpr size_t kMaxParserText = 160;  // characters of the parser's own message

std::string Cut(std::string text, size_t limit) {
    if (text.size() <= limit) return text;
    text.resize(limit);
    return text + "...";
}

}  // namespace

std::string BriefJson(const Json& value) {
    if (value.is_array()) return "(a list of " + std::to_string(value.size()) + ")";
    if (value.is_object()) return "(an object of " + std::to_string(value.size()) + " keys)";
    if (value.is_string()) return "\"" + Cut(value.get<std::string>(), kMaxQuote) + "\"";
    return Cut(value.dump(-1, ' ', false, Json::error_handler_t::replace), kMaxQuote);
}

bool ParseContentJson(std::string_view text, const std::string& file, Json& out) {
    // keys[d]: the keys seen so far in the object open at depth d.
    std::vector<std::unordered_set<std::string>> keys;
    bool tooDeep = false;
    auto callback = [&](int depth, Json::parse_event_t event, Json& parsed) {
        switch (event) {
            case Json::parse_event_t::object_start:
            case Json::parse_event_t::array_start:
                // Refusing the value here keeps the parser from building the deep part at all.
                if (depth >= kMaxContentJsonDepth) {
                    tooDeep = true;
                    return false;
                }
                if (event == Json::parse_event_t::object_start) {
                    if (keys.size() <= size_t(depth)) keys.resize(size_t(depth) + 1);
                    keys[size_t(depth)].clear();
                }
                return true;
            case Json::parse_event_t::key:
                if (depth >= 1 && depth <= kMaxContentJsonDepth && size_t(depth) <= keys.size() &&
                    !keys[size_t(depth) - 1].insert(parsed.get<std::string>()).second) {
                    Log::Warning("content: " + file + ": the key \"" + Cut(parsed.get<std::string>(), kMaxQuote) +
                                 "\" is given twice in one object; the last value is taken");
                }
                return true;
            default:
                return true;
        }
    };
    try {
        out = Json::parse(text.begin(), text.end(), callback);
    } catch (const Json::exception& e) {
        Log::Error("content: " + file + ": bad JSON: " + Cut(e.what(), kMaxParserText));
        return false;
    } catch (const std::exception& e) {
        Log::Error("content: " + file + ": cannot read the JSON: " + Cut(e.what(), kMaxParserText));
        return false;
    }
    if (tooDeep) {
        Log::Error("content: " + file + ": bad JSON: lists and objects nested deeper than " +
                   std::to_string(kMaxContentJsonDepth) + " levels");
        out = Json();
        return false;
    }
    return true;
}

}  // namespace pw
