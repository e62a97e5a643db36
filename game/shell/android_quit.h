// AndroidQuit: the back key (Escape) quits the application, where the scene places it.
#pragma once

#include "engine/core/component.h"

namespace pw {

class AndroidQuit final : public Behaviour {
public:
    void Update() override;
};

}  // namespace pw
