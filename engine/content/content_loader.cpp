/*
 * Turns authored JSON into scene objects, templates, text assets and layer names. A Builder makes
 * the object tree of one file in a first pass and queues each reference it meets; Resolve fills
 * them in a second pass, once the objects they may name exist. Scenes and templates share the
 * Builder, whose templates_ flag decides how objects are created and how paths are read. A
 * template's bases are merged as JSON before its Builder runs. RegisterContent hooks all this into
 * the App, and building a scene can come back through its template loader when an object is an
 * instance.
 */
#include "engine/content/content_loader.h"

#include "engine/content/content_json.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace pw {

// Binary mode keeps line ends as they are in the file. An empty file is a success with an empty
// `out`; when the file cannot be opened, `out` is not touched.
bool ReadTextFile(const std::string& path, std::string& out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    std::ostringstream ss;
    ss << f.rdbuf();
    out = ss.str();
    return true;
}

namespace {

// Builds one file's object trees, then resolves the references in their fields.
class Builder {
public:
    Builder(App& app, std::string file, bool templates) : app_(app), file_(std::move(file)), templates_(templates) {}

    GameObject* BuildObject(const Json& j, Transform* parent, const std::string& parentPath);
    void Resolve();
    const std::vector<GameObject*>& Roots() const { return roots_; }
    int Errors() const { return errors_; }

    // Besides logging, this counts: LoadSceneText returns false once errors_ is above 0. Warning
    // leaves the count alone, so a scene with warnings only still loads as true.
    void Error(const std::string& objectPath, const std::string& field, const std::string& message) {
        std::string line = "content: " + file_;
        if (!objectPath.empty()) line += ": object '" + objectPath + "'";
        if (!field.empty()) line += " field '" + field + "'";
        Log::Error(line + ": " + message);
        ++errors_;
    }
    void Warning(const std::string& objectPath, const std::string& field, const std::string& message) {
        Log::Warning("content: " + file_ + ": object '" + objectPath + "' field '" + field + "': " + message);
    }

private:
    // The spec is a copy, so it does not depend on the JSON it was read from, but `ref` is a plain
    // address inside a component. That component has to stay alive and in place until Resolve has
    // run.
    struct Pending {
        RefBase* ref;
        Json spec;
        RefTargetOps ops;
        std::string objectPath;
        std::string field;
    };

    void ApplyFields(Component& c, const TypeInfo& type, const Json& fields, const std::string& path);
    void ApplyTransform(GameObject& go, const Json& j, const std::string& path);
    GameObject* BuildInstance(const Json& j, Transform* parent, const std::string& path);
    GameObject* FindByPath(const std::string& path) const;
    FieldContext Context(const std::string& objectPath, const std::string& field);

    App& app_;
    std::string file_;
    bool templates_;
    std::vector<GameObject*> roots_;
    std::vector<Pending> pending_;
    int errors_ = 0;
    // Made once per file, not once per object.
    std::shared_ptr<const ValueOps> vectorOps_ = MakeValueOps<Vector3>();
    std::shared_ptr<const ValueOps> rotationOps_ = MakeValueOps<Quaternion>();
};

// A root has an empty parent path and gets no leading slash: "" and "World" give "World", then
// "World" and "Runway" give "World/Runway", the form that references use too.
std::string Join(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + "/" + name;
}

// The context hands out a callback instead of a target, because a field may name an object further
// down the file. Path and field name are captured by value so that an error found in Resolve can
// still say where the reference stood.
FieldContext Builder::Context(const std::string& objectPath, const std::string& field) {
    FieldContext ctx;
    ctx.layers = &app_.Layers();
    ctx.deferRef = [this, objectPath, field](RefBase& ref, const Json& spec, const RefTargetOps& ops) {
        pending_.push_back({&ref, spec, ops, objectPath, field});
    };
    return ctx;
}

// `type` must describe `c`, since the field addresses are worked out from type.self. A bad field
// is logged and the loop goes on, so one mistake does not cost the component its other fields.
void Builder::ApplyFields(Component& c, const TypeInfo& type, const Json& fields, const std::string& path) {
    if (!fields.is_object()) {
        Error(path, "", "the fields of " + type.name + " must be an object, not " + detail::JsonTypeName(fields));
        return;
    }
    void* self = type.self(&c);
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        std::string fieldName = type.name + "." + it.key();
        const FieldInfo* f = type.FindField(it.key());
        if (!f) {
            Error(path, fieldName, "unknown field");
            continue;
        }
        FieldContext ctx = Context(path, fieldName);
        std::string err;
        if (!f->ops->FromJson(f->address(self), it.value(), ctx, err)) Error(path, fieldName, err);
    }
}

