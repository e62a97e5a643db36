// LodGridAuthoring: the scene-preparation command for a map's level-of-detail grid (the
// executable's developer flag `--author-lod SCENE [--content DIR]`). It loads the scene (no frame
// runs, so no game behaviour starts), runs the LodController's authoring operations in order
//   FindCollidersAndCreateChildCollSetup, CreateLodGrid, AssignDevSpecialObjects,
//   FindMeshToControl (with the device lists), FindFixedCameraPositions, FindAndSetupAirstrips,
//   SetupCollidersToControl, UpdateLodAreasSettings, DisableFixedCameraObjects
// and stores their results in the scene's own JSON: the area boxes under `loadAreasRoot` (earlier
// ones replaced), the controller's grid values and special objects, the landing strips'
// `lod_area`, the scenery split into a visual object and its "_newColl" collider child, and the
// objects excluded on a device class (inactive). The rest of the file is kept as written.
//
// Sharp edges: the scans see active objects only, so a second run on a file whose objects a
// device class excluded (inactive) leaves them out: keep the map as authored in a scene of its
// own and write the grid to the played scene with --out. Objects are named by their path from the scene root, so scenery that the grid
// controls needs unique sibling names; objects inside a template instance cannot be changed in
// the file (one warning names each).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace pw {

class App;

struct LodGridAuthoring {
    // Runs the command on scene `sceneName` of the App's content; `outText` is the scene file's new
    // text. False, with the reason in `error`, when the scene or its LodController is missing.
    static bool Run(App& app, const std::string& sceneName, std::string& outText, std::string& error);
};

// The developer command: args = SCENE [--out SCENE] [--content DIR]; writes the result to the out
// scene's file (SCENE's own without --out). Returns the process exit code (0 done, 2 bad
// arguments or a failed run).
int RunLodGridAuthoring(const std::vector<std::string>& args, const std::function<void(App&)>& registerGame);

}  // namespace pw
