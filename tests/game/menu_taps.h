// The menu's panels tapped through as a player does, as an input script: after the menu's 0.1 s
// set-up and its 1.5 s wait for start1, one tap each half second. The same script drives the
// executable and a test App (InputSystem::PlayScript), so both reach the game scene on the same
// frame. Times are real seconds since start; `menu` is when the menu scene came in.
#pragma once

#include <string>
#include <vector>

namespace pw::menu_taps {

// PLAY, the first scenario, the mode `modeSteps` arrows on, the first track, and the vehicle
// `vehicleSteps` arrows on; its SELECT starts the game.
inline std::vector<std::string> To(int modeSteps, int vehicleSteps) {
    std::vector<std::string> taps = {"MenuPlay", "ScenarioSelect"};
    for (int i = 0; i < modeSteps; ++i) taps.push_back("ModeNext");
    taps.push_back("ModeSelect");
    taps.push_back("TrackSelect");
    for (int i = 0; i < vehicleSteps; ++i) taps.push_back("VehicleNext");
    taps.push_back("VehicleSelect");
    return taps;
}

inline std::string Script(double menu, const std::vector<std::string>& taps) {
    std::string s = "# the menu's set-up (0.1 s) and start1 (1.5 s later) come first\n";
    double t = menu + 1.8;
    for (const auto& tap : taps) {
        s += std::to_string(t) + "  tap " + tap + "\n";
        t += 0.5;
    }
    return s;
}

}  // namespace pw::menu_taps