// Keys that are absent leave the object as it is, which lets a template instance keep the
// template's own scale, tag or layer when the scene sets only a position.
void Builder::ApplyTransform(GameObject& go, const Json& j, const std::string& path) {
    static const char* const kKeys[] = {"position", "rotation", "scale"};
    // An empty context will do here: positions, rotations and scales contain no layer names and no
    // references to defer.
    FieldContext ctx;
    for (const char* key : kKeys) {
        if (!j.contains(key)) continue;
        std::string err;
        Transform& t = go.GetTransform();
        if (std::string(key) == "rotation") {
            Quaternion q = t.LocalRotation();
            if (rotationOps_->FromJson(&q, j[key], ctx, err)) t.SetLocalRotation(q);
            else Error(path, key, err);
        } else {
            // Rotation was handled above, so the first letter is enough to tell "position" from
            // "scale".
            Vector3 v = key[0] == 'p' ? t.LocalPosition() : t.LocalScale();
            if (!vectorOps_->FromJson(&v, j[key], ctx, err)) {
                Error(path, key, err);
                continue;
            }
            if (key[0] == 'p') t.SetLocalPosition(v);
            else t.SetLocalScale(v);
        }
    }
    if (j.contains("tag")) {
        if (j["tag"].is_string()) go.tag = j["tag"].get<std::string>();
        else Error(path, "tag", "expected a string");
    }
    if (j.contains("layer")) {
        const Json& l = j["layer"];
        // The layer stays -1 for any value that is neither an integer nor a string, so 8.5 or true
        // ends in the same error as a number out of range.
        int layer = -1;
        if (l.is_number_integer()) layer = int(l.get<int64_t>());
        else if (l.is_string()) layer = app_.Layers().NameToLayer(l.get<std::string>());
        if (layer < 0 || layer >= kLayerCount) Error(path, "layer", "unknown layer " + BriefJson(l));
        else go.SetLayer(layer);
    }
    if (j.contains("active")) {
        if (j["active"].is_boolean()) go.SetActive(j["active"].get<bool>());
        else Error(path, "active", "expected a bool");
    }
}

// Takes the parent's path, not the object's own, because the final name may come from the template
// and is known only after loading. Errors before that point therefore name the parent.
GameObject* Builder::BuildInstance(const Json& j, Transform* parent, const std::string& parentPath) {
    const Json& t = j["template"];
    if (!t.is_string()) {
        Error(parentPath, "template", "expected a resource path");
        return nullptr;
    }
    if (templates_) {
        Error(parentPath, "template", "templates cannot contain template instances yet");
        return nullptr;
    }
    std::string tpath = t.get<std::string>();
    // Load can also return other resources, such as a TextAsset; the cast turns those into null,
    // so they are reported as a missing template. A template loaded here has had its references
    // resolved by its own Builder before it is copied.
    auto* original = dynamic_cast<GameObject*>(app_.GetResources().Load(tpath));
    if (!original) {
        Error(parentPath, "template", "no template at \"" + tpath + "\"");
        return nullptr;
    }
    GameObject* go = app_.Instantiate(*original, parent);
    if (!go) return nullptr;
    // An unnamed instance takes the template's name: under "World", an instance of a template
    // whose root is "Plane" is reported as "World/Plane".
    go->name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : original->name;
    std::string path = Join(parentPath, go->name);
    ApplyTransform(*go, j, path);
    // Overrides run before the scene's extra children are built, so their paths reach only objects
    // that came with the template. An empty or absent path means the root of the instance.
    if (j.contains("overrides")) {
        const Json& ov = j["overrides"];
        if (!ov.is_array()) Error(path, "overrides", "expected a list");
        else
            for (auto& o : ov) {
                if (!o.is_object() || !o.contains("type") || !o["type"].is_string()) {
                    Error(path, "overrides", "each override needs a \"type\"");
                    continue;
                }
                std::string sub = o.contains("path") && o["path"].is_string() ? o["path"].get<std::string>() : "";
                GameObject* target = go;
                if (!sub.empty()) {
                    Transform* tr = go->GetTransform().Find(sub);
                    target = tr ? &tr->GetGameObject() : nullptr;
                }
                if (!target) {
                    Error(path, "overrides", "no object at \"" + sub + "\" in the template");
                    continue;
                }
                std::string typeName = o["type"].get<std::string>();
                Component* c = target->GetComponentByName(typeName);
                if (!c) {
                    Error(Join(path, sub), "overrides", "no " + typeName + " on the object");
                    continue;
                }
                // The fields are looked up in the component's own type info. References in them go
                // through this scene's Builder, so their paths start at the scene root and not at
                // the template's.
                if (o.contains("fields")) ApplyFields(*c, *c->Type(), o["fields"], Join(path, sub));
            }
    }
    if (j.contains("children") && j["children"].is_array())
        for (auto& child : j["children"]) BuildObject(child, &go->GetTransform(), path);
    return go;
}

