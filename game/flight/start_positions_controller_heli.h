// StartPositionsController_heli: the numbered start positions of a map that hosts helicopters, on
// the object "SceneController". "SetupStartPosition" with an index (sent by the helicopter modes,
// and by free flight when a helicopter is flown) puts the loaded vehicle at that position and, when
// areaController_active, switches the game area that contains it.
//
// Guarantees: an index that is negative or not below the number of positions is one error line
// and nothing else: the vehicle stays where it is. A scene without a hub changes nothing.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class StartPositionsController_heli : public Behaviour {
public:
    struct StartPosition {
        Ref<Transform> startPos;
        int gameArea = 0;
        bool isLand = false;
        static void Reflect(TypeBuilder<StartPosition>& t) {
            PW_FIELD(t, startPos);
            PW_FIELD(t, gameArea);
            PW_FIELD(t, isLand);
        }
    };

    Ref<Behaviour> sceneController;   // the scene hub; the one of the scene when unset
    bool areaController_active = true;
    std::vector<StartPosition> startPositions;
    Ref<Transform> actual_start_pos;

    static void Reflect(TypeBuilder<StartPositionsController_heli>& t) {
        PW_FIELD(t, sceneController);
        PW_FIELD(t, areaController_active);
        PW_FIELD(t, startPositions);
        PW_MESSAGE(t, SetupStartPosition);
    }

    void SetupStartPosition(int id);
};

}  // namespace pw
