// BulletScript: the tracer of a ray shot. It flies straight ahead along its own forward axis at a
// constant speed and removes itself after its life time (scaled time). It hits nothing: the ray
// does the hitting.
#pragma once

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class BulletScript : public Behaviour {
public:
    float life_time = 1.0f;   // s
    float speed = 300.0f;     // m/s

    static void Reflect(TypeBuilder<BulletScript>& t);
    void Start() override;
    void Update() override;

private:
    Routine Expire();
};

}  // namespace pw
