/*
 * When a collider enters, passes this volume's height and floor number to the scene hub, or does
 * nothing without one.
 */
#include "game/cameras/floor_trigger.h"

#include "engine/core/app.h"
#include "game/cameras/camera_scene.h"

namespace pw {

void Floor_Trigger::Reflect(TypeBuilder<Floor_Trigger>& t) {
    PW_FIELD(t, thisFloor);
    PW_FIELD(t, max_height);
}

void Floor_Trigger::OnTriggerEnter(Collider&) {
    if (ICameraScene* scene = FindCameraScene(GetApp())) scene->FloorSetup(max_height, thisFloor);
}

}  // namespace pw
