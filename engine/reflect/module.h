// RegisterModule: the one way a module (an engine folder or a game folder) registers its component
// types and adds its systems. The registration runs once per App: a second call under the same
// module name does nothing, so registering a folder and then the whole game, or the game twice,
// registers nothing twice. Module names are the folder names ("controls", "flight").
//
//   void RegisterControls(App& app) {
//       RegisterModule(app, "controls", [&](TypeRegistry& t) {
//           app.AddSystem(std::make_unique<ControlsSystem>());
//           t.Register<InputController>("InputController");
//       });
//   }
#pragma once

#include <string_view>

#include "engine/core/app.h"

namespace pw {

template <class Fn>
void RegisterModule(App& app, std::string_view module, Fn&& registerTypes) {
    if (!app.Types().MarkModule(module)) return;
    registerTypes(app.Types());
}

}  // namespace pw
