#include "game/hud/place_to_normalized_camera_value.h"

#include "engine/render/camera.h"
#include "game/hud/gui_controller.h"
#include "game/hud/instrument_helpers.h"

namespace pw {

void PlaceToNormalizedCameraValue::Reflect(TypeBuilder<PlaceToNormalizedCameraValue>& t) {
    PW_FIELD(t, updateHorizontal);
    PW_FIELD(t, updateVertical);
    PW_FIELD(t, normalizedPosition);
}

void PlaceToNormalizedCameraValue::Start() {
    GameObject& root = GetTransform().Root().GetGameObject();
    guiCamera_ = root.GetComponent<Camera>();
    normalizedPositionVec3_ = {normalizedPosition.x, normalizedPosition.y, 0};
    guiController_ = root.GetComponent<GuiController>();
}

void PlaceToNormalizedCameraValue::LateUpdate() {
    if (!guiCamera_) return;
    Vector3 viewport = HudStart1(GetApp()) ? normalizedPositionVec3_ : Vector3{-1, -1, -1};
    Vector3 world = guiCamera_->ViewportToWorldPoint(viewport);
    Vector3 p = GetTransform().Position();
    if (updateHorizontal) p.x = world.x;
    if (updateVertical) p.y = world.y;
    GetTransform().SetPosition(p);
}

}  // namespace pw
