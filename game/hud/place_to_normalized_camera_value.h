// PlaceToNormalizedCameraValue: keeps an interface object at a fixed viewport position of the
// interface camera (the camera on the root of its hierarchy), and parks it outside the view until
// the game scene has reached start1. It is placed again each frame, so it follows a change of the
// screen size.
//
// Guarantees: only the world x (updateHorizontal) and y (updateVertical) are set; z is kept. Before
// start1 the viewport point is (-1, -1, -1), which lies outside the view. No camera: nothing.
#pragma once

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/render/camera.h"
#include "engine/reflect/type_registry.h"
#include "game/common/scene_hub.h"

namespace pw {

class GuiController;
class IHudScene;

class PlaceToNormalizedCameraValue final : public Behaviour {
public:
    bool updateHorizontal = true, updateVertical = true;
    Vector3 normalizedPosition{0.5f, 0.5f, 0};  // viewport position; x and y from 0 to 1 are used

    static void Reflect(TypeBuilder<PlaceToNormalizedCameraValue>& t);

    void Start() override;
    void LateUpdate() override;

private:
    Vector3 normalizedPositionVec3_{0, 0, 0};
    Ref<Camera> guiCamera_;
    Ref<GuiController> guiController_;
    SceneHubRef<IHudScene> hub_;
    // The world point last placed, kept while the camera's view and the viewport point stand.
    bool placed_ = false;
    Camera::ViewKey placedView_;
    Vector3 placedViewport_, placedWorld_;
    // The object's world version when it was last found at the point (0: not found there yet),
    // and the axes then followed.
    uint64_t checkedAt_ = 0;
    bool checkedH_ = true, checkedV_ = true;
};

}  // namespace pw
