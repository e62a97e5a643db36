/*
 * Keeps the root of this object's hierarchy, not just the object, across scene loads.
 */
#include "game/shell/simple_dont_destroy_on_load.h"

#include "engine/core/app.h"
#include "engine/core/transform.h"

namespace pw {

void SimpleDontDestroyOnLoad::Start() { GetApp().DontDestroyOnLoad(GetTransform().Root().GetGameObject()); }

}  // namespace pw
