// The desktop backend draws with a real GL context. These tests use SDL's offscreen driver and
// Mesa's software renderer, so they need no display; without a GL 3.3 core context they skip.
#include <gtest/gtest.h>

#include "engine/runner/runner.h"

namespace pw {
namespace {

TEST(CommandLine, TheDesktopIsTheDefaultAndTakesAScreenshotFile) {
    RunOptions o;
    std::string err;
    ASSERT_TRUE(ParseCommandLine({"--screenshot", "shot.png"}, o, err)) << err;
    EXPECT_FALSE(o.headless);
    EXPECT_EQ(o.screenshotFile, "shot.png");
    // A fresh set of options, so nothing from the first parse can carry over.
    RunOptions h;
    ASSERT_TRUE(ParseCommandLine({"--headless"}, h, err)) << err;
    EXPECT_TRUE(h.headless);
    // An option that lacks its value is refused.
    EXPECT_FALSE(ParseCommandLine({"--screenshot"}, h, err));
    EXPECT_NE(UsageText().find("--screenshot FILE"), std::string::npos);
}

}  // namespace
}  // namespace pw

#if PROPWASH_DESKTOP

#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "bench/offscreen_drivers.h"
#include "engine/backends/desktop/desktop.h"
#include "engine/audio/audio.h"
#include "engine/input/input_system.h"
#include "engine/render/render.h"
#include "support/test_app.h"
#include "support/text_file.h"

namespace pw {
namespace {

using OffscreenDrivers = OffscreenDriversScope;

// Without red and strong in blue, it can be mistaken neither for the box nor for the black of an
// uncleared frame.
constexpr Color kBackground{0.0f, 0.2f, 0.9f, 1.0f};

// A camera at z = -5 looking along +z at a red unit box at the origin, on a small screen.
struct BoxScene {
    // Declared first, so it is set up before the app and its window and is destroyed after them.
    OffscreenDrivers drivers;
    TestApp app;
    Camera* camera = nullptr;
    MeshRenderer* box = nullptr;
    // Null when no GL context could be made. Tests must check it before use and skip with the
    // reason in why.
    DesktopBackend* desktop = nullptr;
    std::string why;

    BoxScene() {
        // The size is set before the backend opens, and the pixel positions in the tests count on
        // 160 by 120.
        GetRenderSystem(app)->GetScreen().SetResolution(160, 120, false);
        GameObject& cam = app.CreateObject("camera");
        cam.GetTransform().SetPosition({0, 0, -5});
        camera = &cam.AddComponent<Camera>();
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = kBackground;
        GameObject& b = app.CreateObject("box");
        b.AddComponent<MeshFilter>().primitive = "box";
        box = &b.AddComponent<MeshRenderer>();
        box->GetMaterialForWrite()->color = Color::Red();
        DesktopOptions options;
        options.vsync = false;
        options.realTimeFrames = false;
        // Opened last, on a finished scene. On failure it returns null and puts the reason in why.
        desktop = OpenDesktopBackend(app, why, options);
    }

