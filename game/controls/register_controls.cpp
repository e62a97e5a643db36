/*
 * Registers the controls module with the app: the system the controls share and the component
 * types they are made of.
 */
#include "game/controls/controls.h"

#include "engine/reflect/module.h"

namespace pw {

void RegisterControls(App& app) {
    RegisterModule(app, "controls", [&](TypeRegistry& t) {
        // VtolInputButton fetches this system to learn whether a gamepad is in use; when the
        // lookup gives null it leaves the pad unread.
        app.AddSystem(std::make_unique<ControlsSystem>());
        PW_TYPE(t, InputController);
        PW_TYPE(t, AnalogStick);
        PW_TYPE(t, AccelerometerController);
        PW_TYPE(t, AccelerometerDisp);
        PW_TYPE(t, PlusMinusController);
        PW_TYPE(t, PlusMinusButton);
        PW_TYPE(t, FingerManager);
        PW_TYPE(t, FireButton);
        PW_TYPE(t, AutoFireButton);
        PW_TYPE(t, MagnetButton);
        PW_TYPE(t, GameButtonPositioner);
        PW_TYPE(t, GameButtonPlacer);
        PW_TYPE(t, VtolInputController);
        PW_TYPE(t, VtolInputButton);
        PW_TYPE(t, VtolSoundController);
    });
}

}  // namespace pw
