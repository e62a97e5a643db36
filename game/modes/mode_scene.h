// IModeScene: what the mode controllers read and call on the scene hub of a game scene (the
// SceneController_game on the object "SceneController"): the start flags start1 and start2, and
// the countdown that raises start2. The hub implements it; FindSceneHub<IModeScene> finds it.
#pragma once

namespace pw {

class IModeScene {
public:
    virtual ~IModeScene() = default;
    virtual bool Start1() const = 0;
    virtual bool Start2() const = 0;
    // Starts the countdown of `s` seconds of game time and returns at once; start2 follows it.
    virtual void StartCountdown(int s) = 0;
};

}  // namespace pw
