// TargetLockG: on the lock marker that the weapon system puts on a touched target. The marker
// sits on its target and turns to face the main camera every frame.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class Transform;

class TargetLockG : public Behaviour {
public:
    bool blink = false;
    Ref<Transform> target;
    Ref<Transform> mainCam;

    static void Reflect(TypeBuilder<TargetLockG>& t);
    void Setup(Transform* mc, Transform* trgt);
    void LateUpdate() override;

private:
    Ref<Transform> this_transform_;
};

}  // namespace pw