    // Pixel (x, y) of the drawn picture, origin top-left.
    Color PixelAt(float fx, float fy) {
        // The arguments are fractions of the picture: 0.5 of 160 is column 80. A fraction of 1.0
        // would give column 160, so the result is clamped to 159.
        int w = 0, h = 0;
        std::vector<uint8_t> px = desktop->CapturePixels(w, h);
        int x = std::clamp(int(fx * float(w)), 0, w - 1), y = std::clamp(int(fy * float(h)), 0, h - 1);
        // Four bytes a pixel, row by row: pixel (80, 60) at width 160 starts at byte (60 * 160 +
        // 80) * 4 = 38720. The alpha byte is not read.
        const uint8_t* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1.0f};
    }
};

// Red has a wide range because lighting dims it; the low limits on green and blue keep out the
// background and white.
bool RedIsh(Color c) { return c.r > 0.4f && c.g < 0.15f && c.b < 0.15f; }
// Allows a difference of 0.03, about 7 steps of 255, in each colour channel and ignores alpha.
bool Near(Color a, Color b) { return std::abs(a.r - b.r) < 0.03f && std::abs(a.g - b.g) < 0.03f && std::abs(a.b - b.b) < 0.03f; }

TEST(DesktopBackend, ScreenshotShowsTheRedBoxInTheCentreOverTheBackground) {
    BoxScene s;
    if (!s.desktop) GTEST_SKIP() << "no GL 3.3 core context: " << s.why;
    s.app.RunFrames(3);
    EXPECT_EQ(s.desktop->DrawableWidth(), 160);
    EXPECT_EQ(GetRenderSystem(s.app)->GetScreen().width, s.desktop->DrawableWidth());
    std::string file = TempDir() + "/shot.png";
    ASSERT_TRUE(s.desktop->SaveScreenshot(file));
    std::string error;
    // Read back through the engine's own loader, so the check covers the written file and not just
    // the pixels in memory.
    auto picture = LoadTexture2DFile(file, "shot", error);
    ASSERT_TRUE(picture) << error;
    ASSERT_EQ(picture->Width(), 160);
    ASSERT_EQ(picture->Height(), 120);
    Color centre = picture->GetPixel(80, 60);
    EXPECT_TRUE(RedIsh(centre)) << centre.r << " " << centre.g << " " << centre.b;
    // Lit from the side by the default sun, not flat full red.
    EXPECT_LT(centre.r, 0.99f);
    // Points two pixels in from each corner, 157 being 159 - 2, where the box does not reach.
    for (auto [x, y] : {std::pair{2, 2}, {157, 2}, {2, 117}, {157, 117}}) {
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        EXPECT_TRUE(Near(picture->GetPixel(x, y), kBackground));
    }
}

TEST(DesktopBackend, AKeptFrameIsWhatWasOnScreenNotTheStateAfterIt) {
    for (bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "kept" : "drawn now");
        BoxScene s;
        if (!s.desktop) GTEST_SKIP() << "no GL 3.3 core context: " << s.why;
        // Set before the frames run, so that the last of them can be kept.
        s.desktop->KeepLastFrame(keep);
        s.app.RunFrames(2);
        s.box->GetGameObject().SetActive(false);  // after the last frame, as a scene load would
        std::string file = TempDir() + (keep ? "/kept.png" : "/now.png");
        ASSERT_TRUE(s.desktop->SaveScreenshot(file));
        std::string error;
        auto picture = LoadTexture2DFile(file, "shot", error);
        ASSERT_TRUE(picture) << error;
        // A kept frame still shows the box that has since been hidden. Without one, the picture is
        // drawn at the time of the screenshot and the box is gone.
        EXPECT_EQ(RedIsh(picture->GetPixel(80, 60)), keep);
    }
}

TEST(DesktopBackend, DrawsOnlyWhatTheCameraShouldSee) {
    struct Case {
        const char* what;
        // Lambdas without captures turn into plain function pointers, so a row can hold its change
        // to the scene.
        void (*change)(BoxScene&);
        bool centreRed;
    } cases[] = {
        {"as built", [](BoxScene&) {}, true},
        {"box on a layer the camera culls", [](BoxScene& s) { s.box->GetGameObject().SetLayer(5); s.camera->cullingMask = LayerMask{~(1u << 5)}; }, false},
        {"renderer disabled", [](BoxScene& s) { s.box->SetEnabled(false); }, false},
        {"box object hidden", [](BoxScene& s) { s.box->GetGameObject().SetActive(false); }, false},
        {"box behind the camera", [](BoxScene& s) { s.box->GetTransform().SetPosition({0, 0, -10}); }, false},
        {"box off to the right", [](BoxScene& s) { s.box->GetTransform().SetPosition({3, 0, 0}); }, false},
        {"orthographic camera", [](BoxScene& s) { s.camera->orthographic = true; s.camera->orthographicSize = 2; }, true},
        {"camera viewport on the right half", [](BoxScene& s) { s.camera->rect = Rect{0.5f, 0, 0.5f, 1}; }, false},
    };
    // Each row gets a new scene, so no change leaks into the next. In the viewport row the centre
    // pixel lies on the left edge of the right half, while the box is drawn around 0.75, so it is
    // not red.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BoxScene s;
        if (!s.desktop) GTEST_SKIP() << "no GL 3.3 core context: " << s.why;
        c.change(s);
        s.app.RunFrames(1);
        EXPECT_EQ(RedIsh(s.PixelAt(0.5f, 0.5f)), c.centreRed);
    }
}

