/*
 * Keeps the templated hub search behind one plain function.
 */
#include "game/flight/flight_scene.h"

#include "game/common/scene_hub.h"

namespace pw {

IFlightScene* FindFlightScene(App& app) { return FindSceneHub<IFlightScene>(app); }

}  // namespace pw
