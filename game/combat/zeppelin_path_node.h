// ZeppelinPathNode: a node of an airship's path: every collider that enters its trigger volume
// has "NextPathTarget" sent to its object (no receiver required).
#pragma once

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class ZeppelinPathNode : public Behaviour {
public:
    static void Reflect(TypeBuilder<ZeppelinPathNode>&) {}
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace pw