TEST(DesktopBackend, ARightHalfViewportDrawsTheBoxInTheMiddleOfThatHalf) {
    BoxScene s;
    if (!s.desktop) GTEST_SKIP() << "no GL 3.3 core context: " << s.why;
    s.camera->rect = Rect{0.5f, 0, 0.5f, 1};
    s.app.RunFrames(1);
    // The right half runs from 0.5 to 1, so its middle is 0.75.
    EXPECT_TRUE(RedIsh(s.PixelAt(0.75f, 0.5f)));
    // The left half is not cleared by this camera: it stays the frame's black.
    Color left = s.PixelAt(0.1f, 0.5f);
    // Black and not the camera's blue shows that the clear stayed inside the viewport.
    EXPECT_TRUE(Near(left, Color(0, 0, 0, 1)));
}

TEST(DesktopBackend, AClosedMeshShowsItsLitFrontAndHidesItsBackFaces) {
    BoxScene s;
    if (!s.desktop) GTEST_SKIP() << "no GL 3.3 core context: " << s.why;
    s.app.RunFrames(1);
    // From outside: the face toward the camera, which the default sun lights, not the far one.
    EXPECT_GT(s.PixelAt(0.5f, 0.5f).r, 0.6f);
    // From inside the box every face turns its back: the background shows.
    s.camera->GetTransform().SetPosition({0, 0, 0});
    s.app.RunFrames(1);
    EXPECT_TRUE(Near(s.PixelAt(0.5f, 0.5f), kBackground));
    // A plane is open: seen from behind it is still drawn.
    s.box->GetComponent<MeshFilter>()->primitive = "quad";
    // Half a turn about y puts the quad's back toward the camera.
    s.box->GetTransform().SetRotation(Quaternion::Euler(0, 180, 0));
    // The camera was left inside the box and has to go back to its first place.
    s.camera->GetTransform().SetPosition({0, 0, -5});
    s.app.RunFrames(1);
    // Asks merely that something is drawn, since the shade of a back face is not what is tested.
    EXPECT_FALSE(Near(s.PixelAt(0.5f, 0.5f), kBackground));
}

TEST(DesktopBackend, AChangedMeshIsUploadedAgain) {
    BoxScene s;
    if (!s.desktop) GTEST_SKIP() << "no GL 3.3 core context: " << s.why;
    // The app's resources take ownership; own stays valid as a borrowed pointer.
    Mesh* own = static_cast<Mesh*>(s.app.GetResources().Adopt(std::make_unique<Mesh>()));
    // A small triangle up in the top-left of the view: the centre shows the background.
    own->SetVertices({{-2.0f, 1.0f, 0}, {-1.5f, 1.5f, 0}, {-1.0f, 1.0f, 0}});
    own->SetTriangles({0, 1, 2});
    // Takes the place of the box primitive, while the red material stays on the renderer.
    s.box->GetComponent<MeshFilter>()->SetSharedMesh(own);
    s.app.RunFrames(1);
    EXPECT_FALSE(RedIsh(s.PixelAt(0.5f, 0.5f)));
    // Now a big one over the centre.
    own->SetVertices({{-3, -3, 0}, {0, 3, 0}, {3, -3, 0}});
    // The triangle indices are unchanged and nothing tells the backend of the new vertices. It has
    // to notice the change by itself on the next frame, or the small triangle would stay.
    s.app.RunFrames(1);
    EXPECT_TRUE(RedIsh(s.PixelAt(0.5f, 0.5f)));
}

