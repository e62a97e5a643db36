// RigidbodyDestroyer: each time it is enabled, waits `wait_time` seconds of scaled time and then
// removes the object's rigid body. An object that has no body (none authored, or removed by an
// earlier enable) is left alone.
#pragma once

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class RigidbodyDestroyer final : public Behaviour {
public:
    float wait_time = 0;  // seconds, scaled time

    static void Reflect(TypeBuilder<RigidbodyDestroyer>& t) { PW_FIELD(t, wait_time); }

    void OnEnable() override;

private:
    Routine RemoveBody();
};

}  // namespace pw
