// GameAreaController: the game areas of a map (rooms or zones). When the player's trigger enters a
// zone's volume (GameAreaCollider), the old area's objects are switched off before the new one's
// are switched on ("SimpleDisable" / "SimpleEnable" to its `simple_disable` objects), the zone's
// radio-signal modifier goes to the scene hub and the area's fixed-camera holder to the camera
// controller. Entering the current area again changes nothing; an area number outside `areas`
// is one error line and ignored.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class GameAreaController final : public Behaviour {
public:
    struct GameArea {
        std::string name;
        std::vector<Ref<GameObject>> stuff;
        Ref<Transform> fixed_cam_pos;  // filled at start by the area's main volume
        std::vector<Ref<GameObject>> simple_disable;
        static void Reflect(TypeBuilder<GameArea>& t) {
            PW_FIELD(t, name);
            PW_FIELD(t, stuff);
            PW_FIELD(t, fixed_cam_pos);
            PW_FIELD(t, simple_disable);
        }
    };

    Ref<Component> sceneController;  // the scene hub; found when empty
    int actual_area = 0;
    Ref<Transform> actual_fixed_cam_holder;
    std::vector<GameArea> areas;
    float radio_signal_modifier = 1.0f;
    int prev_area = 0;

    static void Reflect(TypeBuilder<GameAreaController>& t);

    void Area(int area_n, float signal_mod);
    void SetupStartArea(int area_n);
    void DeactivateObjects(int ar);
    void ActivateObjects(int ar);
    GameArea* AreaAt(int ar);

private:
    void HandHolder(Transform* holder);
};

}  // namespace pw
