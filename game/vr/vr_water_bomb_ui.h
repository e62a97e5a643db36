// VR_WaterBombUI: the VR panel that tells the pilot a water bomb hangs ready. At creation it names
// itself the App's instance and hides its panel (`canvas`); SetActive shows or hides the panel of
// the instance, and does nothing when there is none (always, while the VR switch is off).
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class App;
class GameObject;

class VR_WaterBombUI : public Behaviour {
public:
    Ref<GameObject> canvas;   // the panel

    static void Reflect(TypeBuilder<VR_WaterBombUI>& t) { PW_FIELD(t, canvas); }
    void Awake() override;

    static VR_WaterBombUI* Instance(App& app);
    static void SetActive(App& app, bool active);
};

}  // namespace pw
