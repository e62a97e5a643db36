#include "engine/anim/anim.h"

#include "engine/core/app.h"

namespace pw {

void RegisterAnim(App& app) { app.Types().Register<Animation>("Animation"); }

}  // namespace pw
