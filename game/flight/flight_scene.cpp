#include "game/flight/flight_scene.h"

#include "engine/core/app.h"

namespace pw {

static IFlightScene* OnObject(GameObject& g) {
    for (auto& c : g.Components())
        if (!c->IsDestroyed())
            if (auto* s = dynamic_cast<IFlightScene*>(c.get())) return s;
    return nullptr;
}

IFlightScene* FindFlightScene(App& app) {
    if (GameObject* g = app.Find("SceneController"))
        if (IFlightScene* s = OnObject(*g)) return s;
    for (GameObject* g : app.AllSceneObjects(false))
        if (IFlightScene* s = OnObject(*g)) return s;
    return nullptr;
}

}  // namespace pw
