/*
 * Lists the component types of module "common"; a new one needs its PW_TYPE line here.
 */
#include "game/common/common.h"

#include "engine/reflect/module.h"
#include "game/common/text_handler.h"

namespace pw {

void RegisterCommon(App& app) {
    RegisterModule(app, "common", [](TypeRegistry& t) {
        PW_TYPE(t, TextHandler);
    });
}

}  // namespace pw
