// GameMapReferences: the parts of the full-screen map, on its interface object: the map camera
// (looking down), the player and objective markers and the markers whose size follows the zoom.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/reflect/type_registry.h"

namespace pw {


class GameMapReferences final : public Behaviour {
public:
    struct ScalableObject {
        Ref<Transform> root_tr;
        float min_scale = 1;  // uniform scale at the nearest zoom
        float max_scale = 1;  // at the farthest
        static void Reflect(TypeBuilder<ScalableObject>& t) {
            PW_FIELD(t, root_tr);
            PW_FIELD(t, min_scale);
            PW_FIELD(t, max_scale);
        }
    };

    Ref<Camera> map_cam;
    Ref<Transform> player_disp;
    Ref<Transform> target_disp;
    std::vector<ScalableObject> scalableObjects;

    static void Reflect(TypeBuilder<GameMapReferences>& t) {
        PW_FIELD(t, map_cam);
        PW_FIELD(t, player_disp);
        PW_FIELD(t, target_disp);
        PW_FIELD(t, scalableObjects);
    }
};

}  // namespace pw
