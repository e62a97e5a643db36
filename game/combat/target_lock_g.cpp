/*
 * Turns a marker toward its camera in the late update, and does nothing until Setup has supplied
 * both transforms.
 */
#include "game/combat/target_lock_g.h"

#include "engine/core/transform.h"

namespace pw {

void TargetLockG::Reflect(TypeBuilder<TargetLockG>& t) { PW_FIELD(t, blink); }

void TargetLockG::Setup(Transform* mc, Transform* trgt) {
    target = trgt;
    mainCam = mc;
    this_transform_ = &GetTransform();
}

void TargetLockG::LateUpdate() {
    if (this_transform_ && mainCam) this_transform_->LookAt(*mainCam);
}

}  // namespace pw