TEST(DesktopBackend, TextIsDrawnInItsColour) {
    BoxScene s;
    if (!s.desktop) GTEST_SKIP() << "no GL 3.3 core context: " << s.why;
    // Hidden so that the glyphs stand over the plain background.
    s.box->GetGameObject().SetActive(false);
    GameObject& label = s.app.CreateObject("label");
    auto& text = label.AddComponent<TextMesh>();
    text.text = "MMMM";
    text.color = Color::Green();
    text.anchor = TextAnchor::MiddleCenter;
    text.characterSize = 0.3f;
    // A TextMesh is drawn through a MeshRenderer on the same object, so the label needs both.
    label.AddComponent<MeshRenderer>();
    s.app.RunFrames(1);
    int w = 0, h = 0;
    std::vector<uint8_t> px = s.desktop->CapturePixels(w, h);
    int green = 0;
    // The limits are loose because glyph edges blend with what is behind them. The background
    // cannot pass: its green is about 51 and its blue about 230.
    for (size_t i = 0; i < px.size(); i += 4)
        if (px[i + 1] > 150 && px[i] < 80 && px[i + 2] < 120) ++green;
    EXPECT_GT(green, 30) << "no green glyph pixels";
    // Empty text must leave no glyphs from the frame before, and the zero also shows that the
    // first count came from the label.
    text.text = "";
    s.app.RunFrames(1);
    px = s.desktop->CapturePixels(w, h);
    green = 0;
    for (size_t i = 0; i < px.size(); i += 4)
        if (px[i + 1] > 150 && px[i] < 80 && px[i + 2] < 120) ++green;
    EXPECT_EQ(green, 0);
}

// Counts pixels of a green label in the left and right halves of the picture.
std::pair<int, int> GreenPixels(BoxScene& s) {
    int w = 0, h = 0;
    std::vector<uint8_t> px = s.desktop->CapturePixels(w, h);
    std::pair<int, int> n{0, 0};
    // The middle column belongs to the right half: at width 160, column 79 counts as left and
    // column 80 as right.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
            // The same colour limits as for the text mesh. The conditional picks which of the two
            // counters is raised.
            if (p[1] > 150 && p[0] < 80 && p[2] < 120) (x < w / 2 ? n.first : n.second)++;
        }
    return n;
}

TEST(DesktopBackend, ScreenLabelsSitInPixelsFromTheScreenCentre) {
    BoxScene s;
    if (!s.desktop) GTEST_SKIP() << "no GL 3.3 core context: " << s.why;
    s.box->GetGameObject().SetActive(false);
    GameObject& g = s.app.CreateObject("label");
    // Unlike the text mesh above, this label is given no MeshRenderer.
    auto& label = g.AddComponent<UIText>();
    label.text = "MM";
    label.color = Color::Green();
    label.fontSize = 20;
    label.alignment = TextAnchor::MiddleLeft;  // starts at its position
    // The label starts 10 pixels right of the centre and grows to the right, so no glyph may touch
    // the left half.
    g.GetTransform().SetPosition({10, 0, 0});
    s.app.RunFrames(1);
    auto [left, right] = GreenPixels(s);
    EXPECT_EQ(left, 0);
    EXPECT_GT(right, 20);
    label.alignment = TextAnchor::MiddleRight;  // ends at its position
    // The mirror image: the label ends 10 pixels left of the centre, so the right half must be
    // empty.
    g.GetTransform().SetPosition({-10, 0, 0});
    s.app.RunFrames(1);
    std::tie(left, right) = GreenPixels(s);
    EXPECT_GT(left, 20);
    EXPECT_EQ(right, 0);
    label.SetEnabled(false);
    s.app.RunFrames(1);
    std::tie(left, right) = GreenPixels(s);
    // A disabled label leaves nothing in either half.
    EXPECT_EQ(left + right, 0);
}

TEST(DesktopBackend, OpeningTwiceGivesTheSameBackend) {
    BoxScene s;
    if (!s.desktop) GTEST_SKIP() << "no GL 3.3 core context: " << s.why;
    std::string why;
    // A second open returns the backend that is already attached to the app, not a new window.
    EXPECT_EQ(OpenDesktopBackend(s.app, why), s.desktop);
}

TEST(DesktopBackend, QuitEventEndsTheRun) {
    BoxScene s;
    if (!s.desktop) GTEST_SKIP() << "no GL 3.3 core context: " << s.why;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Goes into SDL's own queue, so the frame that follows picks it up as it would a real event.
    SDL_PushEvent(&quit);
    s.app.RunFrames(1);
    EXPECT_TRUE(s.app.QuitRequested());
}

