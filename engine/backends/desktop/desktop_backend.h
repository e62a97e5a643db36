// DesktopBackend: the App system that owns the SDL window, the GL context, the renderer, the
// audio device and the SDL input translation. Open it with OpenDesktopBackend after the engine's
// modules are registered; it then runs inside App::Frame:
//   OnPresent   (after the RenderSystem's visibility pass): draws every camera and swaps, then
//               mirrors the audio state into OpenAL;
//   OnFrameEnd: reads SDL's events into the InputSystem (they apply at the next frame start, as
//               device input does), keeps the Screen's size in step with the window, and sets the
//               next frame's length from the measured real time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/backends/desktop/al_audio.h"
#include "engine/backends/desktop/desktop_libraries.h"
#include "engine/backends/desktop/gl_api.h"
#include "engine/backends/desktop/gl_renderer.h"
#include "engine/backends/desktop/sdl_input.h"
#include "engine/core/app.h"

struct SDL_Window;

namespace pw {

// The shortest and longest frame the desktop reports, in real seconds.
inline constexpr float kMinFrameSeconds = 1.0f / 240.0f;
inline constexpr float kMaxFrameSeconds = 0.1f;

// A measured frame length clamped into [kMinFrameSeconds, kMaxFrameSeconds].
float ClampFrameSeconds(double measuredSeconds);

// True when a window could be shown: DISPLAY or WAYLAND_DISPLAY is set, or SDL_VIDEODRIVER names
// a driver; otherwise false with the reason in `why`.
bool DesktopDisplayAvailable(std::string& why);

struct DesktopOptions {
    std::string title = "Propwash";
    bool vsync = true;
    // Measure real frame times (the game); false keeps the App's fixed frame length (tests).
    bool realTimeFrames = true;
};

class DesktopBackend final : public AppSystem {
public:
    ~DesktopBackend() override;

    // Saves a PNG of the last presented frame when KeepLastFrame is on (and a frame was
    // presented), else of the current state drawn now; false with an error line when the file
    // cannot be written.
    bool SaveScreenshot(const std::string& pngPath);
    // Reads back every presented frame (costs a read-back a frame), so that a screenshot taken
    // after the run shows what was on screen, not the state after the last frame's scene load.
    void KeepLastFrame(bool on) { keepLastFrame_ = on; }
    // Draws the current state into the back buffer and returns it as RGBA bytes (top row first).
    std::vector<uint8_t> CapturePixels(int& width, int& height);

    void OnPresent() override;
    void OnFrameEnd() override;

    int DrawableWidth() const { return drawableWidth_; }
    int DrawableHeight() const { return drawableHeight_; }
    const std::string& RendererName() const { return rendererName_; }
    bool HasSound() const { return audio_.IsOpen(); }
    AlAudio& Audio() { return audio_; }
    GlRenderer& Renderer() { return *renderer_; }

private:
    friend DesktopBackend* OpenDesktopBackend(App& app, std::string& why, const DesktopOptions& options);
    DesktopBackend(App& app, DesktopOptions options);
    bool Open(std::string& why);
    void SyncScreen();
    void PumpEvents();

    App& app_;
    DesktopOptions options_;
    DesktopLibraries lib_;  // before the members that call through it
    bool videoStarted_ = false;
    bool padsStarted_ = false;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;   // SDL_GLContext
    GlApi gl_;
    std::unique_ptr<GlRenderer> renderer_;
    AlAudio audio_;
    SdlInput input_;
    int windowWidth_ = 0, windowHeight_ = 0;
    int drawableWidth_ = 0, drawableHeight_ = 0;
    uint64_t lastCounter_ = 0;
    bool keepLastFrame_ = false;
    std::vector<uint8_t> lastFrame_;
    int lastFrameWidth_ = 0, lastFrameHeight_ = 0;
    std::string rendererName_;
};

// Opens the window, the GL context and the audio device and adds the backend to the App (once:
// a second call returns the one there). Null, with the reason in `why`, when no window or GL 3.3
// core context can be had; the App is then unchanged.
DesktopBackend* OpenDesktopBackend(App& app, std::string& why, const DesktopOptions& options = {});

}  // namespace pw
