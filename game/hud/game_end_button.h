// GameEndButton, GameEndButton_retry, GameEndButton_Menu: the NEXT, RETRY and MENU buttons of the
// end window. A press (the touch dispatcher's "FingerEnd", or the pointer released over the
// collider) calls the window's ButtonPress, RetryButtonPres or MenuButtonPress.
//
// Guarantees: one tap acts once. A tap reaches a button twice (as "FingerEnd" and as the pointer's
// release), so a trigger within 0.3 s of real time of the last accepted one is dropped; real time,
// because the window is used while the game is paused.
#pragma once

#include "engine/core/app.h"
#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"
#include "game/hud/game_end_window.h"

namespace pw {

template <void (GameEndWindow::*Operation)()>
class GameEndButtonOf final : public Behaviour {
public:
    Ref<GameEndWindow> window_controller;

    static void Reflect(TypeBuilder<GameEndButtonOf>& t) {
        PW_FIELD(t, window_controller);
        PW_MESSAGE(t, FingerEnd);
    }

    void FingerEnd() {
        GameEndWindow* window = window_controller.Get();
        if (!window) return;
        double now = GetApp().GetTime().realtimeSinceStartup;
        if (now - lastPress_ < kSameTapSeconds) return;
        lastPress_ = now;
        ++presses_;
        (window->*Operation)();
    }
    void OnPointerUp() override { FingerEnd(); }
    // Presses that reached the window; tests read it.
    int Presses() const { return presses_; }

    static constexpr double kSameTapSeconds = 0.3;

private:
    double lastPress_ = -1e9;  // real time
    int presses_ = 0;
};

using GameEndButton = GameEndButtonOf<&GameEndWindow::ButtonPress>;
using GameEndButton_retry = GameEndButtonOf<&GameEndWindow::RetryButtonPres>;
using GameEndButton_Menu = GameEndButtonOf<&GameEndWindow::MenuButtonPress>;

}  // namespace pw
