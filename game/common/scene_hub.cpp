/*
 * Searches objects for a component that passes a caller's test, skipping destroyed ones.
 */
#include "game/common/scene_hub.h"

#include "engine/core/app.h"

namespace pw {

static Component* OnObject(GameObject& g, bool (*implements)(const Component&)) {
    for (auto& c : g.Components())
        if (!c->IsDestroyed() && implements(*c)) return c.get();
    return nullptr;
}

Component* FindSceneHubMatching(App& app, bool (*implements)(const Component&)) {
    // The named object is tried first, so it wins over other matches and usually spares the full
    // scan.
    if (GameObject* g = app.Find("SceneController"))
        if (Component* c = OnObject(*g, implements)) return c;
    for (GameObject* g : app.AllSceneObjects(false))
        if (Component* c = OnObject(*g, implements)) return c;
    return nullptr;
}

}  // namespace pw
