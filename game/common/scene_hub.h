// FindSceneHub<I>: the scene hub of a game scene (the component on the object "SceneController"
// that implements I, else the first one on any active object), or null. Folders below the hub
// reach it only through an interface of their own (I); the hub implements each of them. Keep the
// hub as a Ref<Component> (from FindSceneHubComponent<I>) and cast it at each use.
#pragma once

#include "engine/core/component.h"

namespace pw {

class App;

// The first component that `implements` accepts: on "SceneController" first, then anywhere.
Component* FindSceneHubMatching(App& app, bool (*implements)(const Component&));

template <class I>
Component* FindSceneHubComponent(App& app) {
    return FindSceneHubMatching(app, [](const Component& c) { return dynamic_cast<const I*>(&c) != nullptr; });
}

template <class I>
I* FindSceneHub(App& app) {
    return dynamic_cast<I*>(FindSceneHubComponent<I>(app));
}

}  // namespace pw
