// LogitechController: the profile of pads named "f310" or "f710"; it maps the pad as
// GenericController does.
#pragma once

#include "game/controls/generic_controller.h"

namespace pw {

class LogitechController final : public GenericController {
public:
    using GenericController::GenericController;
    const char* ProfileName() const override { return "Logitech"; }
};

}  // namespace pw
