/*
 * Computes a level-of-detail grid on a loaded scene and writes the result back into that scene's
 * JSON. Run parses the file into a document, loads the same scene into the App, lets the
 * LodController work on the live objects and then copies what changed into the document. Live
 * objects and JSON nodes are tied together by object path alone, through FindNode. Edits to the
 * document's lists move nodes, so pointers into it are looked up again after each round of edits.
 * Run only produces text; RunLodGridAuthoring reads the arguments, sets up the App and writes the
 * file.
 */
#include "game/world/lod_grid_authoring.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/content/content_loader.h"
#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/render/camera.h"
#include "engine/runner/runner.h"
#include "game/flight/landing_strip.h"
#include "game/world/lod_controller.h"
#include "game/world/lod_obj.h"

namespace pw {

namespace {

using Json = nlohmann::json;

// "Town/House" gives {"Town", "House"}. An empty path gives an empty list, for which FindNode
// returns null.
std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> out;
    std::stringstream ss(path);
    std::string part;
    while (std::getline(ss, part, '/')) out.push_back(part);
    return out;
}

// The list that holds a node's children (the scene's "objects" for the roots).
Json* ChildList(Json& node) {
    // The list is created on demand, so a caller can append to the result; null comes back only
    // for a node that is not a JSON object.
    if (!node.is_object()) return nullptr;
    if (!node.contains("children")) node["children"] = Json::array();
    return &node["children"];
}

// The plain node (not a template instance) at an object path, and the list that holds it.
Json* FindNode(Json& doc, const std::string& path, Json** list = nullptr, size_t* index = nullptr) {
    Json* items = doc.contains("objects") ? &doc["objects"] : nullptr;
    Json* found = nullptr;
    for (const std::string& name : SplitPath(path)) {
        if (!items || !items->is_array()) return nullptr;
        // Cleared at each level, so a miss deeper down cannot return the parent: for "A/B", where
        // A has other children but no B, the result is null and not A.
        found = nullptr;
        for (size_t i = 0; i < items->size(); ++i) {
            Json& n = (*items)[i];
            // The first sibling with the name wins. Template instances are passed over, so a path
            // that leads through one ends in null.
            if (n.is_object() && !n.contains("template") && n.value("name", std::string()) == name) {
                found = &n;
                // Both outputs are rewritten at each level and end on the last path part. After a
                // failed search they may still describe an ancestor, so use them only when the
                // result is not null.
                if (list) *list = items;
                if (index) *index = i;
                break;
            }
        }
        if (!found) return nullptr;
        items = found->contains("children") ? &(*found)["children"] : nullptr;
    }
    return found;
}

// Returns the first component of the type, as a pointer into the node's own array; adding or
// erasing components can make it stale.
Json* FindComponent(Json& node, const std::string& type) {
    if (!node.contains("components")) return nullptr;
    for (auto& c : node["components"])
        if (c.value("type", std::string()) == type) return &c;
    return nullptr;
}

// Returns a reference into the document, with an empty object added when the component has no
// fields yet, so assignments through it are stored.
Json& Fields(Json& component) {
    if (!component.contains("fields")) component["fields"] = Json::object();
    return component["fields"];
}

Json Vec(const Vector3& v) { return Json::array({v.x, v.y, v.z}); }

Json PathOf(const GameObject* g) { return g ? Json(g->Path()) : Json(nullptr); }

// Empty references are dropped, so the result can be shorter than the input and its indices need
// not match. An object reference gives its own path, a component reference the path of the object
// that carries it.
template <class R>
Json Paths(const std::vector<R>& refs) {
    Json a = Json::array();
    for (auto& r : refs) {
        if (!r) continue;
        if constexpr (std::is_same_v<R, Ref<GameObject>>)
            a.push_back(r->Path());
        else
            a.push_back(r->GetGameObject().Path());
    }
    return a;
}

bool IsColliderType(const std::string& t) {
    return t == "BoxCollider" || t == "SphereCollider" || t == "CapsuleCollider" || t == "MeshCollider";
}

// The area box as a scene node, with its holder as an instance of the holder's template.
Json AreaNode(LodObj& area, const Json& holderTemplate) {
    GameObject& box = area.GetGameObject();
    // Local values are stored because the node is written as a child of the areas' root.
    Transform& t = box.GetTransform();
    Json node = {{"name", box.name}, {"layer", box.Layer()}, {"position", Vec(t.LocalPosition())},
                 {"rotation", Vec(t.LocalEulerAngles())}, {"scale", Vec(t.LocalScale())}};
    Json comps = Json::array();
    if (auto* bc = box.GetComponent<BoxCollider>())
        comps.push_back({{"type", "BoxCollider"},
                         {"fields", {{"isTrigger", true}, {"center", Vec(bc->center)}, {"size", Vec(bc->size)}}}});
    // The position in this array is the device class, so a class without objects still gets an
    // entry with an empty list; leaving it out would shift the classes behind it.
    Json devices = Json::array();
    for (auto& d : area.lodDeviceInfo) devices.push_back({{"controlled_objs", Paths(d.controlled_objs)}});
    Json f = {{"id", area.id},
              {"lodController", area.lodController ? PathOf(&area.lodController->GetGameObject()) : Json(nullptr)},
              {"controlled_objs", Paths(area.controlled_objs)},
              {"lodDeviceInfo", devices},
              {"controlled_colliders", Paths(area.controlled_colliders)},
              {"fixed_camera_offset", Vec(area.fixed_camera_offset)},
              {"go_ops", area.go_ops},
              {"adv_layer_mask", area.adv_layer_mask.value},
              {"fixed_pos_mask", area.fixed_pos_mask.value}};
    // These two references are left out when empty, whereas lodController is written as null.
    if (area.main_cam) f["main_cam"] = area.main_cam->GetGameObject().Path();
    if (area.fixed_camera_holder) f["fixed_camera_holder"] = area.fixed_camera_holder->Path();
    comps.push_back({{"type", "LodObj"}, {"fields", f}});
    node["components"] = comps;
    // The holder is the box's child, so its position is local to the box. Only its name, position
    // and template reference are stored.
    if (GameObject* h = area.fixed_camera_holder.Get()) {
        Json holder = {{"name", h->name}, {"position", Vec(h->GetTransform().LocalPosition())}};
        if (holderTemplate.is_string()) holder["template"] = holderTemplate;
        node["children"] = Json::array({holder});
    }
    return node;
}

}  // namespace

