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
    IHudScene* hub = hub_.Get(GetApp());
    Vector3 viewport = hub && hub->Start1() ? normalizedPositionVec3_ : Vector3{-1, -1, -1};
    const Camera::ViewKey view = guiCamera_->CurrentViewKey();
    if (!placed_ || !(view == placedView_) || viewport != placedViewport_) {
        placedWorld_ = guiCamera_->ViewportToWorldPoint(viewport);
        placedView_ = view;
        placedViewport_ = viewport;
        placed_ = true;
    }
    const Vector3 world = placedWorld_;
    Vector3 p = GetTransform().Position();
    if (updateHorizontal) p.x = world.x;
    if (updateVertical) p.y = world.y;
    // Placed again only when the view moved it: a set each frame would have every renderer below
    // recompute its bounds.
    if ((p - GetTransform().Position()).SqrMagnitude() > 1e-10f) GetTransform().SetPosition(p);
}

}  // namespace pw
