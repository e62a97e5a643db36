// The panel-based 3D menu kit: panels brought in by name (forwards or backwards) by a panel
// manager, buttons bound by scene data to an operation of a scene object by name, change-panel
// buttons, a scroll list that makes its entries from templates and lays them out, an input manager
// whose input can be blocked, the world width of a 3D text, and a tween player for named tweens of
// a transform (position or rotation), stepped by the kit's animation driver object.
//
// Guarantees: everything is plain scene state, so it runs headless; the desktop backend draws the
// panels' meshes and 3D texts like any other. A press while the input manager blocks input does
// nothing (a change-panel button pressed from code with `force` still changes). A panel name that
// the manager does not hold, or a tween name that the player does not hold, is one error line and
// nothing changes. Tweens step in real time (they run while the game is paused).
// Sharp edges: the animation driver object outlives scene loads (it is made at the first tween and
// kept); a tween whose transform is gone is dropped. Scenes that want no leftover driver remove it.
// Registers: RegisterUi (the kit's component types).
#pragma once

namespace pw {
class App;
void RegisterUi(App& app);
}  // namespace pw
