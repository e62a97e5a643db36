/*
 * Passes a keyboard request on to the current App's InputSystem; having no current App ends in the
 * same error line and null.
 */
#include "engine/input/touch_screen_keyboard.h"

#include "engine/core/app.h"
#include "engine/input/input_system.h"

namespace pw {

TouchScreenKeyboard* TouchScreenKeyboard::Open(std::string initialText) {
    App* app = App::Current();
    InputSystem* input = app ? app->GetSystem<InputSystem>() : nullptr;
    if (!input) {
        Log::Error("TouchScreenKeyboard.Open: no input system");
        return nullptr;
    }
    return input->OpenKeyboard(std::move(initialText));
}

}  // namespace pw
