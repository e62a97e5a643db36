/*
 * Enters the Animation component type into the app's type registry.
 */
#include "engine/anim/anim.h"

#include "engine/core/app.h"

namespace pw {

void RegisterAnim(App& app) { PW_TYPE(app.Types(), Animation); }

}  // namespace pw
