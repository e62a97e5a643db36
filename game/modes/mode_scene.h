// IModeScene: what the mode controllers read and call on the scene hub of a game scene (the
// SceneController_game on the object "SceneController"): the start flags, the countdown that
// raises start2, the loaded vehicle, and the scene's score table, sound pool, input controller
// and carrier of the run. The hub implements it; FindSceneHub<IModeScene> finds it. Any of the
// objects may be missing (null).
#pragma once

namespace pw {

class Component;
class InputController;
class MainAudioController;
class PersistanceController;
class SubmitLocalScore;

class IModeScene {
public:
    virtual ~IModeScene() = default;
    virtual bool Start0() const = 0;
    virtual bool Start1() const = 0;
    virtual bool Start2() const = 0;
    // Starts the countdown of `s` seconds of game time and returns at once; start2 follows it.
    virtual void StartCountdown(int s) = 0;
    // The loaded vehicle's controller (a PlaneController for a plane), once it has set up.
    virtual Component* PlaneScript() const = 0;
    // The loaded helicopter's flight model, once it has registered; null for a plane.
    virtual Component* HeliScript() const { return nullptr; }
    virtual SubmitLocalScore* ScoreSubmit() const = 0;
    virtual MainAudioController* MainAudio() const = 0;
    virtual InputController* GetInputController() const = 0;
    virtual PersistanceController* Carrier() const = 0;
};

}  // namespace pw
