#include "engine/physics/physics.h"

#include <memory>

#include "engine/core/app.h"

namespace pw {

void RegisterPhysics(App& app) {
    if (app.GetSystem<PhysicsWorld>()) return;
    TypeRegistry& types = app.Types();
    types.Register<Rigidbody>("Rigidbody");
    types.Register<BoxCollider>("BoxCollider");
    types.Register<SphereCollider>("SphereCollider");
    types.Register<CapsuleCollider>("CapsuleCollider");
    types.Register<MeshCollider>("MeshCollider");
    types.Register<WheelCollider>("WheelCollider");
    types.Register<FixedJoint>("FixedJoint");
    types.Register<CharacterJoint>("CharacterJoint");
    app.AddSystem(std::make_unique<PhysicsWorld>(app));
}

}  // namespace pw
