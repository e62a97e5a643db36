// Helpers shared by the in-game windows (end, info and lesson windows): the text as a window shows
// it, and the next step of the info and lesson windows.
#pragma once

#include <string>

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "game/common/text_handler.h"

namespace pw {

// `text` word-wrapped to `width` characters (no line limit) when it is longer, else as it is.
// `lastWrapped` keeps the last text that needed wrapping, before wrapping.
inline std::string FitText(const std::string& text, int width, std::string& lastWrapped) {
    if (int(text.size()) <= width) return text;
    lastWrapped = text;
    return TextHandler::Wrap(text, width, 0);
}

// Sends "NextInfo" to `control` unless real time is still before `next_stop_time`, which then
// moves on by `cooldownSeconds` (real time: the windows page on while the game is paused). True
// when it was sent. No controlling object: nothing.
inline bool SendNextInfo(App& app, GameObject* control, float& next_stop_time, float cooldownSeconds) {
    if (!control) return false;
    float now = float(app.GetTime().realtimeSinceStartup);
    if (now <= next_stop_time) return false;
    next_stop_time = now + cooldownSeconds;
    control->SendMessage("NextInfo");
    return true;
}

}  // namespace pw
