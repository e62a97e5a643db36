/*
 * Turns script text into a time-ordered list of input events. Each line is split into words; the
 * first is read as the time and the second picks a branch that checks word count, names and
 * numbers before calling the matching event factory. A bad line adds a message and is left out, so
 * one mistake does not cost the rest of the script. The constructor sorts at the end, and the
 * input system depends on that order as it walks the list front to back.
 */
#include "engine/input/input_script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/input/key_names.h"

namespace pw {

namespace {

// Keeps whether a word was quoted, because the number and keyword checks refuse quoted words: a
// quoted 5 can name an axis but cannot be a time.
struct Token {
    std::string text;
    bool quoted = false;
};

// Splits a line into words; false with a reason for an unterminated quote.
bool Tokenize(std::string_view line, std::vector<Token>& out, std::string& error) {
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') { ++i; continue; }
        // Reached for a # between words. The unquoted branch below also stops at one, so w#note
        // yields the word w and then ends the line here.
        if (c == '#') break;
        Token t;
        if (c == '"') {
            t.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char q = line[i++];
                // A backslash escapes only a quote or another backslash. Before any other
                // character it stays in the text, so \n inside quotes remains two characters.
                if (q == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) { t.text += line[i++]; continue; }
                if (q == '"') { closed = true; break; }
                t.text += q;
            }
            if (!closed) { error = "unterminated quote"; return false; }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#') t.text += line[i++];
        }
        // An empty pair of quotes still yields a word, so it counts towards the word total; axis
        // and tap then refuse the empty name, while text accepts it.
        out.push_back(std::move(t));
    }
    return true;
}

// Succeeds only when strtod consumes the whole word, so 1.5x fails. The last two tests turn away
// inf, nan and anything beyond 1e9 in either direction, so callers get a finite float. out is
// untouched on failure.
bool ParseNumber(const Token& t, float& out) {
    if (t.quoted || t.text.empty()) return false;
    const char* b = t.text.c_str();
    char* end = nullptr;
    double d = std::strtod(b, &end);
    if (end != b + t.text.size() || !std::isfinite(d) || std::fabs(d) > 1e9) return false;
    out = float(d);
    return true;
}

// from_chars takes a minus sign but no plus, and reports overflow through ec. The pointer test
// refuses trailing characters; for 3a, out has already been set to 3 when this returns false, so
// callers must not read it then.
bool ParseInt(const Token& t, int& out) {
    if (t.quoted || t.text.empty()) return false;
    auto r = std::from_chars(t.text.data(), t.text.data() + t.text.size(), out);
    return r.ec == std::errc() && r.ptr == t.text.data() + t.text.size();
}

