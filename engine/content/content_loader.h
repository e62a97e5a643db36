// Loading of authored content: JSON scenes (content/Scenes/<name>.json), templates
// (content/Resources/<path>.json, loaded by path as resources) and text resources
// (content/Resources/<path>.txt). A scene or template is a tree of objects:
//
//   {"name": "Plane", "tag": "Player", "layer": "Player" | 8, "active": true,
//    "position": [x, y, z], "rotation": [ex, ey, ez] (Euler degrees) | [x, y, z, w], "scale": [...],
//    "components": [{"type": "Rigidbody", "enabled": true, "fields": {"mass": 2}}],
//    "children": [ ...objects... ]}
//
// An object may instead be an instance of a template: {"template": "Vehicles/Plane", "name": ...,
// "position": ..., "overrides": [{"path": "Body/Wing", "type": "BoxCollider", "fields": {...}}]}.
// A template may be built on another: {"base": "Vehicles/Cub", "name": "CubGun", ...} is the base's
// tree with this one laid over it (MergeContentJson in content_json.h says how the two meet).
// References in fields name an object by its path from the scene root ("World/Runway"; inside a
// template, from the template's root, "" being the root itself), a component of the field's type
// on that object, or a resource: {"resource": "SoundFx/beep"}.
//
// Bad content never stops a load: a malformed file, an unknown type or field, a wrong value type
// or a dangling reference gives one error line naming the file, the object path and the field,
// and loading goes on with the default. A missing scene fails that load with a clear error.
// The text goes through ParseContentJson (content_json.h): a file nested deeper than 100 levels is
// refused, a key given twice in one object warns, and so does a second component of a kind an
// object holds one of (a Rigidbody), which is left out. Layer table keys are plain digits 0-31.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/app.h"

namespace pw {

class ContentLoader final : public SceneSource {
public:
    explicit ContentLoader(std::string contentDir) : dir_(std::move(contentDir)) {}

    bool Exists(App& app, const std::string& name) override;
    bool Load(App& app, const std::string& name) override;

    // Builds a scene from JSON text inside a load batch (tests and tools). `file` names it in errors.
    bool LoadSceneText(App& app, const std::string& text, const std::string& file);
    // Builds a template (never awoken) from JSON text.
    GameObject* LoadTemplateText(App& app, const std::string& text, const std::string& file);

    // The layer names table (tables/layers.json: {"8": "Player", ...}); false when malformed.
    bool LoadLayerTable(App& app);
    // The same from text; `file` names it in errors.
    bool LoadLayerTableText(App& app, const std::string& text, const std::string& file);

    // Why the last scene load found no scene to build (a file that cannot be read, is not JSON or
    // is not a scene); "" when it built one, with errors or not.
    const std::string& LastUnreadable() const { return unreadable_; }

    const std::string& Dir() const { return dir_; }
    std::string ScenePath(const std::string& name) const;

private:
    std::string dir_;
    std::string unreadable_;
};

// Adds the content loader as the App's scene source and its resource loaders (templates, texts).
void RegisterContent(App& app, const std::string& contentDir);

// Reads a whole file; false when it cannot be read.
bool ReadTextFile(const std::string& path, std::string& out);

}  // namespace pw
