// WindmillGroup: turns the blades of a group of windmills about their local z axis, each at its
// own speed, every frame.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/math/euler_memo.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class WindmillGroup final : public Behaviour {
public:
    struct Windmill {
        Ref<Transform> blades;
        float rot_speed = 0;  // degrees per second (scaled time)
        static void Reflect(TypeBuilder<Windmill>& t) {
            PW_FIELD(t, blades);
            PW_FIELD(t, rot_speed);
        }
    };

    std::vector<Windmill> windmills;

    static void Reflect(TypeBuilder<WindmillGroup>& t) { PW_FIELD(t, windmills); }

    void Update() override;

private:
    std::vector<EulerTurn> turns_;   // each windmill's turn of a frame (frames of one length turn alike)
};

}  // namespace pw