// The steps run from reading the file, through the live operations, to the JSON edits. Each
// failure returns before outText is assigned, so the caller's text is then unchanged.
bool LodGridAuthoring::Run(App& app, const std::string& sceneName, std::string& outText, std::string& error) {
    App::Scope scope(app);
    auto* loader = dynamic_cast<ContentLoader*>(app.GetSceneSource());
    if (!loader) {
        error = "the App has no content loader";
        return false;
    }
    std::string text;
    if (!ReadTextFile(loader->ScenePath(sceneName), text)) {
        error = "cannot read " + loader->ScenePath(sceneName);
        return false;
    }
    // With exceptions turned off, a syntax error yields a discarded value, which the next test
    // turns into an error message.
    Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = loader->ScenePath(sceneName) + " is not a JSON scene";
        return false;
    }
    if (!app.LoadSceneNow(sceneName)) {
        error = "the scene " + sceneName + " does not load";
        return false;
    }
    LodController* lc = app.FindObjectOfType<LodController>(true);
    if (!lc) {
        error = "the scene " + sceneName + " has no LodController";
        return false;
    }
    // Both nodes are checked before the operations run, so a scene whose results could not be
    // stored fails before any authoring work is done.
    Json* lcNode = FindNode(doc, lc->GetGameObject().Path());
    Json* lcComp = lcNode ? FindComponent(*lcNode, "LodController") : nullptr;
    Json* rootNode = lc->loadAreasRoot ? FindNode(doc, lc->loadAreasRoot->Path()) : nullptr;
    if (!lcComp || !rootNode) {
        error = "the LodController and its loadAreasRoot must be plain objects of the scene file";
        return false;
    }
    // The holder's template may be given directly or as an object with a "resource" entry. If
    // neither yields a string, AreaNode writes the holder without a template. It is copied by
    // value because lcComp does not outlive the edits below.
    Json holderTemplate = Fields(*lcComp).value("fixed_camera_holder_obj", Json(nullptr));
    if (holderTemplate.is_object()) holderTemplate = holderTemplate.value("resource", Json(nullptr));
    // Kept as strings, since they stay usable for lookups after live objects and JSON nodes have
    // changed.
    std::string samplePath = lc->sampleArea ? lc->sampleArea->Path() : std::string();
    std::string rootPath = lc->loadAreasRoot->Path();

    lc->FindCollidersAndCreateChildCollSetup();
    lc->CreateLodGrid();
    // Special objects first: an object that a device class excludes goes inactive, and the scans
    // see active objects only.
    lc->AssignDevSpecialObjects();
    lc->FindMeshToControl();
    lc->FindFixedCameraPositions();
    lc->FindAndSetupAirstrips();
    lc->SetupCollidersToControl();
    lc->UpdateLodAreasSettings();
    lc->DisableFixedCameraObjects();

    // The scenery split: the object's own collider moves into its "_newColl" child.
    for (auto& obj : lc->journal.split) {
        if (!obj) continue;
        Json* node = FindNode(doc, obj->Path());
        if (!node || !node->contains("components")) {
            Log::Warning("LodGridAuthoring: " + obj->Path() + " is not a plain object of the file; its split is not stored");
            continue;
        }
        Json& comps = (*node)["components"];
        for (size_t i = 0; i < comps.size(); ++i) {
            // Only the first collider moves; the loop must end after the erase, which shifts the
            // later indices. With components [Renderer, BoxCollider], i = 1 is copied into the
            // child, then erased, and the node keeps [Renderer].
            if (!IsColliderType(comps[i].value("type", std::string()))) continue;
            Json child = {{"name", obj->name + "_newColl"}, {"components", Json::array({comps[i]})}};
            // The child takes over layer and tag, so the moved collider keeps the ones it had on
            // the parent.
            if (node->contains("layer")) child["layer"] = (*node)["layer"];
            if (node->contains("tag")) child["tag"] = (*node)["tag"];
            comps.erase(comps.begin() + long(i));
            ChildList(*node)->push_back(child);
            break;
        }
    }
    // Each path is searched afresh because an erase shifts the later siblings. A path without a
    // plain node in the file needs no edit.
    for (auto& path : lc->journal.destroyedPaths) {
        Json* list = nullptr;
        size_t index = 0;
        if (FindNode(doc, path, &list, &index) && list) list->erase(list->begin() + long(index));
    }
    // An object can be in this list once for each device class that excludes it; writing the same
    // flag again changes nothing.
    for (auto& obj : lc->journal.setInactive)
        if (obj)
            if (Json* node = FindNode(doc, obj->Path())) (*node)["active"] = false;

    // The area boxes replace the old ones under the root (a sample box there stays). Nodes are
    // found again by path: the edits above move them.
    rootNode = FindNode(doc, rootPath);
    if (!rootNode) {
        error = "the loadAreasRoot's node went missing";
        return false;
    }
    Json* boxes = ChildList(*rootNode);
    // The rfind test at position 0 means "starts with": "LodArea_3" is dropped, "SampleArea" is
    // kept. Without it, each run would add another set of boxes to the old one.
    Json kept = Json::array();
    for (auto& n : *boxes)
        if (n.value("name", std::string()).rfind("LodArea_", 0) != 0) kept.push_back(n);
    for (int i = 0; i < lc->AreaCount(); ++i)
        if (LodObj* area = lc->Area(i)) kept.push_back(AreaNode(*area, holderTemplate));
    *boxes = kept;
    // This has to follow the replacement of the list, because the sample box may be one of the
    // kept nodes.
    if (!samplePath.empty())
        if (Json* sample = FindNode(doc, samplePath)) (*sample)["position"] = Vec(lc->start_pos);

    // Looked up again, since the edits above may have moved the controller's node.
    lcNode = FindNode(doc, lc->GetGameObject().Path());
    lcComp = lcNode ? FindComponent(*lcNode, "LodController") : nullptr;
    if (!lcComp) {
        error = "the LodController's node went missing";
        return false;
    }
    Json& f = Fields(*lcComp);
    f["lodAreas_obj"] = Paths(lc->lodAreas_obj);
    f["req_mes"] = Vec(lc->req_mes);
    f["start_pos"] = Vec(lc->start_pos);
    f["rounded_obj_num"] = Vec(lc->rounded_obj_num);
    f["lx"] = lc->lx;
    f["fixed_x"] = lc->fixed_x;
    f["fixed_z"] = lc->fixed_z;
    if (!f.contains("lodInfos") || !f["lodInfos"].is_array()) f["lodInfos"] = Json::array();
    // Missing entries are padded with empty objects: one stored entry and three live ones add one
    // object at i = 1 and one at i = 2. Only special_objects is set, so the other keys of an
    // existing entry survive.
    for (size_t i = 0; i < lc->lodInfos.size(); ++i) {
        while (f["lodInfos"].size() <= i) f["lodInfos"].push_back(Json::object());
        f["lodInfos"][i]["special_objects"] = Paths(lc->lodInfos[i].special_objects);
    }
    // A strip outside the areas is written too, with the lod_area it already has.
    for (LandingStrip* strip : app.FindObjectsOfType<LandingStrip>(true)) {
        Json* node = FindNode(doc, strip->GetGameObject().Path());
        Json* comp = node ? FindComponent(*node, "LandingStrip") : nullptr;
        if (comp)
            Fields(*comp)["lod_area"] = strip->lod_area;
        else
            Log::Warning("LodGridAuthoring: the strip " + strip->GetGameObject().Path() + " is not a plain object of the file");
    }
    outText = doc.dump(1) + "\n";
    Log::Info("LodGridAuthoring: " + sceneName + ": " + std::to_string(lc->AreaCount()) + " areas");
    return true;
}

