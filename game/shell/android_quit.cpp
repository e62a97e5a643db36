/*
 * Checks the key in Update and leaves the quitting to the App.
 */
#include "game/shell/android_quit.h"

#include "engine/core/app.h"
#include "engine/input/input.h"

namespace pw {

void AndroidQuit::Update() {
    if (Input::GetKeyDown("escape")) GetApp().Quit();
}

}  // namespace pw