// Only the token is folded to lower case, so word must be given in lower case: KEY and Key both
// match "key".
bool Is(const Token& t, std::string_view word) {
    if (t.quoted || t.text.size() != word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (char(std::tolower(static_cast<unsigned char>(t.text[i]))) != word[i]) return false;
    return true;
}

bool Side(const Token& t, GamepadSide& side) {
    if (Is(t, "left")) { side = GamepadSide::Left; return true; }
    if (Is(t, "right")) { side = GamepadSide::Right; return true; }
    return false;
}

// Parses the words after the time into an event; false with a reason.
bool ParseEvent(const std::vector<Token>& w, InputEvent& e, std::string& error) {
    // n counts the whole line, including the time in w[0] and the event word in w[1]; "axis NAME
    // VALUE" therefore needs 4.
    auto count = [&](size_t n, const char* form) {
        if (w.size() == n) return true;
        error = std::string("expected '") + form + "'";
        return false;
    };
    // Parse turns away lines with fewer than two words, so w[1] exists. Any index above 1 needs a
    // size check first.
    const Token& kind = w[1];
    if (Is(kind, "axis")) {
        if (!count(4, "axis NAME VALUE")) return false;
        float v;
        if (!ParseNumber(w[3], v)) { error = "bad axis value '" + w[3].text + "'"; return false; }
        e = InputEvent::Axis(w[2].text, v);
        if (e.name.empty()) { error = "empty axis name"; return false; }
        return true;
    }
    if (Is(kind, "key")) {
        if (!count(4, "key down|up NAME")) return false;
        bool down = Is(w[2], "down");
        if (!down && !Is(w[2], "up")) { error = "expected down or up, got '" + w[2].text + "'"; return false; }
        // Checking the name here reports a misspelt key when the script is parsed, instead of when
        // its time comes during the run.
        if (KeyIndex(w[3].text) < 0) { error = "unknown key name '" + w[3].text + "'"; return false; }
        e = InputEvent::Key(w[3].text, down);
        return true;
    }
    if (Is(kind, "mouse")) {
        // move is tried first because it takes two numbers where down and up take one button. The
        // size test protects w[2] when the line holds nothing after mouse.
        if (w.size() >= 3 && Is(w[2], "move")) {
            if (!count(5, "mouse move X Y")) return false;
            float x, y;
            if (!ParseNumber(w[3], x) || !ParseNumber(w[4], y)) { error = "bad mouse position"; return false; }
            e = InputEvent::MouseAt({x, y});
            return true;
        }
        if (!count(4, "mouse down|up BUTTON")) return false;
        bool down = Is(w[2], "down");
        if (!down && !Is(w[2], "up")) { error = "expected move, down or up, got '" + w[2].text + "'"; return false; }
        int b;
        // b has no starting value, so the order of the two tests matters: MouseButtonKey is asked
        // only once ParseInt has succeeded.
        if (!ParseInt(w[3], b) || MouseButtonKey(b) < 0) { error = "bad mouse button '" + w[3].text + "'"; return false; }
        e = InputEvent::Mouse(b, down);
        return true;
    }
    if (Is(kind, "touch")) {
        if (w.size() < 3) { error = "expected 'touch begin|move|end|cancel ID ...'"; return false; }
        InputAction a;
        if (Is(w[2], "begin")) a = InputAction::Begin;
        else if (Is(w[2], "move")) a = InputAction::Move;
        else if (Is(w[2], "end")) a = InputAction::End;
        else if (Is(w[2], "cancel")) a = InputAction::Cancel;
        else { error = "expected begin, move, end or cancel, got '" + w[2].text + "'"; return false; }
        bool positioned = a == InputAction::Begin || a == InputAction::Move;
        // Begin and move carry a position, so they need 6 words with the time; end and cancel need
        // 4, and x and y below stay 0 for them.
        if (!count(positioned ? 6 : 4, positioned ? "touch begin|move ID X Y" : "touch end|cancel ID")) return false;
        int id;
        // The input system uses -1 both for "no finger drives the mouse" and for the mouse as a
        // pointer source, so a finger id must not be negative.
        if (!ParseInt(w[3], id) || id < 0) { error = "bad finger id '" + w[3].text + "'"; return false; }
        float x = 0, y = 0;
        if (positioned && (!ParseNumber(w[4], x) || !ParseNumber(w[5], y))) { error = "bad touch position"; return false; }
        e = InputEvent::TouchAt(a, id, {x, y});
        return true;
    }
    if (Is(kind, "tap")) {
        if (!count(3, "tap NAME")) return false;
        if (w[2].text.empty()) { error = "empty object name"; return false; }
        e = InputEvent::Tap(w[2].text);
        return true;
    }
    if (Is(kind, "accel")) {
        if (!count(5, "accel X Y Z")) return false;
        float x, y, z;
        if (!ParseNumber(w[2], x) || !ParseNumber(w[3], y) || !ParseNumber(w[4], z)) { error = "bad acceleration"; return false; }
        e = InputEvent::Acceleration({x, y, z});
        return true;
    }
    if (Is(kind, "joystick")) {
        if (!count(4, "joystick add|remove NAME")) return false;
        bool add = Is(w[2], "add");
        if (!add && !Is(w[2], "remove")) { error = "expected add or remove, got '" + w[2].text + "'"; return false; }
        e = InputEvent::Joystick(w[3].text, add);
        return true;
    }
    if (Is(kind, "pad")) {
        if (w.size() < 3) { error = "expected 'pad stick|trigger|button ...'"; return false; }
        if (Is(w[2], "stick")) {
            if (!count(6, "pad stick left|right X Y")) return false;
            GamepadSide side;
            float x, y;
            if (!Side(w[3], side)) { error = "expected left or right, got '" + w[3].text + "'"; return false; }
            if (!ParseNumber(w[4], x) || !ParseNumber(w[5], y)) { error = "bad stick value"; return false; }
            e = InputEvent::Stick(side, {x, y});
            return true;
        }
        if (Is(w[2], "trigger")) {
            if (!count(5, "pad trigger left|right V")) return false;
            GamepadSide side;
            float v;
            if (!Side(w[3], side)) { error = "expected left or right, got '" + w[3].text + "'"; return false; }
            if (!ParseNumber(w[4], v)) { error = "bad trigger value '" + w[4].text + "'"; return false; }
            e = InputEvent::Trigger(side, v);
            return true;
        }
        if (Is(w[2], "button")) {
            if (!count(5, "pad button NAME down|up")) return false;
            if (GamepadState::ButtonIndex(w[3].text) < 0) { error = "unknown pad button '" + w[3].text + "'"; return false; }
            bool down = Is(w[4], "down");
            if (!down && !Is(w[4], "up")) { error = "expected down or up, got '" + w[4].text + "'"; return false; }
            e = InputEvent::PadButton(w[3].text, down);
            return true;
        }
        error = "expected stick, trigger or button, got '" + w[2].text + "'";
        return false;
    }
    if (Is(kind, "text")) {
        if (!count(3, "text \"STRING\"")) return false;
        e = InputEvent::Text(w[2].text);
        return true;
    }
    if (Is(kind, "back")) {
        if (!count(2, "back")) return false;
        e = InputEvent::Back();
        return true;
    }
    if (Is(kind, "quit")) {
        if (!count(2, "quit")) return false;
        e = InputEvent::Quit();
        return true;
    }
    error = "unknown event '" + kind.text + "'";
    return false;
}

}  // namespace

