// IMatchScene: what the match controller reads and writes on the scene hub of a game scene (the
// SceneController_game on the object "SceneController"): start0, its own registration
// (multiplayerController) and the multiplayerOn switch. The hub implements it.
#pragma once

namespace pw {

class MultiplayerNetworkController;

class IMatchScene {
public:
    virtual ~IMatchScene() = default;
    virtual bool Start0() const = 0;
    virtual void SetMultiplayerController(MultiplayerNetworkController* controller) = 0;
    virtual void SetMultiplayerOn(bool on) = 0;
};

}  // namespace pw
