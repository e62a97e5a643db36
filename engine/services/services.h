// Platform services the game talks to: an analytics sink, a simulated interstitial-ad network,
// device queries and the opening of web and mail addresses, the platform's leaderboards, the
// real-time match and local peer services, and the VR runtime.
//
// Guarantees: each service stands alone (no App, no scene); where one must reach other engine
// state (muting the listener, a platform's URL opener, a VR backend) it takes a plain hook that
// the App wires. Nothing blocks a frame; timed behaviour advances only through Update() with the
// real frame time the App passes. Callbacks are called from the service's own calls (Load, Show,
// Update, Poll), never from another thread, and the service's state is already updated when a
// callback runs, so a callback may call back into the service.
//
// Not provided: a real ad network or analytics upload (events go to a JSON-lines file and to
// memory), a real match, peer or leaderboard service (the defaults report themselves
// unavailable), VR rendering.
#pragma once

#include "engine/services/ad_service.h"
#include "engine/services/analytics_service.h"
#include "engine/services/device_service.h"
#include "engine/services/leaderboard_service.h"
#include "engine/services/match_service.h"
#include "engine/services/vr_runtime.h"
