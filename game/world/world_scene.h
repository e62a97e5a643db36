// IWorldScene: what the world's components use of the scene hub (SceneController_game): the
// player's trigger (only it enters level-of-detail areas and game areas), the radio-signal
// modifier of the current game area, the game-area controller and the camera controller that
// takes the fixed camera's holders. Found with FindSceneHub<IWorldScene>.
#pragma once

namespace pw {

class Collider;
class GameAreaController;
class MainCameraController;

class IWorldScene {
public:
    virtual ~IWorldScene() = default;
    virtual Collider* PlayerTrigger() const = 0;
    virtual void SetRadioSignalModifier(float modifier) = 0;
    virtual GameAreaController* AreaController() const = 0;
    virtual MainCameraController* CameraController() const = 0;
};

}  // namespace pw