TEST(DesktopBackend, KeyEventsReachTheInputSystemByEngineName) {
    BoxScene s;
    if (!s.desktop) GTEST_SKIP() << "no GL 3.3 core context: " << s.why;
    auto* input = s.app.GetSystem<InputSystem>();
    ASSERT_NE(input, nullptr);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_LSHIFT;
    SDL_PushEvent(&key);
    s.app.RunFrames(2);  // pumped at the end of the first frame, applied at the next start
    EXPECT_TRUE(input->GetKey("left shift"));
    // The key stays set in the reused event; its type is what turns the press into a release.
    key.type = SDL_KEYUP;
    SDL_PushEvent(&key);
    s.app.RunFrames(2);
    EXPECT_FALSE(input->GetKey("left shift"));
}

TEST(DesktopBackend, MouseEventsArriveInPixelsFromTheBottomLeft) {
    BoxScene s;
    if (!s.desktop) GTEST_SKIP() << "no GL 3.3 core context: " << s.why;
    auto* input = s.app.GetSystem<InputSystem>();
    ASSERT_NE(input, nullptr);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 10;
    e.button.y = 20;  // from the top of the window
    SDL_PushEvent(&e);
    s.app.RunFrames(2);
    EXPECT_TRUE(input->GetMouseButton(0));
    // The window was asked for at 120 high, so this is the number of drawable pixels for one
    // window pixel.
    const float scale = float(s.desktop->DrawableHeight()) / 120.0f;  // window and drawable may differ
    // A window pixel is taken at its centre. At scale 1, x = 10 becomes 10.5, and y = 20 from the
    // top becomes 120 - 20.5 = 99.5 from the bottom.
    EXPECT_NEAR(input->MousePosition().x, 10.5f * scale, 1.0f);
    EXPECT_NEAR(input->MousePosition().y, float(s.desktop->DrawableHeight()) - 20.5f * scale, 1.0f);
    e.type = SDL_MOUSEBUTTONUP;
    SDL_PushEvent(&e);
    s.app.RunFrames(2);
    EXPECT_FALSE(input->GetMouseButton(0));
}

TEST(DesktopBackend, SoundFollowsTheSourcesPlayStopAndOneShots) {
    BoxScene s;
    if (!s.desktop) GTEST_SKIP() << "no GL 3.3 core context: " << s.why;
    // A machine may have a GL context but no sound, so this is a skip of its own.
    if (!s.desktop->HasSound()) GTEST_SKIP() << "no audio device (the null driver of OpenAL Soft is expected)";
    // Without an active listener the effective volume is 0, so the scene's camera gets one.
    s.camera->GetGameObject().AddComponent<AudioListener>();
    auto made = AudioClip::Create("tone", 44100, 1, 44100);
    ASSERT_TRUE(made);
    std::vector<float> wave(44100);
    // A sine at half amplitude: 0.06 radians a sample at 44100 samples a second is about 421 Hz.
    for (size_t i = 0; i < wave.size(); ++i) wave[i] = 0.5f * std::sin(float(i) * 0.06f);
    made->SetData(wave, 0);
    // The samples are filled in beforehand, because made is empty after this move.
    auto* clip = static_cast<AudioClip*>(s.app.GetResources().Adopt(std::move(made)));
    auto& source = s.box->GetGameObject().AddComponent<AudioSource>();
    // Sound should start from the calls below and not from the object being enabled.
    source.playOnAwake = false;
    // A looping clip does not run out, so the voice count changes through the calls here and not
    // with time.
    source.loop = true;
    source.clip = clip;
    s.app.RunFrames(1);
    EXPECT_EQ(s.desktop->Audio().PlayingVoices(), 0);
    source.Play();
    // Voices are brought into line with the sources when a frame runs, so each change is followed
    // by one before counting.
    s.app.RunFrames(1);
    EXPECT_EQ(s.desktop->Audio().PlayingVoices(), 1);
    source.PlayOneShot(clip);
    s.app.RunFrames(1);
    // One voice for the looping clip and one for the one-shot, although both play the same clip.
    EXPECT_EQ(s.desktop->Audio().PlayingVoices(), 2);
    source.Stop();  // stops the one-shot too
    s.app.RunFrames(1);
    EXPECT_EQ(s.desktop->Audio().PlayingVoices(), 0);
    source.Play();
    s.app.RunFrames(1);
    // Hiding the object must free the voice just as Stop does.
    s.box->GetGameObject().SetActive(false);
    s.app.RunFrames(1);
    EXPECT_EQ(s.desktop->Audio().PlayingVoices(), 0);
}

