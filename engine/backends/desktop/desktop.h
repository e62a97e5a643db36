// engine/backends/desktop: the real window, GL drawing, sound and devices, on SDL2, OpenGL 3.3
// core and OpenAL Soft. It sits on top of the headless state: every frame still computes what a
// headless frame does, and the backend then draws the cameras' views of it, plays its sound and
// feeds SDL's input events to the InputSystem for the next frame.
//
// Guarantees: opening either gives a working window and GL 3.3 core context or fails with its
// reason and leaves the App untouched (the runner then stays headless); a missing audio device is
// one warning and silence. Frame times follow the measured real time, clamped to [1/240, 0.1] s.
// SDL_VIDEODRIVER=offscreen (with Mesa's software renderer) draws with no display at all.
//
// Not here: shadows, skinned animation (bind pose only), trails, projectors, point and spot
// lights, touch input, the on-screen keyboard (text typed on the desktop is not fed to it),
// more than one window.
#pragma once

#include "engine/backends/desktop/desktop_backend.h"
