#include "game/shell/music_controller.h"

#include "engine/core/app.h"

namespace pw {

void MusicController::Awake() { GetApp().DontDestroyOnLoad(GetTransform().Root().GetGameObject()); }

void MusicController::DeAssignReferences() { ++deAssignCount_; }

}  // namespace pw
