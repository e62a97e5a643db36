// FindSceneHub<I>: the scene hub of a game scene (the component on the object "SceneController"
// that implements I, else the first one on any active object), or null. Folders below the hub
// reach it only through an interface of their own (I); the hub implements each of them. Keep the
// hub as a Ref<Component> (from FindSceneHubComponent<I>) and cast it at each use, or, where it is
// read every frame, in a SceneHubRef<I> (found and cast once per hub).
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

// The hub as I for reads every frame: looked up while there is none, cast once per hub found
// (a cross-cast costs hundreds of instructions), and null once the hub is gone.
template <class I>
class SceneHubRef {
public:
    I* Get(App& app) {
        if (!hub_) {
            hub_ = FindSceneHubComponent<I>(app);
            as_ = dynamic_cast<I*>(hub_.Get());
        }
        return hub_ ? as_ : nullptr;
    }
    void Set(Component* hub) {
        hub_ = hub;
        as_ = dynamic_cast<I*>(hub);
    }

private:
    Ref<Component> hub_;
    I* as_ = nullptr;
};

}  // namespace pw
