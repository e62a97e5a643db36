#include "game/combat/bomb_water.h"

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/joints.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "game/combat/explosion_effect.h"
#include "game/common/particle_system_extensions.h"

namespace pw {

void bomb_water::Reflect(TypeBuilder<bomb_water>& t) {
    PW_FIELD(t, emitter);
    PW_FIELD(t, power);
    PW_FIELD(t, notWater);
    PW_FIELD(t, joint);
    PW_FIELD(t, explosion_effect);
    // The weapon system hands over its body as it holds it (a Ref) or as a plain pointer.
    t.Message("Setup", &bomb_water::Setup);
    t.Message("Setup", &bomb_water::SetupBody);
    PW_MESSAGE(t, Drop);
}

void bomb_water::Setup(Ref<Rigidbody> orig) {
    Log::Debug("WAterBomb SETUP !!!");
    if (emitter) ParticleSystemExtensions::Emit(emitter.Get(), false);
    if (!orig) {
        Log::Warning("bomb_water: set up with no aircraft body, it stays on its parent until dropped");
        return;
    }
    GetTransform().SetParent(nullptr);
    if (auto* rb = GetComponent<Rigidbody>()) rb->isKinematic = false;
    if (joint) {
        joint->connectedBody = orig;
        joint->SetEnabled(false);   // (re)made now, holding the pose the two have at this moment
        joint->SetEnabled(true);
    }
}

void bomb_water::SetupBody(Rigidbody* body) { Setup(Ref<Rigidbody>(body)); }

Routine bomb_water::Drop() {
    GetTransform().SetParent(nullptr);
    if (joint) {
        joint->SetEnabled(false);   // lets go at once; the component goes at the end of the frame
        GetApp().Destroy(joint.Get());
    }
    if (auto* rb = GetComponent<Rigidbody>()) rb->isKinematic = false;
    if (emitter) ParticleSystemExtensions::Emit(emitter.Get(), true);
    co_await Wait(0.1);
    activated = true;
}

void bomb_water::OnTriggerEnter(Collider& other) {
    if (!activated) return;
    StartCoroutine(Pour(&other.GetGameObject()));
}

Routine bomb_water::Pour(Ref<GameObject> target) {
    if (target) target->SendMessage("WaterHit", power);
    if (emitter) ParticleSystemExtensions::Emit(emitter.Get(), false);
    if (auto* r = GetComponent<Renderer>()) r->SetEnabled(false);
    co_await Wait(1.0);
    GetApp().Destroy(&GetGameObject());
}

}  // namespace pw
