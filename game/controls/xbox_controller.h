// XboxController: the profile of pads named "xbox"; it maps the pad as GenericController does.
#pragma once

#include "game/controls/generic_controller.h"

namespace pw {

class XboxController final : public GenericController {
public:
    using GenericController::GenericController;
    const char* ProfileName() const override { return "Xbox"; }
};

}  // namespace pw
