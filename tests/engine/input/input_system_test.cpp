/*
 * Drives an InputSystem through scripts and direct setters, steps frames, and reads it back as
 * game code would. Changes made between frames show once a frame has run, so the usual order is
 * set, Frame, read. Frames last 1/60 s, which turns script times into frame numbers: 0.5 s is
 * frame 30. InputApp supplies the app and plays scripts, PointerApp adds two objects and a hook
 * that picks between them, and the touch helpers turn touch state into strings that can be
 * compared as a sequence.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "support/test_app.h"

namespace pw {
namespace {

struct InputApp {
    TestApp app;
    InputSystem* input;
    InputApp() {
        input = app.GetSystem<InputSystem>();
    }
    // Parsing errors fail the test here; errors met while the events run go to the App's log,
    // where the tests count them.
    void Script(const std::string& text) {
        std::vector<std::string> errors;
        input->PlayScript(InputScript::Parse(text, errors));
        EXPECT_TRUE(errors.empty()) << errors.front();
    }
};

// "id:Phase" for every listed touch, in order.
std::string TouchesNow(const InputSystem& in) {
    std::string s;
    for (int i = 0; i < in.TouchCount(); ++i) {
        if (!s.empty()) s += " ";
        s += std::to_string(in.GetTouch(i).fingerId) + ":" + TouchPhaseName(in.GetTouch(i).phase);
    }
    return s.empty() ? "-" : s;
}

// Runs frames and gives the touches of each, dropping repeats of the same reading.
std::vector<std::string> TouchHistory(InputApp& a, int frames) {
    // Equal neighbours are merged, so a history proves the order of the phases but not how many
    // frames each one lasted.
    std::vector<std::string> out;
    for (int i = 0; i < frames; ++i) {
        a.app.Frame();
        std::string now = TouchesNow(*a.input);
        if (out.empty() || out.back() != now) out.push_back(now);
    }
    return out;
}

using Seq = std::vector<std::string>;

TEST(InputSystem, ScriptedTouchesGoThroughTheirPhasesInOrderWithStableIds) {
    InputApp a;
    a.Script(
        "0.10 touch begin 0 100 200\n"
        "0.15 touch begin 4 300 300\n"
        "0.20 touch move 0 120 200\n"
        "0.40 touch end 0\n"
        "0.50 touch cancel 4\n");
    // The last event, at 0.50 s, falls on frame 30, so 40 frames also cover the empty list after
    // it. Finger 4 keeps its id when finger 0 leaves and it becomes first in the list.
    EXPECT_EQ(TouchHistory(a, 40), (Seq{"-", "0:Began", "0:Stationary", "0:Stationary 4:Began", "0:Stationary 4:Stationary",
                                         "0:Moved 4:Stationary", "0:Stationary 4:Stationary", "0:Ended 4:Stationary",
                                         "4:Stationary", "4:Canceled", "-"}));
}

// The delta is the change since the last frame: (10, 10) to (15, 30) gives (5, 20). An ended touch
// stays listed for one frame so that its phase can be read, then it is dropped.
TEST(InputSystem, MovedTouchReportsItsDeltaAndEndedOnesAreListedOnce) {
    InputApp a;
    a.input->BeginTouch(2, {10, 10});
    a.app.Frame();
    EXPECT_EQ(a.input->GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(a.input->GetTouch(0).tapCount, 1);
    a.input->MoveTouch(2, {15, 30});
    a.app.Frame();
    const Touch& t = a.input->GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    EXPECT_EQ(t.deltaPosition, (Vector2{5, 20}));
    EXPECT_EQ(t.position, (Vector2{15, 30}));
    EXPECT_NEAR(t.deltaTime, 1.0f / 60, 1e-5f);
    a.input->EndTouch(2);
    a.app.Frame();
    EXPECT_EQ(TouchesNow(*a.input), "2:Ended");
    a.app.Frame();
    EXPECT_EQ(a.input->TouchCount(), 0);
}

TEST(InputSystem, TouchThatBeginsAndEndsInOneFrameStillShowsBegan) {
    InputApp a;
    a.input->BeginTouch(0, {5, 5});
    a.input->EndTouch(0);
    a.input->BeginTouch(1, {50, 5});
    // The end of finger 0 shows one frame late, so code that polls once a frame cannot miss the
    // press. Frames 3 and 4 read the same and merge.
    EXPECT_EQ(TouchHistory(a, 4), (Seq{"0:Began 1:Began", "0:Ended 1:Stationary", "1:Stationary"}));
}

// The second press comes 0.15 s after a release and 10 units away, so it counts as tap 2. The
// third is just as quick but 290 units away, and starts again at 1.
TEST(InputSystem, QuickTapsOnOneSpotCountUp) {
    InputApp a;
    a.Script(
        "0.10 touch begin 0 100 100\n0.15 touch end 0\n"
        "0.30 touch begin 0 110 100\n0.35 touch end 0\n"
        "0.50 touch begin 0 400 100\n0.55 touch end 0\n");
    std::vector<int> counts;
    for (int i = 0; i < 40; ++i) {
        a.app.Frame();
        if (a.input->TouchCount() && a.input->GetTouch(0).phase == TouchPhase::Began) counts.push_back(a.input->GetTouch(0).tapCount);
    }
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 1}));
}

TEST(InputSystem, BadTouchEventsGiveOneErrorEach) {
    InputApp a;
    a.Script("0 touch end 3\n0 touch move 3 1 1\n0 touch begin 1 0 0\n0.1 touch begin 1 0 0\n");
    a.app.RunFrames(10);
    EXPECT_EQ(a.app.ErrorCount(), 3);
    EXPECT_EQ(a.app.LogCount("Input script line 1: touch end: finger 3 is not down"), 1);
    EXPECT_EQ(a.app.LogCount("Input script line 4: touch begin: finger 1 is already down"), 1);
    EXPECT_EQ(a.input->TouchCount(), 1);
}

TEST(InputSystem, KeysAreDownAndUpForOneFrameAndMatchWithoutCase) {
    struct Case { const char* set; const char* read; } cases[] = {
        {"space", "Space"}, {"Left Shift", "left shift"}, {"A", "a"}, {"7", "7"}, {"UP", "up"},
        {"escape", "Escape"}, {"F5", "f5"}, {"joystick 2 button 3", "Joystick 2 Button 3"},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.set);
        InputApp a;
        a.input->SetKey(c.set, true);
        a.app.Frame();
        EXPECT_TRUE(a.input->GetKeyDown(c.read));
        EXPECT_TRUE(a.input->GetKey(c.read));
        EXPECT_TRUE(a.input->AnyKeyDown());
        a.app.Frame();
        EXPECT_FALSE(a.input->GetKeyDown(c.read));
        EXPECT_TRUE(a.input->GetKey(c.read));
        a.input->SetKey(c.set, false);
        a.app.Frame();
        EXPECT_TRUE(a.input->GetKeyUp(c.read));
        EXPECT_FALSE(a.input->GetKey(c.read));
        a.app.Frame();
        EXPECT_FALSE(a.input->GetKeyUp(c.read));
        EXPECT_FALSE(a.input->AnyKey());
        EXPECT_EQ(a.app.ErrorCount(), 0);
    }
}

TEST(InputSystem, PressAndReleaseInOneFrameReadAsAOneFramePress) {
    InputApp a;
    a.Script("0.5 key down space\n0.5 key up space\n0.5 key down space\n");
    std::vector<std::string> seen;
    for (int i = 0; i < 40; ++i) {
        a.app.Frame();
        // D, H and U mark down, held and up. If the three changes due at 0.5 s shared a frame, the
        // release between the presses would be lost.
        std::string s = std::string(a.input->GetKeyDown("space") ? "D" : "") + (a.input->GetKey("space") ? "H" : "") +
                        (a.input->GetKeyUp("space") ? "U" : "");
        if (!s.empty()) seen.push_back(std::to_string(a.app.GetTime().frameCount) + s);
    }
    // 0.5 s is reached at frame 30; each change holds for its own frame.
    EXPECT_EQ(seen, (std::vector<std::string>{"30DH", "31U", "32DH", "33H", "34H", "35H", "36H", "37H", "38H", "39H", "40H"}));
}

// A name is reported once, or polling it every frame would flood the log. The 30 calls make 4
// errors: hyperspace, Nope (shared by GetAxis, GetAxisRaw and GetButton), Other and mouse button
// 7.
TEST(InputSystem, UnknownNamesGiveOneErrorPerName) {
    InputApp a;
    a.input->LoadBindingsJson(R"([{"name": "Fire1", "positive": "space"}])");
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(a.input->GetKey("hyperspace"));
        EXPECT_FLOAT_EQ(a.input->GetAxis("Nope"), 0.0f);
        EXPECT_FLOAT_EQ(a.input->GetAxisRaw("Nope"), 0.0f);
        EXPECT_FALSE(a.input->GetButton("Nope"));
        EXPECT_FALSE(a.input->GetButtonDown("Other"));
        EXPECT_FALSE(a.input->GetMouseButton(7));
        a.app.Frame();
    }
    EXPECT_EQ(a.app.ErrorCount(), 4);
    EXPECT_EQ(a.app.LogCount("'Nope'"), 1);
    EXPECT_EQ(a.app.LogCount("'Other'"), 1);
    EXPECT_EQ(a.app.LogCount("'hyperspace'"), 1);
}

// Horizontal has two entries, keys and a stick, that answer for one name. Slow repeats the speeds
// of the Horizontal keys with snap off, so the snap test compares that one setting. Vertical is
// left out on purpose: ScriptedAxisHoldsUntilChanged needs an axis without a binding.
constexpr const char* kBindings = R"([
  {"name": "Horizontal", "positive": "right", "negative": "left", "altPositive": "d", "altNegative": "a",
   "gravity": 2, "sensitivity": 4, "snap": true, "type": "key"},
  {"name": "Horizontal", "type": "joystick", "axis": 0, "dead": 0.2},
  {"name": "Slow", "positive": "w", "negative": "s", "gravity": 2, "sensitivity": 4, "snap": false},
  {"name": "Fire1", "positive": "left ctrl", "altPositive": "mouse 0"},
  {"name": "Jump", "positive": "joystick button 0", "invert": true},
  {"name": "Mouse X", "type": "mouse", "axis": 0, "sensitivity": 0.5}
])";

// The raw value jumps to its target, while the smoothed one moves by 4 / 60 a frame: 0.067 after
// one, 0.533 after eight. After 18 it would be 1.2 and is held at 1. Released, it falls by 2 / 60
// a frame, so 15 frames take off 0.5 and the next 30 stop at 0.
TEST(InputSystem, KeyAxesMoveAtSensitivityAndFallBackAtGravity) {
    InputApp a;
    ASSERT_TRUE(a.input->LoadBindingsJson(kBindings, "bindings.json"));
    ASSERT_EQ(a.app.ErrorCount(), 0);
    a.input->SetKey("right", true);
    a.app.Frame();
    EXPECT_FLOAT_EQ(a.input->GetAxisRaw("Horizontal"), 1.0f);
    EXPECT_NEAR(a.input->GetAxis("Horizontal"), 4.0f / 60, 1e-4f);
    a.app.RunFrames(7);  // 8 frames: 0.533
    EXPECT_NEAR(a.input->GetAxis("Horizontal"), 32.0f / 60, 1e-4f);
    a.app.RunFrames(10);
    EXPECT_FLOAT_EQ(a.input->GetAxis("Horizontal"), 1.0f) << "never past the target";
    a.input->SetKey("right", false);
    a.app.RunFrames(15);  // 0.25 s at gravity 2
    EXPECT_NEAR(a.input->GetAxis("Horizontal"), 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(a.input->GetAxisRaw("Horizontal"), 0.0f);
    a.app.RunFrames(30);
    EXPECT_FLOAT_EQ(a.input->GetAxis("Horizontal"), 0.0f);
}

TEST(InputSystem, SnapJumpsToZeroWhenTheOppositeKeyIsPressed) {
    struct Case { const char* axis; const char* pos; const char* neg; float expected; } cases[] = {
        {"Horizontal", "d", "a", -4.0f / 60},      // snap: from 0
        {"Slow", "w", "s", 1.0f - 4.0f / 60},      // no snap: from 1
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.axis);
        InputApp a;
        a.input->LoadBindingsJson(kBindings);
        a.input->SetKey(c.pos, true);
        a.app.RunFrames(30);
        ASSERT_FLOAT_EQ(a.input->GetAxis(c.axis), 1.0f);
        a.input->SetKey(c.pos, false);
        // Both keys change before one frame runs, so it sees a direct reversal. With snap the
        // value drops to 0 and steps to -0.067; without it the step starts at 1 and gives 0.933.
        // The step uses sensitivity 4, not gravity 2.
        a.input->SetKey(c.neg, true);
        a.app.Frame();
        EXPECT_NEAR(a.input->GetAxis(c.axis), c.expected, 1e-4f);
        EXPECT_FLOAT_EQ(a.input->GetAxisRaw(c.axis), -1.0f);
    }
}

TEST(InputSystem, JoystickAxesUseTheDeadZoneAndTheLargestBindingWins) {
    InputApp a;
    a.input->LoadBindingsJson(kBindings);
    // Travel past the dead zone is stretched to the full range: (0.6 - 0.2) / (1 - 0.2) = 0.5. A
    // stick at exactly 0.2 still reads 0. No smoothing applies, so GetAxis matches GetAxisRaw
    // after one frame.
    struct Case { float stick; float expected; } cases[] = {{0.1f, 0}, {-0.2f, 0}, {0.6f, 0.5f}, {-1.0f, -1.0f}};
    for (auto c : cases) {
        SCOPED_TRACE(c.stick);
        a.input->SetGamepadStick(GamepadSide::Left, {c.stick, 0});
        a.app.Frame();
        EXPECT_NEAR(a.input->GetAxis("Horizontal"), c.expected, 1e-5f);
        EXPECT_NEAR(a.input->GetAxisRaw("Horizontal"), c.expected, 1e-5f);
    }
    a.input->SetGamepadStick(GamepadSide::Left, {0.6f, 0});
    a.input->SetKey("left", true);
    // The frames let the key axis ramp all the way to -1 while the stick gives 0.5; the result is
    // one of the two, not their sum.
    a.app.RunFrames(60);
    EXPECT_FLOAT_EQ(a.input->GetAxis("Horizontal"), -1.0f) << "the key axis is farther from 0";
}

TEST(InputSystem, NamedButtonsFollowTheirKeys) {
    InputApp a;
    a.input->LoadBindingsJson(kBindings);
    a.input->SetKey("left ctrl", true);
    a.app.Frame();
    EXPECT_TRUE(a.input->GetButtonDown("Fire1"));
    EXPECT_TRUE(a.input->GetButton("Fire1"));
    a.app.Frame();
    EXPECT_FALSE(a.input->GetButtonDown("Fire1"));
    EXPECT_TRUE(a.input->GetButton("Fire1"));
    a.input->SetKey("left ctrl", false);
    a.app.Frame();
    EXPECT_TRUE(a.input->GetButtonUp("Fire1"));
    EXPECT_FALSE(a.input->GetButton("Fire1"));
    a.input->SetMouseButton(0, true);  // the alternative
    a.app.Frame();
    EXPECT_TRUE(a.input->GetButtonDown("Fire1"));
    a.input->SetGamepadButton("A", true);  // "joystick button 0"
    a.app.Frame();
    EXPECT_TRUE(a.input->GetButtonDown("Jump"));
    // invert flips the sign of the axis, but the button still reads as pressed.
    EXPECT_FLOAT_EQ(a.input->GetAxisRaw("Jump"), -1.0f) << "inverted";
    EXPECT_EQ(a.app.ErrorCount(), 0);
}

TEST(InputSystem, MouseAxisReadsTheMotionOfTheFrame) {
    InputApp a;
    a.input->LoadBindingsJson(kBindings);
    // This sets the starting point. The next move is 40 in x, times sensitivity 0.5, which makes
    // 20.
    a.input->SetMousePosition({100, 100});
    a.app.Frame();
    a.input->SetMousePosition({140, 90});
    a.app.Frame();
    EXPECT_FLOAT_EQ(a.input->GetAxis("Mouse X"), 20.0f);
    EXPECT_EQ(a.input->MousePosition(), (Vector3{140, 90, 0}));
    a.app.Frame();
    EXPECT_FLOAT_EQ(a.input->GetAxis("Mouse X"), 0.0f);
}

// A scripted axis overrides the bindings without smoothing: Horizontal reads 1 with no key held.
// Its line is written last but has time 0.0, so it applies from the start. ClearAxis works at
// once, with no frame in between.
TEST(InputSystem, ScriptedAxisHoldsUntilChanged) {
    InputApp a;
    a.input->LoadBindingsJson(kBindings);
    a.Script("0.0 axis Vertical 0.7\n1.0 axis Vertical -0.25\n0.0 axis Horizontal 1\n");
    a.app.RunFrames(30);
    EXPECT_FLOAT_EQ(a.input->GetAxis("Vertical"), 0.7f);
    EXPECT_FLOAT_EQ(a.input->GetAxisRaw("Vertical"), 0.7f);
    EXPECT_FLOAT_EQ(a.input->GetAxis("Horizontal"), 1.0f);
    a.app.RunFrames(40);
    EXPECT_FLOAT_EQ(a.input->GetAxis("Vertical"), -0.25f);
    a.input->ClearAxis("Horizontal");
    EXPECT_FLOAT_EQ(a.input->GetAxis("Horizontal"), 0.0f) << "back to its keys";
    EXPECT_EQ(a.app.ErrorCount(), 0) << "a held axis needs no binding";
}

// Entries count from 0. BadKey, Typo, the nameless entry and the bare 7 give one error each, and
// WrongType gives two, for gravity and snap: 6 in all. A bad field does not remove its entry, so
// the four named ones are kept and the load returns true.
TEST(InputSystem, BadBindingsGiveOneErrorEachNamingTheFileAndEntry) {
    InputApp a;
    bool ok = a.input->LoadBindingsJson(R"([
        {"name": "Good", "positive": "space"},
        {"name": "BadKey", "positive": "warp drive"},
        {"name": "Typo", "sensitivty": 3},
        {"name": "WrongType", "gravity": "fast", "snap": 1},
        {"positive": "a"},
        7
    ])", "tables/input.json");
    EXPECT_TRUE(ok);
    EXPECT_EQ(a.app.ErrorCount(), 6);
    EXPECT_EQ(a.app.LogCount("tables/input.json: entry 1 ('BadKey'): positive: unknown key name 'warp drive'"), 1);
    EXPECT_EQ(a.app.LogCount("entry 2 ('Typo'): sensitivty: unknown field"), 1);
    EXPECT_EQ(a.app.LogCount("entry 4: no name"), 1);
    EXPECT_EQ(a.input->Bindings().size(), 4u);
    a.input->SetKey("space", true);
    a.app.Frame();
    EXPECT_TRUE(a.input->GetButton("Good"));

    EXPECT_FALSE(a.input->LoadBindingsJson("{not json", "broken.json"));
    EXPECT_EQ(a.app.LogCount("broken.json"), 1);
    EXPECT_TRUE(a.input->GetButton("Good")) << "a broken table leaves the bindings as they were";
}

TEST(InputSystem, ReadsTheBindingsTableUnderTheContentRoot) {
    InputApp a;
    std::string root = TempDir();
    std::filesystem::create_directories(root + "/tables");
    std::ofstream(root + "/tables/input.json") << R"([{"name": "Throttle", "positive": "w", "sensitivity": 1000}])";
    // No load call is made: the table is found through the content root, so the root is set before
    // the first frame. Sensitivity 1000 takes the axis to its limit of 1 within that frame.
    a.app.GetResources().SetContentRoot(root);
    a.input->SetKey("w", true);
    a.app.Frame();
    EXPECT_FLOAT_EQ(a.input->GetAxis("Throttle"), 1.0f);
    EXPECT_EQ(a.app.ErrorCount(), 0);
}

TEST(InputSystem, ScriptEventsApplyAtTheFirstFrameThatReachesTheirTime) {
    InputApp a;
    EXPECT_EQ(a.input->Acceleration(), (Vector3{0, 0, -1})) << "lying flat until told";
    a.Script("0.5 key down x\n0.0 accel 0.25 -0.5 -0.8\n");
    a.app.Frame();
    EXPECT_EQ(a.input->Acceleration(), (Vector3{0.25f, -0.5f, -0.8f}));
    int64_t downAt = 0;
    // downAt stays 0 until the key is seen, which ends the loop early; 60 frames is the limit if
    // it never comes.
    for (int i = 0; i < 60 && !downAt; ++i) {
        a.app.Frame();
        if (a.input->GetKeyDown("x")) downAt = a.app.GetTime().frameCount;
    }
    EXPECT_EQ(downAt, 30);
    EXPECT_TRUE(a.input->ScriptFinished());
}

TEST(InputSystem, JoysticksAndTheGamepadFollowTheScript) {
    InputApp a;
    a.Script(
        "0 joystick add \"Wireless Gamepad F310\"\n"
        "0 joystick add \"Second Pad\"\n"
        "0.1 pad stick left 0.0 1.0\n"
        "0.1 pad stick right 2 -0.5\n"
        "0.1 pad trigger left 0.3\n"
        "0.2 pad button start down\n"
        "0.3 pad button Start up\n"
        "0.4 joystick remove \"Wireless Gamepad F310\"\n"
        "0.4 joystick remove \"Nobody\"\n");
    a.app.Frame();
    EXPECT_EQ(a.input->GetJoystickNames(), (std::vector<std::string>{"Wireless Gamepad F310", "Second Pad"}));
    EXPECT_TRUE(a.input->Gamepad().connected);
    // Stops at 0.1 s, when the stick and trigger lines have run but the button line at 0.2 s has
    // not.
    a.app.RunUntilOrFail([&] { return a.app.GetTime().realtimeSinceStartup >= 0.1; }, 20, "0.1 s");
    EXPECT_EQ(a.input->Gamepad().leftStick, (Vector2{0, 1}));
    EXPECT_EQ(a.input->Gamepad().rightStick, (Vector2{1, -0.5f})) << "clamped to [-1, 1]";
    EXPECT_FLOAT_EQ(a.input->Gamepad().leftTrigger, 0.3f);
    std::vector<std::string> seen;
    for (int i = 0; i < 20; ++i) {
        a.app.Frame();
        const GamepadState& p = a.input->Gamepad();
        std::string s = std::string(p.Pressed("Start") ? "P" : "") + (p.Held("Start") ? "H" : "") + (p.Released("Start") ? "R" : "");
        if (!s.empty() && (seen.empty() || seen.back() != s)) seen.push_back(s);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"PH", "H", "R"}));
    a.app.RunFrames(10);
    EXPECT_EQ(a.input->GetJoystickNames(), (std::vector<std::string>{"Second Pad"}));
    EXPECT_EQ(a.app.ErrorCount(), 1);
    EXPECT_EQ(a.app.LogCount("line 9: joystick remove"), 1);
}

TEST(InputSystem, OnScreenKeyboardReturnsTheScriptedText) {
    InputApp a;
    a.Script("0.5 text \"PLAYER\"\n2.0 text \"LATE\"\n");
    // Open takes no App and works on the current one. The scripted text later replaces the initial
    // text and closes the keyboard.
    TouchScreenKeyboard* kb = TouchScreenKeyboard::Open("name");
    ASSERT_NE(kb, nullptr);
    EXPECT_TRUE(kb->active);
    EXPECT_EQ(kb->text, "name");
    a.app.RunFrames(29);
    EXPECT_FALSE(kb->done);
    a.app.Frame();
    EXPECT_TRUE(kb->done);
    EXPECT_FALSE(kb->active);
    EXPECT_EQ(kb->text, "PLAYER");
    a.app.RunFor(2.0);  // "LATE" arrives with no keyboard open: it waits for the next one
    kb = a.input->OpenKeyboard("");
    EXPECT_FALSE(kb->done);
    // The waiting text is delivered by the next frame, not inside OpenKeyboard.
    a.app.Frame();
    EXPECT_TRUE(kb->done);
    EXPECT_EQ(kb->text, "LATE");
}

TEST(InputSystem, BackIsEscapeForOneFrameAndQuitEndsTheRun) {
    InputApp a;
    a.Script("0.5 back\n1.0 quit\n");
    std::vector<int64_t> downs, helds;
    // quit ends the run near 1.0 s although 5 s were asked for.
    a.app.RunFor(5.0);
    EXPECT_TRUE(a.app.QuitRequested());
    EXPECT_NEAR(a.app.GetTime().realtimeSinceStartup, 1.0, 1.0 / 60 + 1e-6);

    InputApp b;
    b.Script("0.5 back\n");
    for (int i = 0; i < 40; ++i) {
        b.app.Frame();
        if (b.input->GetKeyDown("escape")) downs.push_back(b.app.GetTime().frameCount);
        // back has no release line, so the key must let go by itself after the frame in which it
        // went down.
        if (b.input->GetKey("escape")) helds.push_back(b.app.GetTime().frameCount);
    }
    EXPECT_EQ(downs, (std::vector<int64_t>{30}));
    EXPECT_EQ(helds, (std::vector<int64_t>{30}));
}

// Records the pointer callbacks it receives.
class PointerProbe : public Behaviour {
public:
    int downs = 0, ups = 0;
    void OnPointerDown() override { ++downs; }
    void OnPointerUp() override { ++ups; }
};

// The base is built first, so app can spawn the probes in the member initialisers, and both exist
// before the hook is set. The hook captures this, so a PointerApp must stay where it was built. It
// picks Left below x = 100 and Right elsewhere.
struct PointerApp : InputApp {
    PointerProbe* left = &app.Spawn<PointerProbe>("Left");
    PointerProbe* right = &app.Spawn<PointerProbe>("Right");
    PointerApp() {
        input->pointerPick = [this](Vector2 p) -> GameObject* {
            return &(p.x < 100 ? left : right)->GetGameObject();
        };
    }
};

TEST(InputSystem, PointerReleaseGoesToTheObjectThatWasPressed) {
    PointerApp a;
    a.input->SetMousePosition({50, 50});
    a.input->SetMouseButton(0, true);
    a.app.Frame();
    EXPECT_EQ(a.left->downs, 1);
    // The pointer is over Right at the release, yet the up call goes to Left, which took the
    // press.
    a.input->SetMousePosition({300, 50});
    a.input->SetMouseButton(0, false);
    a.app.Frame();
    EXPECT_EQ(a.left->ups, 1);
    EXPECT_EQ(a.right->downs + a.right->ups, 0);

    a.input->BeginTouch(3, {200, 10});
    a.app.Frame();
    EXPECT_EQ(a.right->downs, 1) << "one call: the mouse that follows the touch does not pick again";
    EXPECT_TRUE(a.input->GetMouseButton(0));
    a.input->MoveTouch(3, {20, 10});
    a.input->EndTouch(3);
    a.app.RunFrames(2);
    EXPECT_EQ(a.right->ups, 1);
    EXPECT_EQ(a.left->downs, 1);
    EXPECT_FALSE(a.input->GetMouseButton(0));
}

TEST(InputSystem, PointerCallbacksNeedTheHookAndALiveTarget) {
    PointerApp a;
    a.input->BeginTouch(0, {10, 10});
    a.app.Frame();
    EXPECT_EQ(a.left->downs, 1);
    a.app.Destroy(&a.left->GetGameObject());
    // Destroy is deferred to this frame. After it a.left no longer points to a live probe, so the
    // checks below read right alone.
    a.app.Frame();
    a.input->EndTouch(0);
    a.app.Frame();  // the pressed object is gone: nothing to call, nothing crashes

    a.input->pointerPick = nullptr;
    a.input->BeginTouch(1, {300, 10});
    a.input->EndTouch(1);
    a.app.RunFrames(2);
    EXPECT_EQ(a.right->downs + a.right->ups, 0);
}

TEST(InputSystem, TapPressesAndReleasesTheNamedObject) {
    PointerApp a;
    // A tap needs a point to press. Right gets one at x = 250, where pointerPick also answers
    // Right. Left exists but has no point, and Missing is no object at all, so both fail without
    // making a touch.
    a.input->screenPointOf = [&](GameObject& g) -> std::optional<Vector2> {
        if (g.name == "Right") return Vector2{250, 40};
        return std::nullopt;
    };
    a.Script("0.1 tap Right\n0.2 tap Left\n0.3 tap Missing\n");
    std::vector<std::string> seen;
    for (int i = 0; i < 30; ++i) {
        a.app.Frame();
        std::string now = TouchesNow(*a.input);
        if (seen.empty() || seen.back() != now) seen.push_back(now);
    }
    EXPECT_EQ(seen, (Seq{"-", "0:Began", "0:Ended", "-"}));
    EXPECT_EQ(a.right->downs, 1);
    EXPECT_EQ(a.right->ups, 1);
    EXPECT_EQ(a.app.ErrorCount(), 2);
    EXPECT_EQ(a.app.LogCount("Input script line 2: tap Left: the object is not on screen"), 1);
    EXPECT_EQ(a.app.LogCount("Input script line 3: tap Missing"), 1);
}

TEST(InputSystem, TapWithoutTheScreenPointHookIsAnErrorNamingTheLine) {
    PointerApp a;
    a.Script("# taps\n0.1 tap Right\n");
    a.app.RunFrames(10);
    EXPECT_EQ(a.app.ErrorCount(), 1);
    EXPECT_EQ(a.app.LogCount("Input script line 2: tap Right"), 1);
    EXPECT_EQ(a.right->downs, 0);
}

TEST(InputSystem, ShortFormsReadTheCurrentApp) {
    InputApp a;
    a.input->SetKey("q", true);
    a.input->SetAcceleration({0.5f, 0, -1});
    a.input->BeginTouch(0, {1, 2});
    a.app.Frame();
    // Input's static calls take no App and read the current one, so a.app is made current for the
    // rest of the test.
    App::Scope scope(a.app);
    EXPECT_TRUE(Input::GetKeyDown("q"));
    EXPECT_EQ(Input::Acceleration(), (Vector3{0.5f, 0, -1}));
    EXPECT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{1, 2}));
    // Registering again must keep the same system, or pointers such as a.input would go stale.
    RegisterInput(a.app);
    EXPECT_EQ(a.app.GetSystem<InputSystem>(), a.input) << "Register is idempotent";
}

}  // namespace
}  // namespace pw