// Recurses over the children, parents first. Null comes back only for a value that is not an
// object or for an instance that could not be made; an unknown key or a bad component is logged
// and the object is still built.
GameObject* Builder::BuildObject(const Json& j, Transform* parent, const std::string& parentPath) {
    if (!j.is_object()) {
        Error(parentPath, "", "an object must be a JSON object, not " + detail::JsonTypeName(j));
        return nullptr;
    }
    static const char* const kKnown[] = {"name", "tag", "layer", "active", "position", "rotation", "scale",
                                         "components", "children", "template", "overrides", "comment"};
    std::string name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "GameObject";
    std::string path = Join(parentPath, name);
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const char* k : kKnown) known |= it.key() == k;
        if (!known) Error(path, it.key(), "unknown key");
    }
    if (j.contains("name") && !j["name"].is_string()) Error(path, "name", "expected a string");

    GameObject* go = nullptr;
    if (j.contains("template")) {
        go = BuildInstance(j, parent, parentPath);
        // Only objects without a parent are roots, the starting points of FindByPath. A failed
        // instance is null and must stay out of the list, which is read without null checks.
        if (go && !parent) roots_.push_back(go);
        return go;
    }
    go = templates_ ? &app_.CreateTemplate(name, parent) : &app_.CreateObject(name, parent);
    if (!parent) roots_.push_back(go);
    // This runs before the components are added, so they join an object that already has its
    // place, layer and active state.
    ApplyTransform(*go, j, path);

    if (j.contains("components")) {
        const Json& list = j["components"];
        if (!list.is_array()) Error(path, "components", "expected a list");
        else
            for (auto& cj : list) {
                if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
                    Error(path, "components", "each component needs a \"type\" name");
                    continue;
                }
                std::string typeName = cj["type"].get<std::string>();
                const TypeInfo* type = app_.Types().Find(typeName);
                // A registered type without a factory cannot be created from content and is
                // reported like an unknown one.
                if (!type || !type->factory) {
                    Error(path, "components", "unknown component type '" + typeName + "'");
                    continue;
                }
                if (typeName == "Transform") {
                    Error(path, "components", "the Transform is set with position, rotation and scale");
                    continue;
                }
                for (auto it = cj.begin(); it != cj.end(); ++it)
                    if (it.key() != "type" && it.key() != "fields" && it.key() != "enabled")
                        Error(path, typeName + "." + it.key(), "unknown key");
                // The check comes before the factory call, so the second component's fields are
                // never read. In a list with two Rigidbody entries the first one stands, and the
                // warning does not make the load fail.
                if (type->onePerObject && go->GetComponentByName(typeName)) {
                    Warning(path, "components", "a second " + typeName + " is left out: an object holds one");
                    continue;
                }
                std::unique_ptr<Component> c = type->factory();
                // The fields and the enabled state are set while the component is still detached,
                // so it is complete when it joins the object. Moving the unique_ptr later hands
                // over ownership but not a new address, which keeps the queued references valid.
                if (cj.contains("fields")) ApplyFields(*c, *type, cj["fields"], path);
                if (cj.contains("enabled")) {
                    // Only a Behaviour can be switched on or off; for other components a bool is
                    // accepted and changes nothing.
                    auto* b = dynamic_cast<Behaviour*>(c.get());
                    if (!cj["enabled"].is_boolean()) Error(path, typeName + ".enabled", "expected a bool");
                    else if (b) b->SetEnabled(cj["enabled"].get<bool>());
                }
                go->AddComponentInstance(std::move(c), type, type->callbacks);
            }
    }
    if (j.contains("children")) {
        const Json& kids = j["children"];
        if (!kids.is_array()) Error(path, "children", "expected a list");
        else
            for (auto& child : kids) BuildObject(child, &go->GetTransform(), path);
    }
    return go;
}

