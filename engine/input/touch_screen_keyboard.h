// TouchScreenKeyboard: the platform's on-screen text keyboard. Open shows it with a starting text;
// the player's entry (headless: the script's `text` line) sets `text` and `done` and hides it.
#pragma once

#include <string>

namespace pw {

class TouchScreenKeyboard {
public:
    std::string text;
    bool done = false;          // the player finished the entry
    bool wasCanceled = false;
    bool active = false;        // shown

    // Opens the current App's keyboard (one per App; opening again restarts it). Null, with an
    // error line, when the App has no input system.
    static TouchScreenKeyboard* Open(std::string initialText = "");
};

}  // namespace pw
