// Internal: the record every Bullet collision object of ours points at (its user pointer), so that
// the broadphase filter, the contact pass and the queries find our side without a look-up.
#pragma once

#include <cstdint>

namespace pw {

class Collider;
class Rigidbody;

struct PhysicsProxy {
    Rigidbody* body = nullptr;       // set for a body's compound
    Collider* collider = nullptr;    // set for a collider with no body (static)
    Collider* only = nullptr;        // a body's compound of one collider: that collider
    uint32_t layerBits = 0;          // layers of the colliders inside
    uint32_t collideMask = 0;        // layers those colliders may touch (the layer matrix)
    bool hasTrigger = false;
    bool hasSolid = false;
    bool dynamic = false;            // a body that is not kinematic
};

}  // namespace pw
