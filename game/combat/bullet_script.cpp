/*
 * Moves a tracer by changing its transform each frame, while a coroutine begun in Start ends its
 * life. Its reach is about speed times life_time: 300 * 1 = 300 m with the defaults.
 */
#include "game/combat/bullet_script.h"

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace pw {

void BulletScript::Reflect(TypeBuilder<BulletScript>& t) {
    PW_FIELD(t, life_time);
    PW_FIELD(t, speed);
}

void BulletScript::Start() { StartCoroutine(Expire()); }

void BulletScript::Update() {
    Transform& tr = GetTransform();
    tr.SetPosition(tr.Position() + tr.Forward() * (speed * GetApp().GetTime().deltaTime));
}

Routine BulletScript::Expire() {
    co_await Wait(life_time);
    GetApp().Destroy(&GetGameObject());
}

}  // namespace pw