// In a template the path starts below the root: "Body/Wing" is looked up from it, and "" or "." is
// the root itself. In a scene the first name picks a root: "World/Runway" finds root "World", then
// "Runway" under it.
GameObject* Builder::FindByPath(const std::string& path) const {
    if (templates_) {
        if (roots_.empty()) return nullptr;
        if (path.empty() || path == ".") return roots_.front();
        Transform* t = roots_.front()->GetTransform().Find(path);
        return t ? &t->GetGameObject() : nullptr;
    }
    size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    for (GameObject* r : roots_) {
        if (r->IsDestroyed() || r->name != first) continue;
        if (slash == std::string::npos) return r;
        // When the rest of the path is not found, the search goes on, so a later root of the same
        // name can still match.
        if (Transform* t = r->GetTransform().Find(path.substr(slash + 1))) return &t->GetGameObject();
    }
    // Objects kept from an earlier scene can be named too.
    if (slash == std::string::npos)
        for (GameObject* r : app_.RootObjects())
            if (r->IsKeptAcrossLoads() && r->name == first) return r;
    return nullptr;
}

// Must run after the whole file is built, so that a reference can point forward as well as back. A
// reference that fails is logged and skipped, and the rest are still tried.
void Builder::Resolve() {
    for (auto& p : pending_) {
        Object* target = nullptr;
        std::string what;
        if (p.spec.is_object() && p.spec.contains("resource")) {
            if (!p.spec["resource"].is_string()) {
                Error(p.objectPath, p.field, "a resource reference names a path");
                continue;
            }
            what = "resource \"" + p.spec["resource"].get<std::string>() + "\"";
            // This may load a template and so run another Resolve, but on a Builder of its own;
            // pending_ does not grow while this loop walks it.
            target = app_.GetResources().Load(p.spec["resource"].get<std::string>());
            if (!target) {
                Error(p.objectPath, p.field, "no " + what);
                continue;
            }
            // A path can lead to a resource of any class, so the type is tested before the
            // reference is set.
            if (!p.ops.accepts(target)) {
                Error(p.objectPath, p.field, what + " is not a " + DemangledClassName(*p.ops.type));
                continue;
            }
        } else {
            std::string path;
            if (p.spec.is_string()) path = p.spec.get<std::string>();
            else if (p.spec.is_object() && p.spec.contains("path") && p.spec["path"].is_string())
                path = p.spec["path"].get<std::string>();
            else {
                Error(p.objectPath, p.field, "a reference is a path or {\"resource\": path}");
                continue;
            }
            GameObject* go = FindByPath(path);
            if (!go) {
                Error(p.objectPath, p.field, "no object at path '" + path + "'");
                continue;
            }
            // The field's type decides what is taken from the object, for instance one of its
            // components. Without pickOn a path cannot serve that type and ends in the error
            // below.
            target = p.ops.pickOn ? p.ops.pickOn(*go) : nullptr;
            if (!target) {
                Error(p.objectPath, p.field, "no " + DemangledClassName(*p.ops.type) + " on '" + path + "'");
                continue;
            }
        }
        RefAccess::Set(*p.ref, target);
    }
    pending_.clear();
}

}  // namespace

