/*
 * Parses content text into a Json tree and lays one tree over another. ParseContentJson watches
 * nesting and repeated keys through a parser callback while the text is read, and turns a parse
 * failure into a log line and false. MergeContentJson combines two parsed trees, pairing list
 * entries through SameKey and going down into paired children. The merge works on copies, so its
 * inputs stay as they were, and no state is kept between calls.
 */
#include "engine/content/content_json.h"

#include <unordered_set>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace pw {

namespace {

constexpr size_t kMaxQuote = 48;        // characters of a value quoted in an error line
constexpr size_t kMaxParserText = 160;  // characters of the parser's own message

// The limit counts bytes and the dots come on top: with kMaxQuote a 60-byte value becomes 48 bytes
// plus "...", 51 in all. Text of exactly the limit passes unchanged.
std::string Cut(std::string text, size_t limit) {
    if (text.size() <= limit) return text;
    text.resize(limit);
    return text + "...";
}

}  // namespace

// Lists and objects give only their size, so [1, 2, 3] reads "(a list of 3)". Strings are quoted
// from their own text; dump is left for numbers, bools and null.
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
                    // Returning false only discards this value; the parser reads on and reports no
                    // failure, so the flag must carry the refusal out. The root opens at depth 0,
                    // so depths 0 to 99 pass, which makes 100 levels.
                    tooDeep = true;
                    return false;
                }
                if (event == Json::parse_event_t::object_start) {
                    // Arrays use up a depth without getting a slot, so the resize may add several
                    // at once. Sibling objects share the slot of their depth: without the clear,
                    // [{"a": 1}, {"a": 2}] would warn about "a".
                    if (keys.size() <= size_t(depth)) keys.resize(size_t(depth) + 1);
                    keys[size_t(depth)].clear();
                }
                return true;
            case Json::parse_event_t::key:
                // A key is reported one deeper than the start of its object: the root opens at 0
                // and its keys come at 1, hence keys[0]. The upper bound skips the keys of a
                // refused object, which was given no slot.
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
        // When parse throws, the assignment never happens and `out` keeps what it held before the
        // call.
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
        // The refused values are already missing from the tree, so it is emptied rather than
        // handed out with holes.
        out = Json();
        return false;
    }
    return true;
}

namespace {

// Lays the derived list over the base list: each derived entry merges into the first base entry
// that `same` pairs it with and no earlier entry took, or is added at the end.
template <typename Same, typename MergeEntry>
Json MergeList(const Json& base, const Json& derived, Same same, MergeEntry merge) {
    // Starting from a copy of the base keeps its entries in their places; a merged entry goes back
    // into the slot it came from, whatever the order of the derived list.
    Json out = base;
    std::vector<bool> taken(out.size(), false);
    for (const Json& d : derived) {
        bool placed = false;
        for (size_t i = 0; i < out.size() && !placed; ++i) {
            if (taken[i] || !same(out[i], d)) continue;
            out[i] = merge(out[i], d);
            taken[i] = placed = true;
        }
        if (!placed) out.push_back(d);
    }
    return out;
}

// Both contains checks must come before the reads, since [] on a const Json needs the key to
// exist. Two entries that both lack the key do not match.
bool SameKey(const Json& a, const Json& b, const char* key) {
    return a.is_object() && b.is_object() && a.contains(key) && b.contains(key) && a[key] == b[key];
}

// Base fields {"mass": 2, "drag": 1} under derived {"mass": 5} give {"mass": 5, "drag": 1}. This
// goes one level down only: a field whose value is itself an object is replaced whole.
Json MergeComponent(const Json& base, const Json& derived) {
    Json out = base;
    for (auto it = derived.begin(); it != derived.end(); ++it) {
        if (it.key() == "fields" && it.value().is_object() && out.contains("fields") && out["fields"].is_object())
            for (auto f = it.value().begin(); f != it.value().end(); ++f) out["fields"][f.key()] = f.value();
        else
            out[it.key()] = it.value();
    }
    return out;
}

}  // namespace

Json MergeContentJson(const Json& base, const Json& derived) {
    if (!base.is_object() || !derived.is_object()) return derived;
    Json out = base;
    for (auto it = derived.begin(); it != derived.end(); ++it) {
        const std::string& key = it.key();
        const Json& value = it.value();
        // contains is asked first because [] on the non-const `out` would add a missing key as
        // null. Lists under other keys, such as "position" or "overrides", are replaced whole.
        bool lists = out.contains(key) && out[key].is_array() && value.is_array();
        if (key == "children" && lists)
            out[key] = MergeList(out[key], value, [](const Json& a, const Json& b) { return SameKey(a, b, "name"); },
                                 MergeContentJson);
        else if (key == "components" && lists)
            out[key] = MergeList(out[key], value, [](const Json& a, const Json& b) { return SameKey(a, b, "type"); },
                                 MergeComponent);
        else
            out[key] = value;
    }
    return out;
}

}  // namespace pw
