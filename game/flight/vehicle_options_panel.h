// VehicleOptionsPanel: the interface's vehicle options panel as the plane sees it at its set-up:
// the plane tells it which object receives the option messages and reports its own option states.
// The panel (in the HUD) implements it and registers itself as the App's single instance.
#pragma once

#include "engine/core/app.h"
#include "engine/core/component.h"

namespace pw {

class VehicleOptionsPanel : public Behaviour {
public:
    // Option id's state as the plane has it (0 automatic elevator, 1 easy rudder).
    virtual void SetupField(int id, bool stat) = 0;
    // The object that receives the option setters by name.
    virtual void SetControlledObj(GameObject* obj) = 0;

    static VehicleOptionsPanel* Instance() {
        App* app = App::Current();
        return app ? app->Instances().Get<VehicleOptionsPanel>().Get() : nullptr;
    }
};

}  // namespace pw
