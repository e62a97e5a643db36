// ICameraScene: what the cameras read and write on the scene hub (the SceneController_game on the
// object "SceneController"): the start flag start1, the helicopter's body mesh that the inside view
// hides, the plane's visual body whose children the inside view hides, the floor that the floor
// triggers report, and the HUD's on-screen message line. The hub implements it.
#pragma once

#include <string>

#include "game/common/scene_hub.h"

namespace pw {

class GameObject;
class Transform;

class ICameraScene {
public:
    virtual ~ICameraScene() = default;
    virtual bool Start1() const = 0;
    virtual GameObject* BodyMesh() const = 0;          // body_mesh (a helicopter's), or null
    virtual Transform* PlaneVisualBody() const = 0;    // the plane's smoothedPlane, null without a plane
    virtual void FloorSetup(float h, int f) = 0;
    virtual void OnScreenMessage(const std::string& text) = 0;
};

inline ICameraScene* FindCameraScene(App& app) { return FindSceneHub<ICameraScene>(app); }

}  // namespace pw
