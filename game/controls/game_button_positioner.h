// GameButtonPositioner and GameButtonPlacer: game buttons placed beside the touch sticks. The
// positioner holds one offset per device class for each button; a placer waits for start1 and
// then moves its own object once, beside the left stick, or beside the right one with the offset's
// x mirrored, so the right-hand layout is the mirror of the left.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class GameButtonPositioner : public Behaviour {
public:
    struct ButtonPosition {
        std::string name;
        std::vector<Vector3> pos;   // one offset per device class
        Vector3 no_stick_pos;
        static void Reflect(TypeBuilder<ButtonPosition>& t);
    };

    std::vector<ButtonPosition> button_positions;
    // The touch sticks; the objects "LeftStick" and "RightStick" when the scene names none.
    Ref<GameObject> left_stick_pos, right_stick_pos;

    static void Reflect(TypeBuilder<GameButtonPositioner>& t);
    void Awake() override;
    // Where button `pos` stands for the scene's device class. An index or device class outside the
    // table uses the nearest entry (one error line); a missing stick leaves the offset alone.
    Vector3 PositionButtonRelativeToStick(int pos, bool isLeft);
};

class GameButtonPlacer : public Behaviour {
public:
    int button_position = 0;
    bool isLeft = true;
    bool setted_up = false;

    static void Reflect(TypeBuilder<GameButtonPlacer>& t);
    void Start() override;
    void Setup();

private:
    Routine WaitForStart();
};

}  // namespace pw
