// GameAreaCollider: a trigger volume of a game area (an area may have several). Only the scene
// hub's player trigger counts: it switches the scene's GameAreaController to `area_n` with this
// volume's radio-signal modifier. The main volume of an area registers the area's fixed-camera
// holder at start and hides the holder's editing look.
#pragma once

#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class GameAreaCollider final : public Behaviour {
public:
    Ref<Component> sceneController;  // the hub on "SceneController", found at start
    bool isMain = false;
    int area_n = 0;
    float signal_modifier = 1.0f;
    Ref<Transform> fixed_camera_holder;

    static void Reflect(TypeBuilder<GameAreaCollider>& t) {
        PW_FIELD(t, isMain);
        PW_FIELD(t, area_n);
        PW_FIELD(t, signal_modifier);
        PW_FIELD(t, fixed_camera_holder);
    }

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace pw