// The stable sort keeps events of equal time in the order given, so a key down and key up both at
// 2 seconds cannot swap. Times must not be NaN, which would break the comparison; Parse lets none
// through.
InputScript::InputScript(std::vector<InputEvent> events) : events_(std::move(events)) {
    std::stable_sort(events_.begin(), events_.end(), [](const InputEvent& a, const InputEvent& b) { return a.time < b.time; });
}

InputScript InputScript::Parse(std::string_view text, std::vector<std::string>& errors) {
    std::vector<InputEvent> events;
    int lineNo = 0;
    size_t start = 0;
    // The <= visits the empty line after a final newline too. For a text of one letter and a
    // newline, start goes 0, 2, 3: the second pass sees an empty line, which yields no words, and
    // 3 ends the loop.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        ++lineNo;
        start = end + 1;

        std::vector<Token> words;
        std::string error;
        if (!Tokenize(line, words, error)) {
            errors.push_back("line " + std::to_string(lineNo) + ": " + error);
            continue;
        }
        if (words.empty()) continue;
        float time;
        if (!ParseNumber(words[0], time) || time < 0) {
            errors.push_back("line " + std::to_string(lineNo) + ": expected a time in seconds, got '" + words[0].text + "'");
            continue;
        }
        if (words.size() < 2) {
            errors.push_back("line " + std::to_string(lineNo) + ": no event after the time");
            continue;
        }
        InputEvent e;
        if (!ParseEvent(words, e, error)) {
            errors.push_back("line " + std::to_string(lineNo) + ": " + error);
            continue;
        }
        // Stamped after ParseEvent, which assigns a whole new event to e and would wipe a time or
        // line set earlier.
        e.time = time;
        e.line = lineNo;
        events.push_back(std::move(e));
    }
    return InputScript(std::move(events));
}

std::optional<InputScript> InputScript::LoadFile(const std::string& path) {
    // Binary mode leaves the carriage returns of Windows line ends in the text; Tokenize skips
    // them like spaces.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("Input script: cannot read " + path);
        return std::nullopt;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    std::vector<std::string> errors;
    InputScript script = Parse(ss.str(), errors);
    for (auto& e : errors) Log::Error("Input script " + path + ": " + e);
    // Bad lines are logged but do not fail the load, so the script holds the good lines and may be
    // empty. nullopt is kept for a file that cannot be opened.
    return script;
}

}  // namespace pw
