// SdlInput: turns SDL events into InputSystem events: keys by the engine's key names, the mouse
// (pixels with the origin at the bottom-left of the drawable, buttons 0 left, 1 right, 2 middle),
// game controllers (joystick names in the order they were connected; the first one feeds the
// gamepad's sticks, triggers and buttons), window close and quit (App::Quit). Escape is the
// "escape" key, which the InputSystem also reads as the back key. Touches are not made here:
// the InputSystem's simulateMouseWithTouches works the other way round, and a desktop has a mouse.
#pragma once

#include <SDL2/SDL.h>

#include <string>
#include <vector>

namespace pw {

class App;
class InputSystem;

// The engine's key name for an SDL key ("" for a key the engine has no name for).
std::string KeyNameOfSdlKey(SDL_Keycode key);
// The gamepad button name for an SDL controller button ("" for one the engine does not know).
const char* PadButtonNameOfSdl(int button);

struct DesktopLibraries;

class SdlInput {
public:
    // Calls SDL through `lib`, which must outlive this.
    explicit SdlInput(const DesktopLibraries& lib) : lib_(&lib) {}
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Opens the controllers already connected.
    void Start(InputSystem& input);
    // Closes every controller (before SDL's controller subsystem stops).
    void CloseAll();
    // One event; `windowPixels` (w, h) of the window and `drawable` (w, h) scale mouse positions.
    void Handle(const SDL_Event& e, App& app, InputSystem& input, int windowWidth, int windowHeight,
                int drawableWidth, int drawableHeight);

private:
    struct Pad {
        SDL_GameController* controller = nullptr;
        SDL_JoystickID id = -1;
        std::string name;
    };
    void Open(int deviceIndex, InputSystem& input);
    void Close(SDL_JoystickID id, InputSystem& input);
    const DesktopLibraries* lib_;
    std::vector<Pad> pads_;
};

}  // namespace pw
