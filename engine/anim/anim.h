// Animation: named clips on an object (name, length, wrap mode, frame rate) and their playing
// states (time, normalized time, speed, weight, enabled), for game code that plays, cross-fades
// and waits on them.
//
// Guarantees: time advances in scaled time in Update (nothing moves at time scale 0). A Once clip
// stops (and rewinds) when it reaches its end; Loop wraps; PingPong bounces; ClampForever holds at
// the end and keeps playing. Play stops the other clips; playing an already playing clip goes on
// from where it is. CrossFade starts the new clip (from 0 unless it is playing) and moves the
// weights over fadeLength seconds: the new one toward 1, the others toward 0, and a state whose
// weight reaches 0 stops. An unknown clip name gives a warning and false (operator[] an error and
// a scratch state). Configuration fields are plain public data read at use time; the states
// follow the clip list (a clip added to `clips` gets a state on the next call), so a reference to
// a state lasts only until the clip list changes.
//
// Not provided: curves and sampling of poses (clips carry names and timing only), layers,
// blending modes, animation events.
#pragma once

#include "engine/anim/animation.h"
#include "engine/anim/animation_clip.h"

namespace pw {

class App;
// Registers the Animation component type. Safe to call more than once.
void RegisterAnim(App& app);

}  // namespace pw
