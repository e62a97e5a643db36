#include "game/controls/controls.h"

#include "engine/reflect/module.h"

namespace pw {

void RegisterControls(App& app) {
    RegisterModule(app, "controls", [&](TypeRegistry& t) {
        app.AddSystem(std::make_unique<ControlsSystem>());
        t.Register<InputController>("InputController");
        t.Register<AnalogStick>("AnalogStick");
        t.Register<AccelerometerController>("AccelerometerController");
        t.Register<AccelerometerDisp>("AccelerometerDisp");
        t.Register<PlusMinusController>("PlusMinusController");
        t.Register<PlusMinusButton>("PlusMinusButton");
        PW_TYPE(t, FingerManager);
        PW_TYPE(t, FireButton);
        PW_TYPE(t, AutoFireButton);
        PW_TYPE(t, MagnetButton);
        PW_TYPE(t, GameButtonPositioner);
        PW_TYPE(t, GameButtonPlacer);
    });
}

}  // namespace pw
