#include "game/world/rigidbody_destroyer.h"

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/rigidbody.h"

namespace pw {

void RigidbodyDestroyer::OnEnable() { StartCoroutine(RemoveBody()); }

Routine RigidbodyDestroyer::RemoveBody() {
    if (!GetComponent<Rigidbody>()) co_return;
    if (GetApp().GetLog().DebugBuild())
        Log::Debug("RigidbodyDestroyer   rigidbody : " + GetGameObject().Path() + " (Rigidbody)");
    co_await Wait(wait_time);
    // The body may have gone while waiting (another enable's routine, or the game).
    if (Rigidbody* rb = GetComponent<Rigidbody>()) GetApp().Destroy(rb);
}

}  // namespace pw
