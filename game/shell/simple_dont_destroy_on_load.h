// SimpleDontDestroyOnLoad: at scene start, marks its object to survive scene loads.
#pragma once

#include "engine/core/component.h"

namespace pw {

class SimpleDontDestroyOnLoad final : public Behaviour {
public:
    void Start() override;
};

}  // namespace pw
