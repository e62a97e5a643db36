// MyShadow: a blob shadow under an object. Late in each frame it casts a ray straight down from
// the target (default ray-cast layers, no length limit) and puts the shadow 0.015 m above the hit,
// turned to the target's heading less 180 degrees (its own x and z angles kept). Without a hit
// the shadow stays where it was.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/euler_memo.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class MyShadow : public Behaviour {
public:
    Ref<Transform> shadow;   // the shadow quad
    Ref<Transform> target;   // what casts it
    float groundHeight = 0;  // metres from the target down to the shadow

    static void Reflect(TypeBuilder<MyShadow>& t);
    void LateUpdate() override;

private:
    EulerMemo turn_;   // the shadow turns about y alone
};

}  // namespace pw
