#include "game/controls/controls.h"

namespace pw {

void RegisterControls(App& app) {
    if (app.GetSystem<ControlsSystem>()) return;
    app.AddSystem(std::make_unique<ControlsSystem>());
    app.Types().Register<InputController>("InputController");
    app.Types().Register<AnalogStick>("AnalogStick");
    app.Types().Register<AccelerometerController>("AccelerometerController");
    app.Types().Register<AccelerometerDisp>("AccelerometerDisp");
    app.Types().Register<PlusMinusController>("PlusMinusController");
    app.Types().Register<PlusMinusButton>("PlusMinusButton");
}

}  // namespace pw