std::string ContentLoader::ScenePath(const std::string& name) const { return dir_ + "/Scenes/" + name + ".json"; }

// Refuses ".." anywhere in the name, so "a..b" is turned down as well as "../x". The error_code
// overload makes a failing file system a plain false instead of an exception.
bool ContentLoader::Exists(App&, const std::string& name) {
    if (name.empty() || name.find("..") != std::string::npos) return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(ScenePath(name), ec);
}

bool ContentLoader::Load(App& app, const std::string& name) {
    std::string text;
    std::string file = "Scenes/" + name + ".json";
    unreadable_.clear();
    if (!Exists(app, name) || !ReadTextFile(ScenePath(name), text)) {
        Log::Error("content: scene '" + name + "' not found (" + file + ")");
        unreadable_ = file + " cannot be read";
        return false;
    }
    return LoadSceneText(app, text, file);
}

bool ContentLoader::LoadSceneText(App& app, const std::string& text, const std::string& file) {
    Json j;
    // Cleared here as well as in Load, because this can be called directly with text. A later
    // false with an empty unreadable_ means that the scene was built but had errors.
    unreadable_.clear();
    if (!ParseContentJson(text, file, j)) {
        unreadable_ = file + " is not valid JSON";
        return false;
    }
    // Points into `j`, which must therefore live until the last object is built. Both {"objects":
    // [...]} and a bare list are accepted.
    const Json* objects = nullptr;
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it)
            if (it.key() != "objects" && it.key() != "comment" && it.key() != "name")
                Log::Error("content: " + file + ": unknown key '" + it.key() + "'");
        if (j.contains("objects")) objects = &j["objects"];
    } else if (j.is_array()) {
        objects = &j;
    }
    if (!objects || !objects->is_array()) {
        Log::Error("content: " + file + ": a scene is {\"objects\": [...]}");
        unreadable_ = file + " is not a scene";
        return false;
    }
    App::Scope scope(app);
    Builder b(app, file, false);
    app.BeginBatch();
    for (auto& o : *objects) b.BuildObject(o, nullptr, "");
    // References are set before the batch ends, so what the batch holds back until EndBatch finds
    // them filled.
    b.Resolve();
    app.EndBatch();
    return b.Errors() == 0;
}

namespace {

// A chain of bases longer than this is taken for a loop.
constexpr int kMaxTemplateBases = 8;

// Replaces a template's "base" by the base's tree with the template laid over it (the base may
// have a base of its own). A base that cannot be used is one error line; the template is then
// built without it.
void ExpandBase(App& app, Json& j, const std::string& file, int depth) {
    if (!j.is_object() || !j.contains("base")) return;
    // The name is copied because erase destroys the original. The key goes before any check, so
    // that a template whose base fails is still built and does not report "base" as an unknown
    // key.
    Json baseName = j["base"];
    j.erase("base");
    auto fail = [&](const std::string& why) { Log::Error("content: " + file + ": field 'base': " + why); };
    if (!baseName.is_string() || baseName.get<std::string>().empty()) return fail("expected a template path");
    std::string path = baseName.get<std::string>();
    if (path.find("..") != std::string::npos) return fail("\"" + path + "\" leaves the resources");
    // The template itself runs at depth 0, so up to eight bases are read and a ninth is refused. A
    // template that names itself stops there too, with an error line instead of endless recursion.
    if (depth >= kMaxTemplateBases)
        return fail("bases nest deeper than " + std::to_string(kMaxTemplateBases) + " (a loop?)");
    std::string baseFile = "Resources/" + path + ".json";
    std::string text;
    Json base;
    if (!ReadTextFile(app.GetResources().ResourceDir() + "/" + path + ".json", text))
        return fail("no template at \"" + path + "\"");
    if (!ParseContentJson(text, baseFile, base) || !base.is_object()) return fail("\"" + path + "\" is not a template");
    // The base is expanded before the merge, so the nearest template wins: with CubGun on Cub on
    // Plane, Cub is laid over Plane first and CubGun over the result. If an inner base fails, the
    // outer ones still merge.
    ExpandBase(app, base, baseFile, depth + 1);
    j = MergeContentJson(base, j);
}

}  // namespace

