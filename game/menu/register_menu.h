#pragma once

namespace pw {
class App;
// Registers SceneController_menu. Idempotent.
void RegisterMenu(App& app);
}  // namespace pw
