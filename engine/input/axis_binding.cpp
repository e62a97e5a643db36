/*
 * Turns JSON text into AxisBinding entries, appended to the caller's list in document order. A
 * text of the wrong overall shape ends the parse with false and one message. Below that level,
 * trouble with an entry or field is only collected as a message and the loop goes on, so a true
 * result can still come with errors.
 */
#include "engine/input/axis_binding.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/input/key_names.h"

namespace pw {

namespace {

using Json = nlohmann::json;

// Counts entries from 0: index 2 with the name Jump gives "entry 2 ('Jump')".
std::string EntryName(size_t i, const AxisBinding& b) {
    return "entry " + std::to_string(i) + (b.name.empty() ? "" : " ('" + b.name + "')");
}

}  // namespace

bool ParseAxisBindings(std::string_view text, std::vector<AxisBinding>& out, std::vector<std::string>& errors) {
    // The final false turns exceptions off: malformed text comes back as a discarded value, tested
    // next.
    Json doc = Json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) {
        errors.push_back("not valid JSON");
        return false;
    }
    const Json* list = &doc;
    if (doc.is_object()) {
        auto it = doc.find("axes");
        if (it == doc.end() || !it->is_array()) {
            errors.push_back("expected a list of bindings (or {\"axes\": [...]})");
            return false;
        }
        // Points into doc without copying, so doc must stay alive through the loop below.
        list = &*it;
    }
    if (!list->is_array()) {
        errors.push_back("expected a list of bindings");
        return false;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        const Json& j = (*list)[i];
        AxisBinding b;
        if (!j.is_object()) {
            errors.push_back("entry " + std::to_string(i) + ": expected an object");
            continue;
        }
        // The name is read ahead of the other fields because their messages quote it, and the
        // library walks an object in key order, where "axis" or "dead" comes before "name". A name
        // that is not a string counts as missing.
        if (auto n = j.find("name"); n != j.end() && n->is_string()) b.name = n->get<std::string>();
        if (b.name.empty()) {
            errors.push_back("entry " + std::to_string(i) + ": no name");
            continue;
        }
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            const Json& v = it.value();
            auto fail = [&](const std::string& why) { errors.push_back(EntryName(i, b) + ": " + key + ": " + why); };
            // This helper and the three after it return through fail before they assign, which is
            // what leaves a bad field at its default.
            auto keyField = [&](std::string& field) {
                if (!v.is_string()) return fail("expected a key name");
                std::string s = v.get<std::string>();
                // An empty string skips the look-up and is stored, meaning no key.
                if (!s.empty() && KeyIndex(s) < 0) return fail("unknown key name '" + s + "'");
                field = s;
            };
            auto number = [&](float& field) {
                // Whole numbers pass too, so both 3 and 0.001 are accepted.
                if (!v.is_number() || !std::isfinite(v.get<double>())) return fail("expected a number");
                field = v.get<float>();
            };
            auto flag = [&](bool& field) {
                if (!v.is_boolean()) return fail("expected a bool");
                field = v.get<bool>();
            };
            auto integer = [&](int& field, int lo, int hi) {
                // The range is tested at 64 bits before narrowing to int, so 4294967296 is refused
                // instead of wrapping to 0. A value written 2.0 is refused as well, since the
                // library holds it as floating point.
                if (!v.is_number_integer() || v.get<int64_t>() < lo || v.get<int64_t>() > hi)
                    return fail("expected an integer " + std::to_string(lo) + "-" + std::to_string(hi));
                field = v.get<int>();
            };
            if (key == "name") continue;
            else if (key == "positive") keyField(b.positive);
            else if (key == "negative") keyField(b.negative);
            else if (key == "altPositive") keyField(b.altPositive);
            else if (key == "altNegative") keyField(b.altNegative);
            else if (key == "gravity") number(b.gravity);
            else if (key == "sensitivity") number(b.sensitivity);
            else if (key == "dead") number(b.dead);
            else if (key == "snap") flag(b.snap);
            else if (key == "invert") flag(b.invert);
            else if (key == "axis") integer(b.axis, 0, 5);
            else if (key == "joyNum") integer(b.joyNum, 0, 8);
            else if (key == "descriptiveName" || key == "descriptiveNegativeName") continue;
            else if (key == "type") {
                // Each type has a short spelling and a long one, matched with case. After an
                // unknown one the entry is still kept, as a Key binding.
                std::string t = v.is_string() ? v.get<std::string>() : "";
                if (t == "key" || t == "button" || t == "Key or Mouse Button") b.type = AxisType::Key;
                else if (t == "mouse" || t == "Mouse Movement") b.type = AxisType::Mouse;
                else if (t == "joystick" || t == "Joystick Axis") b.type = AxisType::Joystick;
                else fail("expected \"key\", \"mouse\" or \"joystick\"");
            } else {
                fail("unknown field");
            }
        }
        // Reached even when fields failed. Entries that share a name are not merged, since one
        // axis may have several bindings.
        out.push_back(std::move(b));
    }
    return true;
}

}  // namespace pw
