// DesktopLibraries: the SDL2 and OpenAL entry points the desktop backend calls, loaded with
// dlopen when a window is first asked for. The executable does not link either library, so a
// headless run or a --help never maps them (nor the dozens of libraries they bring). The members
// carry the libraries' own names and types: `lib.SDL_CreateWindow(...)`. The libraries stay
// loaded for the rest of the process once opened (unloading a GL driver is not safe).
#pragma once

#include <AL/al.h>
#include <AL/alc.h>
#include <SDL2/SDL.h>

#include <string>

namespace pw {

#define PW_SDL_FUNCTIONS(X)                                                                        \
    X(SDL_CreateWindow) X(SDL_Delay) X(SDL_DestroyWindow) X(SDL_GL_CreateContext)                  \
    X(SDL_GL_DeleteContext) X(SDL_GL_GetDrawableSize) X(SDL_GL_GetProcAddress) X(SDL_GL_MakeCurrent) \
    X(SDL_GL_SetAttribute) X(SDL_GL_SetSwapInterval) X(SDL_GL_SwapWindow) X(SDL_GameControllerClose) \
    X(SDL_GameControllerGetAxis) X(SDL_GameControllerGetJoystick) X(SDL_GameControllerName)        \
    X(SDL_GameControllerOpen) X(SDL_GetDisplayUsableBounds) X(SDL_GetError)                        \
    X(SDL_GetPerformanceCounter) X(SDL_GetPerformanceFrequency) X(SDL_GetWindowFlags)              \
    X(SDL_GetWindowSize) X(SDL_InitSubSystem) X(SDL_IsGameController) X(SDL_JoystickInstanceID)    \
    X(SDL_NumJoysticks) X(SDL_PollEvent) X(SDL_QuitSubSystem)

#define PW_AL_FUNCTIONS(X)                                                                         \
    X(alBufferData) X(alDeleteBuffers) X(alDeleteSources) X(alDistanceModel) X(alGenBuffers)       \
    X(alGenSources) X(alGetError) X(alGetSourcei) X(alListenerf) X(alListenerfv) X(alSourcePause)  \
    X(alSourcePlay) X(alSourceStop) X(alSourcef) X(alSourcefv) X(alSourcei) X(alcCloseDevice)      \
    X(alcCreateContext) X(alcDestroyContext) X(alcMakeContextCurrent) X(alcOpenDevice)

struct DesktopLibraries {
#define PW_LIB_MEMBER(name) decltype(&::name) name = nullptr;
    PW_SDL_FUNCTIONS(PW_LIB_MEMBER)
    PW_AL_FUNCTIONS(PW_LIB_MEMBER)
#undef PW_LIB_MEMBER

    // Opens SDL2; false with the reason in `why` (library or entry point missing).
    bool LoadSdl(std::string& why);
    // Opens OpenAL; false with the reason in `why`. Without it the backend is silent.
    bool LoadOpenAl(std::string& why);
    bool HasOpenAl() const { return alcOpenDevice != nullptr; }
};

}  // namespace pw
