// The touch dispatcher on the shipped Airfield: touches through the interface camera reach the 3D
// controls they began on, and the aircraft's on-screen buttons react to them.
#include "game/controls/finger_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input_system.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "game/controls/controls.h"
#include "game/game_scene/scene_controller_game.h"
#include "game/game_test_app.h"
#include "game/hud/hud.h"

namespace pw {
namespace {

// Records the finger messages that reach its object, as "Name:fingerId".
struct FingerProbe : Behaviour {
    // Kept in order of arrival, so comparing the whole list checks the order of the messages and
    // that no extra one came.
    std::vector<std::string> got;
    void Rec(const char* name, const Touch& t) { got.push_back(std::string(name) + ":" + std::to_string(t.fingerId)); }
    void FingerBegin(const Touch& t) { Rec("FingerBegin", t); }
    void FingerMove(const Touch& t) { Rec("FingerMove", t); }
    void FingerStatic(const Touch& t) { Rec("FingerStatic", t); }
    void Select(const Touch& t) { Rec("Select", t); }
    void FingerEnd(const Touch& t) { Rec("FingerEnd", t); }
    // Compares whole strings, finger id included: "FingerEnd:3" does not count an entry
    // "FingerEnd:30".
    int Count(const std::string& what) const {
        int n = 0;
        for (auto& g : got) n += g == what;
        return n;
    }
    // Messages are matched by name, so a handler has to be registered here to be reachable. The
    // registered names are the same words that Rec stores, which lets a test read the list as the
    // messages sent.
    static void Reflect(TypeBuilder<FingerProbe>& t) {
        PW_MESSAGE(t, FingerBegin);
        PW_MESSAGE(t, FingerMove);
        PW_MESSAGE(t, FingerStatic);
        PW_MESSAGE(t, Select);
        PW_MESSAGE(t, FingerEnd);
    }
};

// A weapon system that records what its buttons asked for.
struct FakeWeapons : WeaponButtonTarget {
    // The last state asked for, whether by holding a fire button or by toggling auto fire. Tests
    // also set it by hand to see whether a stray message clears it.
    bool firing = false;
    bool autoFire = false;
    void SetFiring(bool on) override { firing = on; }
    // Flips on each call and makes firing follow, then returns the new state, from which the
    // button takes its status and look. Starting from false, three calls return true, false, true.
    bool AutoFire() override {
        autoFire = !autoFire;
        firing = autoFire;
        return autoFire;
    }
};

// Counts calls instead of keeping a state, so a tap handled twice shows up as 2.
struct FakeHook : MagnetButtonTarget {
    int presses = 0;
    void MagnetButton() override { ++presses; }
};

// Screen size in pixels. The app is made with it, and touch positions are given as fractions of
// it: kH * 0.9f is 972 of 1080.
constexpr float kW = 1920, kH = 1080;

// Loads the Airfield scene and finds its dispatcher, interface camera and input system. A
// constructor cannot use the ASSERT macros, which return from the function, so a failed lookup
// leaves a null pointer. A test must therefore assert Ok() before it calls Control or ScreenOf, as
// both use the camera without a check.
struct DispatchRig {
    std::unique_ptr<TestApp> app = MakeGameApp(int(kW), int(kH));
    FingerManager* fm = nullptr;
    Camera* gui = nullptr;
    InputSystem* input = nullptr;

    DispatchRig() {
        EXPECT_TRUE(app->LoadSceneNow("Airfield"));
        // The scene gets one frame to start its objects before they are looked up and tests begin
        // adding their own.
        app->RunFrames(1);
        GameObject* go = app->Find("FingerManager");
        fm = go ? go->GetComponent<FingerManager>() : nullptr;
        GameObject* g = app->Find("Camera_gui");
        gui = g ? g->GetComponent<Camera>() : nullptr;
        input = app->GetSystem<InputSystem>();
    }
    bool Ok() const { return fm && gui && input; }

