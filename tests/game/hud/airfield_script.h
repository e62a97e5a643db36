// The input script of the Airfield's whole road, for the runner and the executable: the start
// button, full throttle on the throttle key (w: the throttle axis holds where it is left), a pull
// on the elevator key (down arrow), the pause button, the resume button, and the back key. The
// build's own platform is the desktop one, whose controls are the keyboard axes.
#pragma once

#include <string>

namespace pw {

// Times of the script, seconds of real time since start.
struct AirfieldRoad {
    static constexpr double kStart = 1.5, kThrottle = 6.5, kPull = 8.5, kRelease = 11.5, kPause = 12.2,
                            kResume = 14.0, kBack = 16.0, kEnd = 18.5;
};

inline std::string AirfieldRoadScript() {
    using R = AirfieldRoad;
    auto at = [](double t, const std::string& rest) { return std::to_string(t) + "  " + rest + "\n"; };
    return at(R::kStart, "tap StartButton") +
           at(R::kThrottle, "key down w") + at(R::kThrottle + 1.5, "key up w   # the throttle stays open") +
           at(R::kPull, "key down down") + at(R::kRelease, "key up down") +
           at(R::kPause, "tap PauseButton") +
           at(R::kResume, "tap ResumeButton   # picked through the interface camera") +
           at(R::kBack, "back");
}

}  // namespace pw
