// The target range flown from the boot scene on the desktop's keys, for the executable and for an
// App of the tests alike (the headless executable runs the same fixed frames as a test App, so the
// same script flies the same flight). The menu's start button starts the stored choice (the
// Airfield's combat flight with one of the armed Cubs, prepared in the preference store as the
// menu's panels leave it), then the briefing's start button. Full throttle (w: the throttle stays
// where it is left) and a short pull on the elevator (down arrow) for the take-off; left rudder (a)
// swings the nose across the target range west of the runways; the throttle eased (s) puts the Cub
// into a shallow glide at the first practice board; then full throttle and a pull climb out over
// the range. The gun Cub fires (left ctrl) through the glide; the bomber drops its bomb short of
// the board, where the bomb's forward travel carries it.
#pragma once

#include <string>


namespace pw {

// Times of a flight, seconds after the game scene's arrival.
struct RangeFlight {
    double throttle = 6.5, pull = 8.0, release = 8.3;   // the take-off
    double turn = 9.0, turnEnd = 12.0;                  // left rudder
    double cut = 9.0, cutEnd = 9.7;                     // the throttle eased for the glide
    double fire = 11.0, fireEnd = 14.5;                 // the gun held (the gun Cub)
    double drop = -1;                                   // the bomb released (the bomber)
    double climb = 14.5, climbEnd = 15.0;               // full throttle and the pull out of the glide
    double end = 22.0;                                  // the run ends
};

struct TargetRange {
    static constexpr int kCombatMode = 2, kCubGun = 5, kCubBomber = 6;

    static RangeFlight GunFlight() { return {}; }
    static RangeFlight BomberFlight() {
        RangeFlight f;
        f.cutEnd = 9.6;   // a little more throttle: the glide passes beside the board
        f.fire = f.fireEnd = -1;
        f.drop = 15.1;
        f.climb = 15.4;
        f.climbEnd = 15.9;
        return f;
    }
    static RangeFlight FlightOf(int vehicle) { return vehicle == kCubBomber ? BomberFlight() : GunFlight(); }

    // The script of a flight from the game scene's arrival at `airfield` (seconds of real time
    // since start); with `menuTap` >= 0 it opens with the tap on the menu's start button.
    static std::string Script(double menuTap, double airfield, const RangeFlight& f) {
        auto at = [airfield](double t, const std::string& rest) { return std::to_string(airfield + t) + "  " + rest + "\n"; };
        std::string s;
        if (menuTap >= 0) s += std::to_string(menuTap) + "  tap PlayButton   # the menu's start button\n";
        s += at(1.5, "tap StartButton   # the briefing's");
        s += at(f.throttle, "key down w") + at(f.throttle + 1.5, "key up w   # the throttle stays open");
        s += at(f.pull, "key down down") + at(f.release, "key up down");
        s += at(f.turn, "key down a") + at(f.turnEnd, "key up a");
        s += at(f.cut, "key down s") + at(f.cutEnd, "key up s   # the glide");
        if (f.fireEnd > f.fire) s += at(f.fire, "key down \"left ctrl\"   # the gun") + at(f.fireEnd, "key up \"left ctrl\"");
        if (f.drop >= 0) s += at(f.drop, "key down \"left ctrl\"   # the bomb") + at(f.drop + 0.2, "key up \"left ctrl\"");
        s += at(f.climb, "key down w") + at(f.climb + 1.2, "key up w") + at(f.climb, "key down down") +
             at(f.climbEnd, "key up down   # climbing out");
        return s;
    }
};

}  // namespace pw
