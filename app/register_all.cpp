#include "app/register_all.h"

#include "engine/core/app.h"

namespace pw {

void RegisterGame(App& app) { (void)app; }

}  // namespace pw