// Null means that the text could not be parsed or the root could not be built. Errors further down
// are only logged, and the root is returned all the same.
GameObject* ContentLoader::LoadTemplateText(App& app, const std::string& text, const std::string& file) {
    Json j;
    if (!ParseContentJson(text, file, j)) return nullptr;
    ExpandBase(app, j, file, 0);
    App::Scope scope(app);
    Builder b(app, file, true);
    GameObject* root = b.BuildObject(j, nullptr, "");
    b.Resolve();
    return root;
}

bool ContentLoader::LoadLayerTable(App& app) {
    std::string text;
    std::string path = dir_ + "/tables/layers.json";
    if (!ReadTextFile(path, text)) return true;  // the built-in names stand
    return LoadLayerTableText(app, text, "tables/layers.json");
}

// Bad entries are skipped and the good ones still take effect: {"8": "Player", "x": "Enemy"} names
// layer 8 and returns false.
bool ContentLoader::LoadLayerTableText(App& app, const std::string& text, const std::string& file) {
    Json j;
    if (!ParseContentJson(text, file, j)) return false;
    if (!j.is_object() || !j.contains("layers") || !j["layers"].is_object()) {
        Log::Error("content: " + file + ": expected {\"layers\": {\"8\": \"Player\", ...}}");
        return false;
    }
    bool ok = true;
    for (auto it = j["layers"].begin(); it != j["layers"].end(); ++it) {
        int index = LayerIndexFromText(it.key());
        std::string why = index < 0 ? "the key is not a layer number 0 to " + std::to_string(kLayerCount - 1)
                          : !it.value().is_string() ? "the name is not a string"
                                                    : "";
        if (!why.empty()) {
            // The key is wrapped in a Json string so that BriefJson quotes it and cuts it when it
            // is long.
            Log::Error("content: " + file + ": bad layer entry " + BriefJson(Json(it.key())) + ": " + why + "; skipped");
            ok = false;
            continue;
        }
        app.Layers().SetName(index, it.value().get<std::string>());
    }
    return ok;
}

void RegisterContent(App& app, const std::string& contentDir) {
    auto loader = std::make_unique<ContentLoader>(contentDir);
    // Taken before the move, which leaves `loader` empty. The template loader below keeps this
    // pointer, so the App has to hold on to this scene source for as long as it uses its resource
    // loaders.
    ContentLoader* raw = loader.get();
    app.SetSceneSource(std::move(loader));
    app.GetResources().SetContentRoot(contentDir);
    // Loaded at once, since scenes and templates look up layers by name while they are built.
    raw->LoadLayerTable(app);
    // Templates: Resources/<path>.json
    app.GetResources().AddLoader([raw](App& a, const std::string& path) -> Object* {
        if (path.find("..") != std::string::npos) return nullptr;
        std::string file = a.GetResources().ResourceDir() + "/" + path + ".json";
        std::string text;
        // A missing file gives null without a log line; the caller reports it, as BuildInstance
        // and Resolve do with the object's path.
        if (!ReadTextFile(file, text)) return nullptr;
        return raw->LoadTemplateText(a, text, "Resources/" + path + ".json");
    });
    // Texts: Resources/<path>.txt
    app.GetResources().AddLoader([](App& a, const std::string& path) -> Object* {
        if (path.find("..") != std::string::npos) return nullptr;
        std::string text;
        if (!ReadTextFile(a.GetResources().ResourceDir() + "/" + path + ".txt", text)) return nullptr;
        auto asset = std::make_unique<TextAsset>();
        size_t slash = path.rfind('/');
        // The asset is named after the last part of its path: "Texts/Intro" becomes "Intro".
        asset->name = slash == std::string::npos ? path : path.substr(slash + 1);
        asset->text = std::move(text);
        return a.GetResources().Adopt(std::move(asset));
    });
}

}  // namespace pw
