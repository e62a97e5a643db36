/*
 * Feeds script text to InputScript::Parse and checks the events and errors that come back. A good
 * line becomes an event with kind, action, name, id, value and side; a bad line becomes an error
 * that starts with its line number, and leaves no event. Events come out ordered by time but
 * remember the line they were written on. LoadFile takes the text from disk and reports to the
 * App's log instead of an error list.
 */
#include "engine/input/input_script.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/test_app.h"

namespace pw {
namespace {

using K = InputEventKind;
using A = InputAction;

// Returns a copy, since the script that holds the events is gone on return. Without an event it
// gives a default one, so callers must look at errors first.
InputEvent ParseOne(const std::string& line, std::vector<std::string>& errors) {
    InputScript s = InputScript::Parse(line, errors);
    return s.Events().empty() ? InputEvent{} : s.Events().front();
}

TEST(InputScript, ParsesEveryKindOfGoodLine) {
    // value holds up to three numbers whatever the kind: x for an axis or trigger, x and y for a
    // touch, stick or mouse position, all three for accel. id is the finger or the mouse button.
    // Rows that name no side expect the default, Left. Some rows test how words are read: QUIT
    // matches without case, and a # inside quotes is text, not a comment.
    struct Case {
        const char* line;
        K kind;
        A action;
        std::string name;
        int id;
        Vector3 value;
        GamepadSide side = GamepadSide::Left;
    } cases[] = {
        {"0.0 axis Vertical 1.0", K::Axis, A::None, "Vertical", 0, {1, 0, 0}},
        {"0.5   key   down Space   # comment", K::Key, A::Down, "Space", 0, {}},
        {"1 key up \"left shift\"", K::Key, A::Up, "left shift", 0, {}},
        {"2.0 touch begin 0 100 200", K::Touch, A::Begin, "", 0, {100, 200, 0}},
        {"2.1 touch move 3 120.5 -4", K::Touch, A::Move, "", 3, {120.5f, -4, 0}},
        {"2.2 touch end 0", K::Touch, A::End, "", 0, {}},
        {"2.3 touch cancel 7", K::Touch, A::Cancel, "", 7, {}},
        {"2.5 tap StartButton", K::Tap, A::None, "StartButton", 0, {}},
        {"0 accel 0.0 0.0 -1.0", K::Accel, A::None, "", 0, {0, 0, -1}},
        {"0 joystick add \"Wireless Gamepad F310\"", K::Joystick, A::Add, "Wireless Gamepad F310", 0, {}},
        {"4 joystick remove Pad", K::Joystick, A::Remove, "Pad", 0, {}},
        {"1 pad stick left 0.0 1.0", K::PadStick, A::None, "", 0, {0, 1, 0}},
        {"1 pad stick right -0.5 0.25", K::PadStick, A::None, "", 0, {-0.5f, 0.25f, 0}, GamepadSide::Right},
        {"1 pad trigger right 0.75", K::PadTrigger, A::None, "", 0, {0.75f, 0, 0}, GamepadSide::Right},
        {"1 pad button A down", K::PadButton, A::Down, "A", 0, {}},
        {"1 pad button dpadup up", K::PadButton, A::Up, "dpadup", 0, {}},
        {"3.0 text \"PLAYER # 1 \\\"x\\\"\"", K::Text, A::None, "PLAYER # 1 \"x\"", 0, {}},
        {"3 text \"\"", K::Text, A::None, "", 0, {}},
        {"5.0 back", K::Back, A::None, "", 0, {}},
        {"9.0 QUIT", K::Quit, A::None, "", 0, {}},
        {"1 mouse move 10 20", K::MouseMove, A::None, "", 0, {10, 20, 0}},
        {"1 mouse down 1", K::MouseButton, A::Down, "", 1, {}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<std::string> errors;
        InputEvent e = ParseOne(c.line, errors);
        // errors.front() is evaluated just on failure, when the list is not empty.
        ASSERT_TRUE(errors.empty()) << errors.front();
        EXPECT_EQ(e.kind, c.kind);
        EXPECT_EQ(e.action, c.action);
        EXPECT_EQ(e.name, c.name);
        EXPECT_EQ(e.id, c.id);
        EXPECT_EQ(e.value, c.value);
        EXPECT_EQ(e.side, c.side);
        EXPECT_EQ(e.line, 1);
    }
}

TEST(InputScript, EachBadLineIsOneErrorNamingItsLine) {
    const char* bad[] = {
        "axis Vertical 1",              // no time
        "-1 back",                      // negative time
        "nan back",                     // not a time
        "1.0",                          // no event
        "1 jump high",                  // unknown event
        "1 axis Vertical",              // missing value
        "1 axis Vertical abc",          // bad value
        "1 axis Vertical inf",          // not finite
        "1 key press Space",            // bad action
        "1 key down Hyperspace",        // unknown key
        "1 key down Space extra",       // extra word
        "1 touch begin 0 100",          // missing y
        "1 touch begin -1 100 100",     // negative finger
        "1 touch begin x 100 100",      // bad finger
        "1 touch end 0 5 5",            // extra words
        "1 touch wiggle 0",             // bad action
        "1 tap",                        // no name
        "1 accel 0 0",                  // missing z
        "1 joystick plug Pad",          // bad action
        "1 pad stick up 0 1",           // bad side
        "1 pad trigger left",           // missing value
        "1 pad button Z down",          // unknown button
        "1 pad button A press",         // bad action
        "1 pad wobble",                 // bad part
        "1 text \"unterminated",        // open quote
        "1 text two words",             // unquoted words
        "1 back now",                   // extra word
        "1 mouse down 9",               // no such button
    };
    for (const char* line : bad) {
        SCOPED_TRACE(line);
        std::vector<std::string> errors;
        // The comment and the blank line in front count too, which makes the bad line number 3.
        InputScript s = InputScript::Parse(std::string("# header\n\n") + line + "\n", errors);
        EXPECT_TRUE(s.Empty());
        ASSERT_EQ(errors.size(), 1u);
        // rfind with position 0 can match just at the start, so this is a starts-with test.
        EXPECT_EQ(errors[0].rfind("line 3: ", 0), 0u) << errors[0];
    }
}

TEST(InputScript, SortsByTimeKeepingFileOrderAndSkipsBadLines) {
    const char* text =
        "2.0 key up a\n"
        "oops\n"
        "1.0 key down a     # first at 1.0\n"
        "1.0 key down b     # second at 1.0\n"
        "\n"
        "   # only a comment\n"
        "0.5 back\n"
        "1 key down nowhere\n"
        "1.0 key up b";
    std::vector<std::string> errors;
    InputScript s = InputScript::Parse(text, errors);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].rfind("line 2: ", 0), 0u);
    EXPECT_EQ(errors[1].rfind("line 8: ", 0), 0u);
    std::vector<int> lines;
    for (auto& e : s.Events()) lines.push_back(e.line);
    EXPECT_EQ(lines, (std::vector<int>{7, 3, 4, 9, 1}));
}

TEST(InputScript, LoadFileLogsBadLinesWithTheFileName) {
    TestApp app;
    std::string path = TempDir() + "/run.input";
    // The temporary stream closes at the end of the statement, so the text is written out before
    // LoadFile opens the file.
    std::ofstream(path) << "0 back\n1 bogus\n";
    auto s = InputScript::LoadFile(path);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Events().size(), 1u);
    EXPECT_EQ(app.ErrorCount(), 1);
    EXPECT_EQ(app.LogCount(path + ": line 2"), 1);

    // A missing file gives no script and adds one error to the log.
    EXPECT_FALSE(InputScript::LoadFile(TempDir() + "/missing.input"));
    EXPECT_EQ(app.ErrorCount(), 2);
}

}  // namespace
}  // namespace pw