    // A control on the interface layer in front of the interface camera, at (x, y) metres from its
    // centre line and `z` metres ahead of it.
    GameObject& Control(const std::string& name, float x, float y, float z = 5) {
        GameObject& b = app->CreateObject(name, &gui->GetTransform());
        b.SetLayer(9);
        b.GetTransform().SetLocalPosition({x, y, z});
        // The box reaches 0.3 m to either side of its centre, so controls placed a metre or more
        // apart in x or y do not overlap. The collider is what a touch hits; a control without one
        // could not be picked.
        b.AddComponent<BoxCollider>().size = {0.6f, 0.6f, 0.2f};
        return b;
    }
    // Projects the object through the same camera the dispatcher picks with, so a touch at the
    // result lands on its centre. The depth is dropped, which is why stacked controls can share
    // one touch position.
    Vector2 ScreenOf(GameObject& g) const {
        Vector3 s = gui->WorldToScreenPoint(g.GetTransform().Position());
        return {s.x, s.y};
    }
    void Frame() { app->RunFrames(1); }
};

// The other tests build on this starting state: the interface camera already linked, no finger
// held and going through switched off.
TEST(FingerManager, TheSceneDispatcherPicksThroughTheInterfaceCamera) {
    DispatchRig r;
    ASSERT_TRUE(r.Ok());
    EXPECT_EQ(r.fm->guiCamera.Get(), r.gui);
    EXPECT_TRUE(r.fm->fingers.empty());
    EXPECT_FALSE(r.fm->goTrought);
}

// Follows one finger through its whole life, one phase a frame: begin, rest, move, lift. The
// control it began on keeps receiving its messages after the finger has left it, so a button
// cannot stay pressed because the finger slid off before lifting.
TEST(FingerManager, AButtonGetsEveryPhaseAndItsEndWhereverTheFingerLifts) {
    DispatchRig r;
    ASSERT_TRUE(r.Ok());
    GameObject& b = r.Control("Button", 2, 2);
    auto& probe = b.AddComponent<FingerProbe>();
    // A second probe sits on the dispatcher's own object, to see which messages it also sends to
    // itself.
    auto& own = r.fm->GetGameObject().AddComponent<FingerProbe>();
    r.input->BeginTouch(3, r.ScreenOf(b));
    r.Frame();
    EXPECT_EQ(probe.got, (std::vector<std::string>{"FingerBegin:3"}));
    EXPECT_TRUE(r.fm->touchedSomething);
    EXPECT_EQ(r.fm->storedTo.Get(), &b);
    r.Frame();  // resting
    // A resting finger produces two messages in the same frame, FingerStatic and Select.
    EXPECT_EQ(probe.Count("FingerStatic:3"), 1);
    EXPECT_EQ(probe.Count("Select:3"), 1);
    // Far from the button, so the move and end that follow can reach it only through what was
    // stored when the finger began.
    r.input->MoveTouch(3, {10, 10});  // off the button
    r.Frame();
    EXPECT_EQ(probe.Count("FingerMove:3"), 1);
    r.input->EndTouch(3);
    r.Frame();
    EXPECT_EQ(probe.Count("FingerEnd:3"), 1);
    EXPECT_TRUE(r.fm->fingers.empty());
    EXPECT_FALSE(r.fm->touchedSomething);
    // The dispatcher's own object hears each message but "Select".
    EXPECT_EQ(own.got, (std::vector<std::string>{"FingerBegin:3", "FingerStatic:3", "FingerMove:3", "FingerEnd:3"}));
}

// A touch that hits nothing is still tracked until it lifts, but no message goes out for it, not
// even to the dispatcher's own object.
TEST(FingerManager, ATouchOnEmptyScreenLeavesAFingerWithNothingAndItsEndRemovesIt) {
    DispatchRig r;
    ASSERT_TRUE(r.Ok());
    auto& own = r.fm->GetGameObject().AddComponent<FingerProbe>();
    // The upper middle of the screen, at (960, 972), where the scene has no control.
    r.input->BeginTouch(0, {kW * 0.5f, kH * 0.9f});
    r.Frame();
    ASSERT_EQ(r.fm->fingers.size(), 1u);
    EXPECT_TRUE(r.fm->fingers[0].colliders.empty());
    EXPECT_FALSE(r.fm->touchedSomething);
    r.input->EndTouch(0);
    r.Frame();
    EXPECT_TRUE(r.fm->fingers.empty());
    EXPECT_TRUE(own.got.empty());
}

// With goTrought on, a touch reaches the control behind as well as the one in front, but both hear
// only its begin and its end.
TEST(FingerManager, GoingThroughReachesStackedControlsWithoutMovesOrRests) {
    DispatchRig r;
    ASSERT_TRUE(r.Ok());
    r.fm->goTrought = true;
    // The same x and y at 4 m and 6 m depth, so one touch position lies over both boxes.
    GameObject& front = r.Control("Front", -2, 1, 4);
    GameObject& back = r.Control("Back", -2, 1, 6);
    auto& pf = front.AddComponent<FingerProbe>();
    auto& pb = back.AddComponent<FingerProbe>();
    r.input->BeginTouch(1, r.ScreenOf(front));
    r.Frame();
    // A frame at rest and then a move of 3 pixels: with goTrought off these would add
    // FingerStatic, Select and FingerMove to the lists compared below.
    r.Frame();
    r.input->MoveTouch(1, r.ScreenOf(front) + Vector2{3, 0});
    r.Frame();
    r.input->EndTouch(1);
    r.Frame();
    for (auto* p : {&pf, &pb}) EXPECT_EQ(p->got, (std::vector<std::string>{"FingerBegin:1", "FingerEnd:1"}));
    EXPECT_TRUE(r.fm->fingers.empty());
}

// The flag touchedSomething is shared by all fingers, so a later touch on empty screen clears it
// for the finger already holding a button. Rests depend on that flag, the end does not. The count
// of rests goes 1, then 2 in the frame where the second finger lands, and stays at 2 for the next
// two frames.
TEST(FingerManager, ASecondFingerOnEmptyScreenStopsTheRestsOfTheFirstButNotItsEnd) {
    DispatchRig r;
    ASSERT_TRUE(r.Ok());
    GameObject& b = r.Control("Button", 0, -2);
    auto& probe = b.AddComponent<FingerProbe>();
    r.input->BeginTouch(0, r.ScreenOf(b));
    r.Frame();
    r.Frame();
    EXPECT_EQ(probe.Count("FingerStatic:0"), 1);
    r.input->BeginTouch(1, {kW * 0.5f, kH * 0.95f});
    r.Frame();  // the held finger comes first in this frame and still rests
    EXPECT_EQ(probe.Count("FingerStatic:0"), 2);
    r.Frame();
    r.Frame();
    EXPECT_EQ(probe.Count("FingerStatic:0"), 2);
    r.input->EndTouch(0);
    r.Frame();
    EXPECT_EQ(probe.Count("FingerEnd:0"), 1);
    // The lifted finger is removed by its id: the one left over is finger 1, now at the front of
    // the list.
    ASSERT_EQ(r.fm->fingers.size(), 1u);
    EXPECT_EQ(r.fm->fingers[0].touch.fingerId, 1);
}

// A touch the platform takes away never reports a lift. It must still send the end to its control,
// or the weapons would go on firing with no finger on the screen.
TEST(FingerManager, ACancelledTouchEndsLikeALiftSoTheFireButtonStopsFiring) {
    DispatchRig r;
    ASSERT_TRUE(r.Ok());
    GameObject& b = r.Control("FireButton_1", 3, -2);
    auto& fire = b.AddComponent<FireButton>();
    auto& weapons = r.app->CreateObject("Weapons").AddComponent<FakeWeapons>();
    fire.Setup(&weapons);
    r.input->BeginTouch(0, r.ScreenOf(b));
    r.Frame();
    EXPECT_TRUE(weapons.firing);
    // Another finger on empty screen clears the one touched-something flag...
    r.input->BeginTouch(1, {kW * 0.5f, kH * 0.95f});
    r.Frame();
    EXPECT_FALSE(r.fm->touchedSomething);
    // ...and the platform then cancels the held finger: it still ends, and is gone.
    r.input->CancelTouch(0);
    r.Frame();
    EXPECT_FALSE(weapons.firing);
    ASSERT_EQ(r.fm->fingers.size(), 1u);
    EXPECT_EQ(r.fm->fingers[0].touch.fingerId, 1);
    // A later touch with the same id on empty screen sends the button nothing.
    weapons.firing = true;
    // Firing was set by hand as a marker. If anything of the cancelled finger 0 were left behind,
    // the end of this new finger 0 would reach the button and clear it.
    r.input->BeginTouch(0, {kW * 0.5f, kH * 0.9f});
    r.Frame();
    r.input->EndTouch(0);
    r.Frame();
    EXPECT_TRUE(weapons.firing);
}

// The button has no weapon system until Setup gives it one. Touching it before that does nothing,
// and the early touch leaves nothing behind that would upset later ones.
TEST(FingerManager, AFireButtonIsInertUntilLinkedAndFiresWhileHeld) {
    DispatchRig r;
    ASSERT_TRUE(r.Ok());
    GameObject& b = r.Control("FireButton_2", -3, -2);
    auto& fire = b.AddComponent<FireButton>();
    auto& weapons = r.app->CreateObject("Weapons").AddComponent<FakeWeapons>();
    r.input->BeginTouch(0, r.ScreenOf(b));
    r.Frame();
    EXPECT_FALSE(weapons.firing);
    r.input->EndTouch(0);
    r.Frame();
    fire.Setup(&weapons);
    EXPECT_TRUE(fire.ready);
    r.input->BeginTouch(0, r.ScreenOf(b));
    r.Frame();
    r.Frame();
    EXPECT_TRUE(weapons.firing);
    // Sliding off the button does not stop the fire; the lift does, wherever it happens.
    r.input->MoveTouch(0, {5, 5});
    r.Frame();
    EXPECT_TRUE(weapons.firing);
    r.input->EndTouch(0);
    r.Frame();
    EXPECT_FALSE(weapons.firing);
}

// Auto fire changes state once per tap and keeps it after the lift, unlike the fire button, which
// follows the finger. The magnet button is tried through both touch and mouse, because both can
// reach it and one tap must not count as two.
TEST(FingerManager, AutoFireTogglesAndShowsItsLookMagnetCyclesTheHook) {
    DispatchRig r;
    ASSERT_TRUE(r.Ok());
    GameObject& a = r.Control("AutoFireButton_1", 1, -3);
    auto& autoFire = a.AddComponent<AutoFireButton>();
    auto& filter = a.AddComponent<MeshFilter>();
    Mesh off, on;
    // Indexed by status: entry 0 is the look while off, entry 1 the look while on. The button
    // swaps the mesh of the filter given in thisMesh.
    autoFire.meshes = {Ref<Mesh>(&off), Ref<Mesh>(&on)};
    autoFire.thisMesh = &filter;
    auto& weapons = r.app->CreateObject("Weapons").AddComponent<FakeWeapons>();
    autoFire.Setup(&weapons);
    // Three taps in a row on the same button: the third shows that it can be switched on again
    // after being switched off.
    struct Case { bool status; Mesh* look; } cases[] = {{true, &on}, {false, &off}, {true, &on}};
    for (auto [status, look] : cases) {
        SCOPED_TRACE(status);
        r.input->BeginTouch(0, r.ScreenOf(a));
        r.Frame();
        r.input->EndTouch(0);
        r.Frame();
        EXPECT_EQ(autoFire.status, status);
        EXPECT_EQ(weapons.firing, status);
        EXPECT_EQ(filter.mesh.Get(), look);
    }

    GameObject& m = r.Control("MagnetButton", -1, -3);
    auto& magnet = m.AddComponent<MagnetButton>();
    auto& hook = r.app->CreateObject("Hook").AddComponent<FakeHook>();
    // Tapped before Setup, so there is no hook to tell and the count stays at 0.
    r.input->BeginTouch(2, r.ScreenOf(m));
    r.Frame();
    r.input->EndTouch(2);
    r.Frame();
    EXPECT_EQ(hook.presses, 0);  // not linked yet
    magnet.Setup(&hook);
    r.input->BeginTouch(2, r.ScreenOf(m));
    r.Frame();
    r.input->EndTouch(2);
    r.Frame();
    EXPECT_EQ(hook.presses, 1);
    EXPECT_EQ(hook.presses, 1) << "a tap cycles once, though the touch also lifts the pointer";
    // A mouse release over the button cycles it too.
    r.input->SetMousePosition(r.ScreenOf(m));
    // Press and release fall in separate frames, so the input system reports a button going down
    // and then coming up over the control. This takes the count from 1 to 2.
    r.input->SetMouseButton(0, true);
    r.Frame();
    r.input->SetMouseButton(0, false);
    r.Frame();
    EXPECT_EQ(hook.presses, 2);
}

// MyChangeCamera replaces the camera even when the new one is disabled. While it is disabled,
// touches are not picked and no finger is recorded, so nothing is left pending when an enabled
// camera returns.
TEST(FingerManager, ADisabledCameraStopsDispatchUntilAnEnabledOneIsGiven) {
    DispatchRig r;
    ASSERT_TRUE(r.Ok());
    GameObject& b = r.Control("Button", 2, 2);
    auto& probe = b.AddComponent<FingerProbe>();
    GameObject& other = r.app->CreateObject("WindowCamera");
    auto& off = other.AddComponent<Camera>();
    off.SetEnabled(false);
    r.fm->GetGameObject().SendMessage("MyChangeCamera", &off);
    EXPECT_EQ(r.fm->guiCamera.Get(), &off);
    r.input->BeginTouch(0, r.ScreenOf(b));
    r.Frame();
    r.input->EndTouch(0);
    r.Frame();
    EXPECT_TRUE(probe.got.empty());
    EXPECT_TRUE(r.fm->fingers.empty());
    // Sent as a Ref this time and as a plain pointer above; the handler has to take the message in
    // both forms.
    r.fm->GetGameObject().SendMessage("MyChangeCamera", Ref<Camera>(r.gui));
    r.input->BeginTouch(0, r.ScreenOf(b));
    r.Frame();
    r.input->EndTouch(0);
    r.Frame();
    EXPECT_EQ(probe.got, (std::vector<std::string>{"FingerBegin:0", "FingerEnd:0"}));
}

// The end goes to the controls stored with the finger, without a new pick. The new camera stands
// 500 m up and does not matter to a finger that began earlier, so opening a window cannot leave a
// button held down.
TEST(FingerManager, FingersSurviveAChangeOfCamera) {
    DispatchRig r;
    ASSERT_TRUE(r.Ok());
    GameObject& b = r.Control("Button", 2, 2);
    auto& probe = b.AddComponent<FingerProbe>();
    r.input->BeginTouch(0, r.ScreenOf(b));
    r.Frame();
    GameObject& other = r.app->CreateObject("WindowCamera");
    other.GetTransform().SetPosition({0, 500, 0});
    auto& window = other.AddComponent<Camera>();
    r.fm->GetGameObject().SendMessage("MyChangeCamera", &window);
    r.input->EndTouch(0);
    r.Frame();
    EXPECT_EQ(probe.Count("FingerEnd:0"), 1);
    EXPECT_TRUE(r.fm->fingers.empty());
}

// ---- button placement ----

TEST(GameButtonPlacer, WaitsForStart1ThenStandsBesideItsStickMirroredOnTheRight) {
    DispatchRig r;
    ASSERT_TRUE(r.Ok());
    // The placers wait for this controller's start1, which stays false until the start hold is
    // released.
    auto* sc = r.app->FindObjectOfType<SceneController_game>();
    ASSERT_NE(sc, nullptr);
    // The HUD's own positioner, with a table of this test's.
    auto* shipped = r.app->FindObjectOfType<GameButtonPositioner>();
    ASSERT_NE(shipped, nullptr);
    GameButtonPositioner& pos = *shipped;
    // One entry with two offsets. The checks below expect the first, (0.2, 0.1, 0), measured from
    // the stick.
    pos.button_positions = {{"fire", {{0.2f, 0.1f, 0}, {0.3f, 0.2f, 0}}, {}}};
    ASSERT_TRUE(pos.left_stick_pos && pos.right_stick_pos);
    Vector3 left = pos.left_stick_pos->GetTransform().Position();
    Vector3 right = pos.right_stick_pos->GetTransform().Position();
    auto& l = r.app->CreateObject("TestButton_1").AddComponent<GameButtonPlacer>();
    auto& rp = r.app->CreateObject("TestButton_2").AddComponent<GameButtonPlacer>();
    // Makes this one stand by the right stick, with the x offset negated. The other placer keeps
    // its default, which is the left.
    rp.isLeft = false;
    // Two seconds are enough to show that the placers are waiting for start1 and not just for time
    // to pass.
    r.app->RunFor(2.0);
    EXPECT_FALSE(sc->start1);  // the briefing hold
    EXPECT_FALSE(l.setted_up);
    EXPECT_FALSE(rp.setted_up);
    sc->ReleaseStartHold();
    ASSERT_TRUE(r.app->RunUntilOrFail([&] { return l.setted_up && rp.setted_up; }, 60, "placers"));
    // Read again after placement, so that a stick moved during the start cannot upset the
    // comparison.
    left = pos.left_stick_pos->GetTransform().Position();
    right = pos.right_stick_pos->GetTransform().Position();
    Vector3 pl = l.GetTransform().Position(), pr = rp.GetTransform().Position();
    // The left button stands at stick + (0.2, 0.1, 0) and the right one at stick + (-0.2, 0.1, 0):
    // both lie inwards, at the same height.
    EXPECT_NEAR((pl - (left + Vector3{0.2f, 0.1f, 0})).Magnitude(), 0, 1e-4f);
    EXPECT_NEAR((pr - (right + Vector3{-0.2f, 0.1f, 0})).Magnitude(), 0, 1e-4f);
    EXPECT_TRUE(r.app->HasLog("GameButtonPlacer   Setup()  gameObject.name = TestButton_1 this.transform.position =  "));
    // A second set-up changes nothing.
    l.GetTransform().SetPosition({9, 9, 9});
    // The placer is already marked as set up, so this call must return without moving it. The odd
    // position (9, 9, 9) would be overwritten otherwise.
    l.Setup();
    EXPECT_EQ(l.GetTransform().Position(), (Vector3{9, 9, 9}));
}

// Index 4 is asked of a table with a single entry and a single offset. The lookup falls back to
// the last one and logs one error, so a gap in the table gives a usable place instead of a read
// past the end.
TEST(GameButtonPositioner, AnIndexOrDeviceOutsideTheTableUsesItsLastEntryWithOneError) {
    DispatchRig r;
    ASSERT_TRUE(r.Ok());
    auto& pos = r.app->CreateObject("ButtonPositioner").AddComponent<GameButtonPositioner>();
    pos.button_positions = {{"fire", {{0.2f, 0.1f, 0}}, {}}};
    // No frame runs between adding the component and this read, so the positioner must have found
    // its sticks by the time AddComponent returns.
    Vector3 left = pos.left_stick_pos->GetTransform().Position();
    int before = r.app->ErrorCount();
    Vector3 p = pos.PositionButtonRelativeToStick(4, true);
    EXPECT_EQ(r.app->ErrorCount(), before + 1);
    EXPECT_NEAR((p - (left + Vector3{0.2f, 0.1f, 0})).Magnitude(), 0, 1e-4f);
}

// ---- the shipped buttons ----

TEST(FingerManager, TheAirfieldHasOneInterfaceCameraForSticksHudAndTouches) {
    DispatchRig r;
    ASSERT_TRUE(r.Ok());
    // Adds up the flags of all cameras in the scene, so a second orthographic camera would make it
    // 2.
    int orthographic = 0;
    for (Camera* c : Camera::AllCameras(*r.app)) orthographic += c->orthographic;
    EXPECT_EQ(orthographic, 1);
    // The window controller's two camera links and the dispatcher's must name one camera. If they
    // differed, a touch would be picked through another view than the one the controls are drawn
    // in.
    auto* windows = r.app->FindObjectOfType<GuiController>();
    ASSERT_NE(windows, nullptr);
    EXPECT_EQ(windows->gui_cam.Get(), r.gui);
    EXPECT_EQ(windows->controls_cam.Get(), r.gui);
    EXPECT_EQ(r.fm->guiCamera.Get(), r.gui);
    // The sticks stand in that camera's view.
    for (const char* stick : {"LeftStick", "RightStick"}) {
        GameObject* s = r.app->Find(stick);
        ASSERT_NE(s, nullptr) << stick;
        // Viewport coordinates run from 0 to 1 across the screen, and z above 0 means in front of
        // the camera.
        Vector3 v = r.gui->WorldToViewportPoint(s->GetTransform().Position());
        EXPECT_TRUE(v.x > 0 && v.x < 1 && v.y > 0 && v.y < 1 && v.z > 0) << stick;
    }
}

// The whole path with shipped objects: the hold is released, the HUD starts, its fire buttons are
// switched on, their placers move them beside the sticks, and a finger on them fires.
TEST(FingerManager, TheHudsFireButtonsStandBesideTheSticksAtStart1AndFireUnderAFinger) {
    DispatchRig r;
    ASSERT_TRUE(r.Ok());
    auto* sc = r.app->FindObjectOfType<SceneController_game>();
    auto* hud = r.app->FindObjectOfType<MainGui>();
    ASSERT_TRUE(sc && hud);
    ASSERT_EQ(hud->fire_buttons.size(), 2u);
    GameObject* b1 = hud->fire_buttons[0].Get();
    GameObject* b2 = hud->fire_buttons[1].Get();
    ASSERT_TRUE(b1 && b2);
    EXPECT_EQ(b1->name, "FireButton_1");
    EXPECT_EQ(b2->name, "FireButton_2");
    sc->ReleaseStartHold();
    ASSERT_TRUE(r.app->RunUntilOrFail([&] { return hud->started; }, 120, "start1"));
    // Switched on before waiting for the placers, which have to run on active objects to finish
    // their set-up.
    hud->FireButtonsOn();
    auto* p1 = b1->GetComponent<GameButtonPlacer>();
    auto* p2 = b2->GetComponent<GameButtonPlacer>();
    ASSERT_TRUE(p1 && p2);
    ASSERT_TRUE(r.app->RunUntilOrFail([&] { return p1->setted_up && p2->setted_up; }, 10, "the placers"));
    // Mirrored about the sticks: the same height, the same distance inwards.
    Vector3 l = r.app->Find("LeftStick")->GetTransform().Position();
    Vector3 rs = r.app->Find("RightStick")->GetTransform().Position();
    // Offsets from each button's own stick. Mirroring means that x differs in sign alone and y is
    // equal.
    Vector3 o1 = b1->GetTransform().Position() - l, o2 = b2->GetTransform().Position() - rs;
    EXPECT_NEAR(o1.x, -o2.x, 1e-4f);
    EXPECT_NEAR(o1.y, o2.y, 1e-4f);
    EXPECT_GT(o1.x, 0) << "inwards of the left stick";
    // On screen, and a finger on one holds the weapon system's firing flag.
    auto& weapons = r.app->CreateObject("Weapons").AddComponent<FakeWeapons>();
    // Both buttons share one fake, so the first must clear firing on its lift before the second is
    // tried.
    for (GameObject* b : {b1, b2}) b->GetComponent<FireButton>()->Setup(&weapons);
    for (GameObject* b : {b1, b2}) {
        SCOPED_TRACE(b->name);
        Vector2 at = r.ScreenOf(*b);
        EXPECT_TRUE(at.x > 0 && at.x < kW && at.y > 0 && at.y < kH);
        r.input->BeginTouch(0, at);
        r.Frame();
        r.Frame();
        EXPECT_TRUE(weapons.firing);
        r.input->EndTouch(0);
        r.Frame();
        EXPECT_FALSE(weapons.firing);
    }
    // Switching off deactivates the button objects and also clears the HUD's own record of their
    // state.
    hud->FireButtonsOff();
    EXPECT_FALSE(b1->ActiveSelf());
    EXPECT_FALSE(hud->fire_button_status);
}

}  // namespace
}  // namespace pw
