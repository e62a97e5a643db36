// Audio: clips (WAV files under the resources folder, or made in code), sources that play them,
// the listener, and the AudioSystem that keeps the listener-wide state.
//
// Guarantees: headless playback is a virtual clock in real (unscaled) time, advanced at the start
// of each frame: a clip played during frame N has advanced by one frame's time at the start of
// frame N+1, so a clip of length L at pitch p stops being played at the first frame start at least
// L/|p| seconds after Play. Pitch 0 never ends. A paused listener stops the clocks of every source
// that does not ignore the pause. One-shots run on their own clocks and never change the source's
// clip, time or IsPlaying(). A malformed WAV gives one error line naming the file and no clip.
// "SoundFx/beep" loads <resources>/SoundFx/beep.wav, once per App.
//
// Not provided: mixing and output (the desktop backend reads the same state), effects, streaming,
// compressed formats, Doppler (dopplerLevel and priority are kept for a backend).
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"

namespace pw {

class App;
// Registers AudioSource and AudioListener, the WAV resource loader and the AudioSystem. Does
// nothing when the App already has an AudioSystem.
void RegisterAudio(App& app);

}  // namespace pw