TEST(DesktopBackend, AGameControllerBecomesAJoystickNameAndTheGamepadState) {
    BoxScene s;
    if (!s.desktop) GTEST_SKIP() << "no GL 3.3 core context: " << s.why;
    auto* input = s.app.GetSystem<InputSystem>();
    ASSERT_NE(input, nullptr);
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // The full counts make SDL's controller constants usable as axis and button indices on the
    // virtual pad below.
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Test Pad";
    // The offscreen window never has the focus; SDL drops pad input of unfocused apps otherwise.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    int device = SDL_JoystickAttachVirtualEx(&desc);
    // SDL may be unable to make virtual joysticks here, which is no fault of the backend.
    if (device < 0) GTEST_SKIP() << "no virtual joysticks: " << SDL_GetError();
    // The test's own handle, needed to set the state of the virtual pad.
    SDL_Joystick* pad = SDL_JoystickOpen(device);
    ASSERT_NE(pad, nullptr);
    // Two frames for the same reason as with keys: events pumped in one are applied at the start
    // of the next.
    s.app.RunFrames(2);
    ASSERT_EQ(input->GetJoystickNames().size(), 1u);
    EXPECT_EQ(input->GetJoystickNames()[0], "Test Pad");
    EXPECT_TRUE(input->Gamepad().connected);

    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, -32767);  // pushed away: up
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
    // Makes SDL take in the values set above before the frames run.
    SDL_JoystickUpdate();
    s.app.RunFrames(2);
    // SDL counts down as positive and the engine counts up as positive, so -32767 arrives as 1.0.
    EXPECT_NEAR(input->Gamepad().leftStick.y, 1.0f, 0.01f);
    EXPECT_NEAR(input->Gamepad().rightTrigger, 1.0f, 0.01f);
    EXPECT_TRUE(input->Gamepad().Held("A"));

    SDL_JoystickClose(pad);
    // Unplugs the pad, after which its name must leave the list.
    SDL_JoystickDetachVirtual(device);
    s.app.RunFrames(2);
    EXPECT_TRUE(input->GetJoystickNames().empty());
    // The hint holds for the whole process, so it is put back for the tests that follow.
    SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
}

TEST(DesktopInput, SdlKeysMapToNamesTheEngineKnows) {
    struct Case { SDL_Keycode key; const char* name; } cases[] = {
        {SDLK_a, "a"}, {SDLK_z, "z"}, {SDLK_0, "0"}, {SDLK_SPACE, "space"}, {SDLK_ESCAPE, "escape"},
        {SDLK_RETURN, "return"}, {SDLK_LSHIFT, "left shift"}, {SDLK_RCTRL, "right ctrl"}, {SDLK_UP, "up"},
        {SDLK_F1, "f1"}, {SDLK_F12, "f12"}, {SDLK_KP_5, "[5]"}, {SDLK_KP_0, "[0]"}, {SDLK_KP_PLUS, "[+]"},
        {SDLK_PAGEDOWN, "page down"}, {SDLK_LEFTBRACKET, "["}, {SDLK_SLASH, "/"},
    };
    for (auto [key, name] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(KeyNameOfSdlKey(key), name);
        // Matching the expected text is not enough: the engine must also know the name, or no
        // query for that key could find it.
        EXPECT_GE(KeyIndex(KeyNameOfSdlKey(key)), 0);
    }
    // A key without an engine name gives an empty string.
    EXPECT_EQ(KeyNameOfSdlKey(SDLK_VOLUMEUP), "");
    // Covers the standard pad buttons, which come before MISC1 in SDL's numbering.
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MISC1; ++b) {
        SCOPED_TRACE(b);
        EXPECT_GE(GamepadState::ButtonIndex(PadButtonNameOfSdl(b)), 0);
    }
}

