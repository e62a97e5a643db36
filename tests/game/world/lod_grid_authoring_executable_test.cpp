// The developer command of the executable: `propwash --author-lod SCENE [--out SCENE] [--content DIR]`.
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "support/test_app.h"

namespace pw {
namespace {

#ifdef PROPWASH_EXE
// Returns the program's exit code, or -1 when it did not end normally, for example on a signal.
// The arguments reach the shell unquoted, so paths in them must hold no spaces. Needs PROPWASH_EXE
// as a string literal.
int RunCommand(const std::string& args) {
    int status = std::system((std::string(PROPWASH_EXE) + " " + args + " >/dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(LodGridAuthoringExecutable, WritesTheGridOfAMapIntoTheOutScene) {
    const std::string dir = testing::TempDir() + "/author_lod";
    // The folder is emptied first, since a MiniGrid.json from an earlier run could satisfy the
    // searches below. The tables are copied because --content points the program here.
    std::system(("rm -rf " + dir + " && mkdir -p " + dir + "/Scenes && cp -r " + ContentDir() + "/tables " + dir).c_str());
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // command reads it.
    std::ofstream(dir + "/Scenes/MiniMap.json") << R"({"objects": [
      {"name": "Ground", "position": [0, -0.5, 0], "scale": [400, 1, 400], "components": [{"type": "BoxCollider"}]},
      {"name": "LodController", "components": [{"type": "LodController", "fields": {
         "sampleArea": "Areas/Sample", "loadAreasRoot": "Areas", "area_size": [200, 100, 200],
         "lodInfos": [{}], "lod_obj_layers": [10], "colliders_to_control_mask": [0]}}]},
      {"name": "Areas", "position": [150, 0, 150], "children": [
        {"name": "Sample", "active": false, "layer": 2, "scale": [100, 100, 100],
         "components": [{"type": "BoxCollider", "fields": {"isTrigger": true, "center": [0, 1.4, 0]}}, {"type": "LodObj"}]}]},
      {"name": "House", "layer": 10, "position": [50, 5, 50], "scale": [8, 10, 8],
       "components": [{"type": "MeshFilter", "fields": {"primitive": "box"}}, {"type": "MeshRenderer"}, {"type": "BoxCollider"}]}
    ]})";
    ASSERT_EQ(RunCommand("--author-lod MiniMap --out MiniGrid --content " + dir), 0);
    std::ifstream in(dir + "/Scenes/MiniGrid.json");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    // 200 / 100 in x and z gives ids 0 to 3, so this is the last area. The closing quote keeps a
    // name such as LodArea_30 from matching.
    EXPECT_NE(text.find("\"LodArea_3\""), std::string::npos) << "2 x 2 areas";
    EXPECT_NE(text.find("House_newColl"), std::string::npos) << "the house's collider in its child";
    std::ifstream source(dir + "/Scenes/MiniMap.json");
    std::string kept((std::istreambuf_iterator<char>(source)), {});
    EXPECT_EQ(kept.find("LodArea_"), std::string::npos) << "the map as authored stays as it was";
    // Exit code 2 stands for a missing argument, an unknown scene and an unknown option alike.
    EXPECT_EQ(RunCommand("--author-lod"), 2) << "no scene";
    EXPECT_EQ(RunCommand("--author-lod NoSuchScene --content " + dir), 2);
    EXPECT_EQ(RunCommand("--author-lod MiniMap --bogus --content " + dir), 2);
}
#endif

}  // namespace
}  // namespace pw
