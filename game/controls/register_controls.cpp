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
    });
}

}  // namespace pw
