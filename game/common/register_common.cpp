#include "game/common/register_common.h"

#include "engine/core/app.h"
#include "game/common/text_handler.h"

namespace pw {

void RegisterCommon(App& app) { app.Types().Register<TextHandler>("TextHandler"); }

}  // namespace pw