// The first argument without a leading "--" is the scene. A second bare name, an unknown option or
// an option without its value falls through to the usage error: "map1 --out" fails at "--out".
int RunLodGridAuthoring(const std::vector<std::string>& args, const std::function<void(App&)>& registerGame) {
    std::string scene, out, contentDir = DefaultContentDir();
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--content" && i + 1 < args.size())
            contentDir = args[++i];
        else if (args[i] == "--out" && i + 1 < args.size())
            out = args[++i];
        else if (scene.empty() && args[i].rfind("--", 0) != 0)
            scene = args[i];
        else {
            std::fprintf(stderr, "propwash: --author-lod SCENE [--out SCENE] [--content DIR]: unexpected '%s'\n",
                         args[i].c_str());
            return 2;
        }
    }
    if (scene.empty()) {
        std::fprintf(stderr, "propwash: --author-lod needs a scene name\n");
        return 2;
    }
    if (out.empty()) out = scene;
    AppOptions ao;
    ao.contentDir = contentDir;
    ao.prefsPath = ":memory:";
    App app(ao);
    App::Scope scope(app);
    RegisterEngineModules(app);
    if (registerGame) registerGame(app);
    std::string text, error;
    if (!LodGridAuthoring::Run(app, scene, text, error)) {
        std::fprintf(stderr, "propwash: --author-lod: %s\n", error.c_str());
        return 2;
    }
    // The cast needs no test here: Run has already succeeded, and it fails without a content
    // loader.
    auto* loader = dynamic_cast<ContentLoader*>(app.GetSceneSource());
    std::string path = loader->ScenePath(out);
    // Opened only after a successful run, because truncation would otherwise empty an existing
    // scene file on failure. Binary mode keeps the line ends as "\n".
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    // A failed open is caught here as well, since writing to an unopened stream leaves it in a
    // failed state.
    if (!file) {
        std::fprintf(stderr, "propwash: --author-lod: cannot write %s\n", path.c_str());
        return 2;
    }
    std::printf("propwash: --author-lod: wrote %s\n", path.c_str());
    return 0;
}

}  // namespace pw
