// IShellScene: what the shell's scene components call on the scene hub of a game scene (the
// SceneController_game on the object "SceneController"): its on-screen message slot. The hub
// implements it; FindSceneHub<IShellScene> finds it.
#pragma once

#include <string>

namespace pw {

class IShellScene {
public:
    virtual ~IShellScene() = default;
    virtual void OnScreenMessage(const std::string& text) = 0;
};

}  // namespace pw