TEST(DesktopFrames, MeasuredFrameTimesAreClamped) {
    // Values inside the limits pass unchanged, such as 1/60 and 0.05. Zero, 0.001 and a negative
    // time rise to the minimum, while 0.5 and 1e9 drop to the maximum.
    struct Case { double measured; float expected; } cases[] = {
        {0.0, kMinFrameSeconds}, {0.001, kMinFrameSeconds}, {1.0 / 60.0, 1.0f / 60.0f},
        {0.05, 0.05f}, {0.5, kMaxFrameSeconds}, {1e9, kMaxFrameSeconds}, {-1.0, kMinFrameSeconds},
    };
    for (auto [measured, expected] : cases) {
        SCOPED_TRACE(measured);
        EXPECT_FLOAT_EQ(ClampFrameSeconds(measured), expected);
    }
}

#ifdef PROPWASH_EXE
int RunExe(const std::string& env, const std::string& args) {
    // The environment goes in front of the program as a shell prefix. All output is thrown away,
    // so the tests read what happened from the log file.
    std::string cmd = env + " " + std::string(PROPWASH_EXE) + " " + args + " >/dev/null 2>&1";
    int status = std::system(cmd.c_str());
    // Gives the exit code, or -1 if the command did not end by exiting.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(DesktopExecutable, ChoosesTheDesktopWhenItCanAndSaysWhyWhenNot) {
    std::string dir = TempDir();
    // Mesa's software driver leaks at exit (outside our code): leak checks are off for these runs.
    const std::string offscreen = "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen LIBGL_ALWAYS_SOFTWARE=1 "
                                  "ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0";
    // With both display variables and the driver choice removed, SDL has no screen to open.
    const std::string nodisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER";
    ASSERT_EQ(RunExe(offscreen, "--frames 20 --prefs " + dir + "/a.db --log " + dir + "/a.txt --screenshot " + dir + "/a.png"), 0);
    std::string a = ReadTextFile(dir + "/a.txt");
    // A headless first run means this machine cannot give the program a GL context, so the rest is
    // skipped.
    if (a.find("running headless") != std::string::npos) GTEST_SKIP() << "no GL context for the executable: " << a;
    EXPECT_NE(a.find("desktop: window"), std::string::npos) << a;
    EXPECT_TRUE(std::filesystem::is_regular_file(dir + "/a.png"));

    // No display is not an error: the program still exits with 0, says why it runs headless and
    // writes no picture.
    ASSERT_EQ(RunExe(nodisplay, "--frames 5 --prefs " + dir + "/b.db --log " + dir + "/b.txt --screenshot " + dir + "/b.png"), 0);
    std::string b = ReadTextFile(dir + "/b.txt");
    EXPECT_NE(b.find("running headless: no display"), std::string::npos) << b;
    EXPECT_FALSE(std::filesystem::exists(dir + "/b.png"));

    // Real frame times, clamped: half a second is at least 5 frames and at most 121.
    ASSERT_EQ(RunExe(offscreen, "--seconds 0.5 --prefs " + dir + "/d.db --log " + dir + "/d.txt"), 0);
    std::string d = ReadTextFile(dir + "/d.txt");
    size_t at = d.find("run ended after ");
    ASSERT_NE(at, std::string::npos) << d;
    // 16 is the length of the text searched for, so the number is read from right behind it and
    // ends at the first character that is not a digit.
    long frames = std::strtol(d.c_str() + at + 16, nullptr, 10);
    // Over half a second, 5 frames are 0.1 s each and 121 frames about 4.1 ms each.
    EXPECT_GE(frames, 5);
    EXPECT_LE(frames, 121);

    // The same environment could open a window in the first run, so it is the option that keeps
    // the desktop closed here.
    ASSERT_EQ(RunExe(offscreen, "--headless --frames 5 --prefs " + dir + "/c.db --log " + dir + "/c.txt"), 0);
    std::string c = ReadTextFile(dir + "/c.txt");
    EXPECT_EQ(c.find("desktop: window"), std::string::npos) << c;
    EXPECT_NE(c.find("run ended after 5 frames"), std::string::npos) << c;
}
#endif

}  // namespace
}  // namespace pw

#endif  // PROPWASH_DESKTOP
