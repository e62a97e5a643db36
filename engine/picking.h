// Picking: what lies under a screen point, through the cameras and the physics queries. Screen
// points are pixels with the origin at the bottom left. Cameras are tried from the highest depth
// down (the one drawn last is in front); a camera only sees the layers of its culling mask, up to
// its far plane, and only inside its viewport.
#pragma once

#include <optional>
#include <vector>

#include "engine/math/math.h"
#include "engine/physics/physics_types.h"

namespace pw {

class App;
class Camera;
class GameObject;

// The first hit of the ray through a screen point of one camera.
bool ScreenRaycast(App& app, const Camera& camera, Vector2 screenPoint, RaycastHit& hit, float maxDistance = -1);
// Every hit along that ray, nearest first.
std::vector<RaycastHit> ScreenRaycastAll(App& app, const Camera& camera, Vector2 screenPoint, float maxDistance = -1);
// The object whose collider is under a screen point, over all cameras; null when none.
GameObject* PickObjectAt(App& app, Vector2 screenPoint);
// Where an object shows on the screen, through the frontmost camera that renders its layer and
// has it in view; none when no camera shows it.
std::optional<Vector2> ScreenPointOf(App& app, GameObject& object);

// Gives the input system its pointer look-ups (called by RegisterEngineModules).
void WirePicking(App& app);

}  // namespace pw
