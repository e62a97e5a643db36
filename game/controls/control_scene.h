// IControlScene: what the controls read on the scene hub (the SceneController_game on the object
// "SceneController"): the start flags start0, start1 and start2, the device class, and the chosen vehicle's
// resource name, under which the steppers keep their values. The hub implements it; FindControlScene finds it.
#pragma once

#include <string>

#include "game/common/scene_hub.h"

namespace pw {

class IControlScene {
public:
    virtual ~IControlScene() = default;
    virtual bool Start0() const = 0;
    virtual bool Start1() const = 0;
    virtual bool Start2() const = 0;
    virtual int DeviceClass() const = 0;              // actual_device_res
    virtual std::string VehicleResource() const = 0;  // the carrier's vehicle resource name
};

inline IControlScene* FindControlScene(App& app) { return FindSceneHub<IControlScene>(app); }

}  // namespace pw
