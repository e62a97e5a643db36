// The game's shared helpers: word wrap and shortening of interface texts (TextHandler), clamping
// and scaling of rotations (FQuaternion), the active-state setter, the VR switch, the particle
// emission switches and per-App named values (TransientData<T>).
//
// Owns: stateless helpers and the one TextHandler component; no scene flow.
// May call: the engine only. Every other game folder may call this one; it calls none of them.
// Registers: TextHandler, through RegisterCommon (module "common").
#pragma once

namespace pw {

class App;

void RegisterCommon(App& app);

}  // namespace pw
