/*
 * Opens SDL's window and GL context, then serves the App's frame from two hooks. OnPresent draws,
 * swaps and updates the sound; OnFrameEnd takes in events, matches the Screen to the window, waits
 * if the frame was too short and sets the next frame's length. Open may stop half way: its members
 * and flags record what was started, and the destructor undoes just that. Only a backend that
 * opened fully is added to the App, so the hooks can rely on the renderer.
 */
#include "engine/backends/desktop/desktop_backend.h"

#include "engine/backends/desktop/desktop_libraries.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/input/input_system.h"
#include "engine/render/render_system.h"

namespace pw {

namespace {
constexpr int kFallbackWidth = 1280;
constexpr int kFallbackHeight = 720;
}  // namespace

float ClampFrameSeconds(double measuredSeconds) {
    // Only NaN differs from itself. It would pass through std::clamp unchanged and reach the App's
    // clock, so it counts as the longest frame.
    if (!(measuredSeconds == measuredSeconds)) return kMaxFrameSeconds;  // NaN
    return std::clamp(float(measuredSeconds), kMinFrameSeconds, kMaxFrameSeconds);
}

// Looks only at the environment and opens nothing, so Open may still fail after a true. A variable
// set to an empty string counts as unset.
bool DesktopDisplayAvailable(std::string& why) {
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    if (set("SDL_VIDEODRIVER") || set("DISPLAY") || set("WAYLAND_DISPLAY")) return true;
    why = "no display (DISPLAY, WAYLAND_DISPLAY and SDL_VIDEODRIVER are unset)";
    return false;
}

DesktopBackend::DesktopBackend(App& app, DesktopOptions options)
    : app_(app), options_(std::move(options)), input_(lib_) {}

// Also runs after a failed Open, so each step checks that its part exists. audio_ is destroyed
// after this body but before lib_, which is declared earlier, so its OpenAL functions are still
// there.
DesktopBackend::~DesktopBackend() {
    // GL objects go while their context is current; then the context, the window, SDL.
    if (context_) lib_.SDL_GL_MakeCurrent(window_, context_);
    renderer_.reset();
    if (context_) lib_.SDL_GL_DeleteContext(context_);
    if (window_) lib_.SDL_DestroyWindow(window_);
    input_.CloseAll();
    if (padsStarted_) lib_.SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (videoStarted_) lib_.SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The window, the context, the GL functions and the renderer are required: a failure there returns
// false with the reason. Vsync, controllers and sound are optional, and a failure there is at most
// logged.
bool DesktopBackend::Open(std::string& why) {
    if (!lib_.LoadSdl(why)) return false;
    if (lib_.SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        why = std::string("SDL video does not start: ") + lib_.SDL_GetError();
        return false;
    }
    videoStarted_ = true;
    // SDL reads these attributes when the window and context are created, so they must be set
    // before both.
    lib_.SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    lib_.SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    lib_.SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    lib_.SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    lib_.SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    lib_.SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    lib_.SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    lib_.SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    // The Screen's size when it fits on the display, else a common window size.
    int w = kFallbackWidth, h = kFallbackHeight;
    auto* rs = app_.GetSystem<RenderSystem>();
    SDL_Rect usable{0, 0, 0, 0};
    // Both sides must fit in the usable area, which leaves out task bars: a 1920x1080 Screen on a
    // usable 1920x1040 falls back to 1280x720.
    if (rs && lib_.SDL_GetDisplayUsableBounds(0, &usable) == 0 && rs->GetScreen().width <= usable.w &&
        rs->GetScreen().height <= usable.h) {
        w = rs->GetScreen().width;
        h = rs->GetScreen().height;
    }
    window_ = lib_.SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        why = std::string("no window: ") + lib_.SDL_GetError();
        return false;
    }
    context_ = lib_.SDL_GL_CreateContext(window_);
    if (!context_) {
        why = std::string("no OpenGL 3.3 core context: ") + lib_.SDL_GetError();
        return false;
    }
    lib_.SDL_GL_MakeCurrent(window_, context_);
    // Needs the current context set just above, since GL function addresses may depend on it.
    if (!gl_.Load(lib_.SDL_GL_GetProcAddress, why)) return false;
    if (options_.vsync && lib_.SDL_GL_SetSwapInterval(1) != 0) Log::Info("desktop: no vsync on this display");
    const char* renderer = reinterpret_cast<const char*>(gl_.GetString(GL_RENDERER));
    const char* version = reinterpret_cast<const char*>(gl_.GetString(GL_VERSION));
    rendererName_ = std::string(renderer ? renderer : "?") + " (" + (version ? version : "?") + ")";
    renderer_ = std::make_unique<GlRenderer>(gl_);
    std::string error;
    if (!renderer_->Init(error)) {
        why = "the GL programs do not build: " + error;
        return false;
    }
    // The window system may give another size than was asked for, so the real one is read back
    // before the first frame.
    SyncScreen();

    if (lib_.SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) padsStarted_ = true;
    else Log::Warning(std::string("desktop: no game controllers: ") + lib_.SDL_GetError());
    if (auto* input = app_.GetSystem<InputSystem>(); input && padsStarted_) input_.Start(*input);
    audio_.Open(lib_);
    // Taken last, so that the time spent opening does not count towards the first measured frame.
    lastCounter_ = lib_.SDL_GetPerformanceCounter();
    return true;
}

DesktopBackend* OpenDesktopBackend(App& app, std::string& why, const DesktopOptions& options) {
    if (auto* there = app.GetSystem<DesktopBackend>()) return there;
    // The constructor is private and open to this friend only, so std::make_unique cannot call it.
    // On failure the unique_ptr destroys the backend, which closes whatever Open had started.
    std::unique_ptr<DesktopBackend> backend(new DesktopBackend(app, options));
    if (!backend->Open(why)) return nullptr;
    Log::Info("desktop: window " + std::to_string(backend->drawableWidth_) + "x" +
              std::to_string(backend->drawableHeight_) + " on " + backend->rendererName_ +
              (backend->HasSound() ? ", sound on" : ", no sound"));
    return &app.AddSystem(std::move(backend));
}

// Reads both sizes because they differ on high-DPI displays: a 1280x720 window at scale 2 has a
// 2560x1440 drawable. The Screen follows the drawable, in pixels.
void DesktopBackend::SyncScreen() {
    lib_.SDL_GetWindowSize(window_, &windowWidth_, &windowHeight_);
    lib_.SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
    if (auto* rs = app_.GetSystem<RenderSystem>()) {
        Screen& s = rs->GetScreen();
        // A size of zero is not passed on: the Screen then keeps its last resolution.
        if (drawableWidth_ > 0 && drawableHeight_ > 0 && (s.width != drawableWidth_ || s.height != drawableHeight_))
            s.SetResolution(drawableWidth_, drawableHeight_, false);
        // SDL's desktop fullscreen mode contains this bit too, so both fullscreen kinds are seen.
        s.fullscreen = (lib_.SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    }
}

void DesktopBackend::OnPresent() {
    renderer_->Render(app_, drawableWidth_, drawableHeight_);
    // Read before the swap, as the back buffer's content is undefined afterwards. The size is kept
    // with the pixels because the window may be resized later.
    if (keepLastFrame_) {
        lastFrame_ = renderer_->ReadPixels(drawableWidth_, drawableHeight_);
        lastFrameWidth_ = drawableWidth_;
        lastFrameHeight_ = drawableHeight_;
    }
    lib_.SDL_GL_SwapWindow(window_);
    audio_.Update(app_);
}

void DesktopBackend::PumpEvents() {
    auto* input = app_.GetSystem<InputSystem>();
    SDL_Event e;
    while (lib_.SDL_PollEvent(&e)) {
        // The sizes are refreshed before the event is handed on, so that this event and those
        // after it are handled with the new ones.
        if (e.type == SDL_WINDOWEVENT &&
            (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED))
            SyncScreen();
        // With an InputSystem the quit event goes to Handle like the others; without one the App
        // is told to quit here.
        if (input) input_.Handle(e, app_, *input, windowWidth_, windowHeight_, drawableWidth_, drawableHeight_);
        else if (e.type == SDL_QUIT) app_.Quit();
    }
}

void DesktopBackend::OnFrameEnd() {
    PumpEvents();
    // Runs even when no resize event came, which also keeps the fullscreen flag current.
    SyncScreen();
    // Fixed-length frames end here: no wait, and the App's frame length stays as it is.
    if (!options_.realTimeFrames) return;
    const double frequency = double(lib_.SDL_GetPerformanceFrequency());
    uint64_t now = lib_.SDL_GetPerformanceCounter();
    double measured = double(now - lastCounter_) / frequency;
    // Without vsync (or with a display that ignores it) a frame could be far shorter than the
    // shortest we report; wait out the rest, or the target frame rate when the game set one.
    double shortest = kMinFrameSeconds;
    // A target rate can only lengthen the minimum: 60 gives 1/60 s, while 300 would give 1/300 s
    // and so leaves it at 1/240 s.
    if (auto* rs = app_.GetSystem<RenderSystem>(); rs && rs->Application().targetFrameRate > 0)
        shortest = std::max(shortest, 1.0 / rs->Application().targetFrameRate);
    if (measured < shortest) {
        // SDL_Delay takes whole milliseconds: at a target of 60, a frame measured at 10 ms has
        // 6.67 ms left and asks for 6. The time is then measured again, because the real wait may
        // differ.
        lib_.SDL_Delay(Uint32((shortest - measured) * 1000.0));
        now = lib_.SDL_GetPerformanceCounter();
        measured = double(now - lastCounter_) / frequency;
    }
    // The next frame is measured from after the wait, so the wait counts once, in this frame.
    lastCounter_ = now;
    app_.GetTime().frameSeconds = ClampFrameSeconds(measured);
}

std::vector<uint8_t> DesktopBackend::CapturePixels(int& width, int& height) {
    // May be called outside the frame, so the context is made current first. There is no swap: the
    // window goes on showing the last presented frame.
    lib_.SDL_GL_MakeCurrent(window_, context_);
    renderer_->Render(app_, drawableWidth_, drawableHeight_);
    width = drawableWidth_;
    height = drawableHeight_;
    return renderer_->ReadPixels(width, height);
}

}  // namespace pw
