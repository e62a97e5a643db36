/*
 * Registers the five camera components with the app's type registry as the module "cameras", when
 * RegisterCameras is called.
 */
#include "game/cameras/cameras.h"

#include "engine/core/app.h"
#include "engine/reflect/module.h"

namespace pw {

void RegisterCameras(App& app) {
    RegisterModule(app, "cameras", [&](TypeRegistry& t) {
        PW_TYPE(t, MainCameraController);
        PW_TYPE(t, CameraFollow);
        PW_TYPE(t, FixedCamera);
        PW_TYPE(t, TouchOrbit);
        PW_TYPE(t, Floor_Trigger);
    });
}

}  // namespace pw
