// Resources by path ("Vehicles/" + name): templates (scene object trees that are never awoken) and
// assets (clips, texts, ...). Loaders are registered by the modules that know a kind of file; a
// path is loaded once and cached for the App's life.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"

namespace pw {

class App;

// A loaded resource that is not a scene object.
class Asset : public Object {
public:
    std::string name;
    const std::string& Name() const override { return name; }
};

// A text resource ("BuildNumber").
class TextAsset final : public Asset {
public:
    std::string text;
};

class Resources {
public:
    // A loader returns the object it made for the path, or null when the path is not its kind.
    using Loader = std::function<Object*(App& app, const std::string& path)>;

    explicit Resources(App& app) : app_(app) {}
    void SetContentRoot(std::string dir) { root_ = std::move(dir); }
    const std::string& ContentRoot() const { return root_; }
    // The folder resources live in: <content root>/Resources.
    std::string ResourceDir() const { return root_ + "/Resources"; }

    void AddLoader(Loader loader) { loaders_.push_back(std::move(loader)); }
    Object* Load(const std::string& path);
    template <class T>
    T* Load(const std::string& path) { return dynamic_cast<T*>(Load(path)); }
    // Every resource of type T under a folder ("Music"), loaded on demand, in name order.
    std::vector<Object*> LoadAll(const std::string& folder);
    // Takes ownership of an asset made by a loader.
    Asset* Adopt(std::unique_ptr<Asset> asset);
    // Forgets a path so the next Load reads it again (tests, tools).
    void Forget(const std::string& path) { cache_.erase(path); }
    // Drops nothing: resources stay cached for the App's life (the content is small).
    void UnloadUnusedAssets() {}

private:
    App& app_;
    std::string root_;
    std::vector<Loader> loaders_;
    std::unordered_map<std::string, Ref<Object>> cache_;
    std::vector<std::unique_ptr<Asset>> owned_;
};

}  // namespace pw
