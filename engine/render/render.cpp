/*
 * Connects rendering to an App: registration adds the RenderSystem, the component types and two
 * loaders. Each loader turns a resource path into a file under the content's Resources folder,
 * builds the object and hands it to the App's resources. Null means that no object was loaded for
 * the path.
 */
#include "engine/render/render.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/app.h"

namespace pw {

namespace {

// The resources' own content root wins over the contentDir option. With neither set the result is
// empty, so the loaders stop instead of probing "/Resources" at the filesystem root.
std::string ResourceFolder(App& app) {
    std::string root = app.GetResources().ContentRoot();
    if (root.empty()) root = app.Options().contentDir;
    return root.empty() ? std::string() : root + "/Resources";
}

std::string LastSegment(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

Object* LoadTexture(App& app, const std::string& path) {
    std::string dir = ResourceFolder(app);
    if (dir.empty()) return nullptr;
    // The order decides between files that share a stem: .png wins over .jpg. A file that exists
    // but fails to load ends the search, so later extensions are not tried.
    for (const char* ext : {".png", ".jpg", ".jpeg"}) {
        std::string file = dir + "/" + path + ext;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        std::string error;
        auto tex = LoadTexture2DFile(file, LastSegment(path), error);
        if (!tex) {
            Log::Error("Texture \"" + path + "\": " + error);
            return nullptr;
        }
        return app.GetResources().Adopt(std::move(tex));
    }
    return nullptr;
}

Object* LoadMaterial(App& app, const std::string& path) {
    std::string dir = ResourceFolder(app);
    if (dir.empty()) return nullptr;
    // LoadAll names files by stem, so "x.material" also reaches "x.material.json".
    constexpr std::string_view kSuffix = ".material";
    // Both "ui/glow" and "ui/glow.material" open "ui/glow.material.json", and both name the
    // material "glow".
    bool hasSuffix = path.size() > kSuffix.size() && path.compare(path.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0;
    std::string file = dir + "/" + path + (hasSuffix ? ".json" : ".material.json");
    std::ifstream in(file, std::ios::binary);
    if (!in) return nullptr;
    std::stringstream text;
    text << in.rdbuf();
    auto m = MaterialFromJson(app, text.str(), file);
    std::string name = LastSegment(path);
    if (hasSuffix) name.resize(name.size() - kSuffix.size());
    m->name = name;
    return app.GetResources().Adopt(std::move(m));
}

}  // namespace

RenderSystem* GetRenderSystem(App& app) { return app.GetSystem<RenderSystem>(); }

void RegisterRender(App& app) {
    // Returning here also keeps the two loaders from being added twice.
    if (app.GetSystem<RenderSystem>()) return;
    app.AddSystem(std::make_unique<RenderSystem>(app));
    TypeRegistry& types = app.Types();
    PW_TYPE(types, Camera);
    PW_TYPE(types, MeshFilter);
    PW_TYPE(types, MeshRenderer);
    PW_TYPE(types, SkinnedMeshRenderer);
    PW_TYPE(types, LineRenderer);
    PW_TYPE(types, TrailRenderer);
    PW_TYPE(types, Projector);
    PW_TYPE(types, Light);
    PW_TYPE(types, TextMesh);
    PW_TYPE(types, UIText);
    PW_TYPE(types, ParticleSystem);
    app.GetResources().AddLoader(&LoadTexture);
    app.GetResources().AddLoader(&LoadMaterial);
}

}  // namespace pw
