/*
 * Sets up physics for an App: registers the component types, then adds the world system, whose
 * presence makes a later call return before registering anything twice.
 */
#include "engine/physics/physics.h"

#include <memory>

#include "engine/core/app.h"

namespace pw {

void RegisterPhysics(App& app) {
    if (app.GetSystem<PhysicsWorld>()) return;
    TypeRegistry& types = app.Types();
    PW_TYPE(types, Rigidbody);
    PW_TYPE(types, BoxCollider);
    PW_TYPE(types, SphereCollider);
    PW_TYPE(types, CapsuleCollider);
    PW_TYPE(types, MeshCollider);
    PW_TYPE(types, WheelCollider);
    PW_TYPE(types, FixedJoint);
    PW_TYPE(types, CharacterJoint);
    app.AddSystem(std::make_unique<PhysicsWorld>(app));
}

}  // namespace pw
