/*
 * Turns screen points into physics ray casts and object positions back into screen points.
 * PickObjectAt and ScreenPointOf walk the cameras from front to back and take the first one that
 * gives an answer; WirePicking hands both to the input system as callbacks.
 */
#include "engine/picking.h"

#include <algorithm>

#include "engine/core/app.h"
#include "engine/input/input_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"

namespace pw {

namespace {

float Reach(const Camera& camera, float maxDistance) {
    // Zero or a negative distance, such as the default -1, means up to the camera's far plane.
    return maxDistance > 0 ? maxDistance : camera.farClipPlane;
}

bool Usable(const Camera& c) { return c.IsActiveAndEnabled(); }

// Frontmost first: the highest depth is drawn last.
std::vector<Camera*> FrontToBack(App& app) {
    std::vector<Camera*> cams = Camera::AllCameras(app);
    // The stable sort keeps cameras of equal depth in the order AllCameras gave them.
    std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth > b->depth; });
    return cams;
}

}  // namespace

bool ScreenRaycast(App& app, const Camera& camera, Vector2 screenPoint, RaycastHit& hit, float maxDistance) {
    auto* physics = app.GetSystem<PhysicsWorld>();
    if (!physics) return false;
    Ray ray = camera.ScreenPointToRay(Vector3{screenPoint.x, screenPoint.y, 0});
    return physics->Raycast(ray.origin, ray.direction, hit, Reach(camera, maxDistance), {camera.cullingMask});
}

std::vector<RaycastHit> ScreenRaycastAll(App& app, const Camera& camera, Vector2 screenPoint, float maxDistance) {
    auto* physics = app.GetSystem<PhysicsWorld>();
    if (!physics) return {};
    Ray ray = camera.ScreenPointToRay(Vector3{screenPoint.x, screenPoint.y, 0});
    return physics->RaycastAll(ray.origin, ray.direction, Reach(camera, maxDistance), {camera.cullingMask});
}

GameObject* PickObjectAt(App& app, Vector2 screenPoint) {
    for (Camera* cam : FrontToBack(app)) {
        if (!Usable(*cam) || !cam->PixelRect().Contains(screenPoint)) continue;
        RaycastHit hit;
        // A miss does not end the search: the next camera behind may still show an object at this
        // point.
        if (ScreenRaycast(app, *cam, screenPoint, hit) && hit.collider) return &hit.collider->GetGameObject();
    }
    return nullptr;
}

std::optional<Vector2> ScreenPointOf(App& app, GameObject& object) {
    for (Camera* cam : FrontToBack(app)) {
        if (!Usable(*cam) || !cam->cullingMask.Contains(object.Layer())) continue;
        Vector3 p = cam->WorldToScreenPoint(object.GetTransform().Position());
        Vector2 s{p.x, p.y};
        // A point behind the camera can still project inside the viewport, so the depth must be
        // positive too.
        if (p.z > 0 && cam->PixelRect().Contains(s)) return s;
    }
    return std::nullopt;
}

void WirePicking(App& app) {
    auto* input = app.GetSystem<InputSystem>();
    if (!input) return;
    // Both callbacks hold the App by reference, so it must outlive their use.
    input->pointerPick = [&app](Vector2 p) { return PickObjectAt(app, p); };
    input->screenPointOf = [&app](GameObject& g) { return ScreenPointOf(app, g); };
}

}  // namespace pw
