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
    Transform& me = GetTransform();
    if (!placed_ || !(view == placedView_) || viewport != placedViewport_) {
        placedWorld_ = guiCamera_->ViewportToWorldPoint(viewport);
        placedView_ = view;
        placedViewport_ = viewport;
        placed_ = true;
        checkedAt_ = 0;
    } else if (checkedAt_ != 0 && me.WorldVersion() == checkedAt_ && updateHorizontal == checkedH_ &&
               updateVertical == checkedV_) {
        return;   // the same point and axes, and the object was not moved since it was found there
    }
    const Vector3 world = placedWorld_;
    const Vector3 now = me.Position();
    Vector3 p = now;
    if (updateHorizontal) p.x = world.x;
    if (updateVertical) p.y = world.y;
    // Placed again only when the view moved it: a set each frame would have every renderer below
    // recompute its bounds.
    if ((p - now).SqrMagnitude() > 1e-10f) {
        me.SetPosition(p);
        checkedAt_ = 0;   // looked at again next frame, where the set left it
    } else {
        checkedAt_ = me.WorldVersion();
        checkedH_ = updateHorizontal;
        checkedV_ = updateVertical;
    }
}

}  // namespace pw
