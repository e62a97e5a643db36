/*
 * Stores a material's properties and builds materials from JSON. The main colour and main texture
 * have fields of their own, and the accessors send their reserved names there; other names go to
 * maps, one per kind of value. MaterialFromJson starts from a default material and overwrites it
 * key by key, so a bad entry costs one error line and the rest still loads.
 */
#include "engine/render/material.h"

#include <nlohmann/json.hpp>

#include "engine/content/content_json.h"
#include "engine/core/app.h"

namespace pw {

namespace {
constexpr std::string_view kMainColor = "_Color";
constexpr std::string_view kMainTex = "_MainTex";
}  // namespace

void Material::SetColor(std::string_view p, Color c) {
    // The reserved name never enters the map, so the public field and the named property cannot
    // disagree.
    if (p == kMainColor) color = c;
    else colors_.insert_or_assign(std::string(p), c);
}

Color Material::GetColor(std::string_view p) const {
    if (p == kMainColor) return color;
    auto it = colors_.find(p);
    return it == colors_.end() ? Color::Black() : it->second;
}

// No name is reserved for floats: even "_Color" set here goes to the float map and leaves the main
// colour alone.
void Material::SetFloat(std::string_view p, float value) { floats_.insert_or_assign(std::string(p), value); }

float Material::GetFloat(std::string_view p) const {
    auto it = floats_.find(p);
    return it == floats_.end() ? 0.0f : it->second;
}

void Material::SetTexture(std::string_view p, Texture2D* texture) {
    // A slot holds texture, offset and scale together, and operator[] makes it on first use.
    // Setting one part leaves the other two as they were, or at null, (0, 0) and (1, 1) in a new
    // slot.
    if (p == kMainTex) mainTexture = texture;
    else textures_[std::string(p)].texture = texture;
}

Texture2D* Material::GetTexture(std::string_view p) const {
    if (p == kMainTex) return mainTexture.Get();
    auto it = textures_.find(p);
    // Null can mean that the name is unknown, or that its slot was made by setting only an offset
    // or scale.
    return it == textures_.end() ? nullptr : it->second.texture.Get();
}

void Material::SetTextureOffset(std::string_view p, Vector2 offset) {
    if (p == kMainTex) mainTextureOffset = offset;
    else textures_[std::string(p)].offset = offset;
}

Vector2 Material::GetTextureOffset(std::string_view p) const {
    if (p == kMainTex) return mainTextureOffset;
    auto it = textures_.find(p);
    return it == textures_.end() ? Vector2{0, 0} : it->second.offset;
}

void Material::SetTextureScale(std::string_view p, Vector2 scale) {
    if (p == kMainTex) mainTextureScale = scale;
    else textures_[std::string(p)].scale = scale;
}

Vector2 Material::GetTextureScale(std::string_view p) const {
    if (p == kMainTex) return mainTextureScale;
    auto it = textures_.find(p);
    return it == textures_.end() ? Vector2{1, 1} : it->second.scale;
}

bool Material::HasProperty(std::string_view p) const {
    // The two reserved names count as present even when the main texture is null. A name also
    // counts if only a texture offset or scale was set for it.
    return p == kMainColor || p == kMainTex || colors_.count(p) || floats_.count(p) || textures_.count(p);
}

void Material::CopyPropertiesFrom(const Material& o) {
    shader = o.shader;
    color = o.color;
    mainTexture = o.mainTexture.Get();
    mainTextureOffset = o.mainTextureOffset;
    mainTextureScale = o.mainTextureScale;
    renderQueue = o.renderQueue;
    // The maps are replaced, not merged: a named property that only this material had is gone
    // afterwards.
    colors_ = o.colors_;
    floats_ = o.floats_;
    textures_ = o.textures_;
}

std::unique_ptr<Material> Material::Clone(std::string newName) const {
    auto m = std::make_unique<Material>();
    // The copy points at the same main texture; the texture itself is not duplicated.
    m->CopyPropertiesFrom(*this);
    m->name = std::move(newName);
    return m;
}

std::unique_ptr<Material> MaterialFromJson(App& app, const std::string& text, const std::string& file) {
    auto m = std::make_unique<Material>();
    Json j;
    // From here on the result is never null: text that does not parse gives the default material.
    if (!ParseContentJson(text, file, j)) return m;  // one error line naming the file
    if (!j.is_object()) {
        Log::Error("Material " + file + ": not a JSON object; using the default material");
        return m;
    }
    FieldContext ctx;
    auto colorOps = MakeValueOps<Color>();
    auto vec2Ops = MakeValueOps<Vector2>();
    auto bad = [&](const std::string& key, const std::string& why) {
        Log::Error("Material " + file + ": \"" + key + "\": " + why);
    };
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = it.value();
        std::string error;
        if (key == "shader") {
            if (v.is_string()) m->shader = v.get<std::string>();
            else bad(key, "expected a string");
        } else if (key == "color") {
            if (!colorOps->FromJson(&m->color, v, ctx, error)) bad(key, error);
        } else if (key == "mainTexture") {
            // An explicit null means no texture and is not an error.
            if (v.is_null()) continue;
            if (!v.is_string()) {
                bad(key, "expected a resource path");
                continue;
            }
            auto* tex = app.GetResources().Load<Texture2D>(v.get<std::string>());
            // The field is set only when the load gives a texture, so a wrong path leaves it null
            // and is reported with the path.
            if (tex) m->mainTexture = tex;
            else bad(key, "no texture at \"" + v.get<std::string>() + "\"");
        } else if (key == "mainTextureOffset") {
            if (!vec2Ops->FromJson(&m->mainTextureOffset, v, ctx, error)) bad(key, error);
        } else if (key == "mainTextureScale") {
            if (!vec2Ops->FromJson(&m->mainTextureScale, v, ctx, error)) bad(key, error);
        } else if (key == "renderQueue") {
            // A number written with a fraction, such as 2000.0, is not an integer to the JSON
            // library and is refused.
            if (v.is_number_integer()) m->renderQueue = v.get<int>();
            else bad(key, "expected an integer");
        } else if (key == "colors") {
            if (!v.is_object()) {
                bad(key, "expected an object of colours by name");
                continue;
            }
            for (auto c = v.begin(); c != v.end(); ++c) {
                Color col;
                std::string e;
                // Parsed into a temporary first, so a bad colour adds no entry. Going through
                // SetColor means "_Color" listed here writes the same main colour as the "color"
                // key, and whichever is visited later wins.
                if (colorOps->FromJson(&col, c.value(), ctx, e)) m->SetColor(c.key(), col);
                else bad(key + "." + c.key(), e);
            }
        } else if (key == "floats") {
            if (!v.is_object()) {
                bad(key, "expected an object of numbers by name");
                continue;
            }
            for (auto f = v.begin(); f != v.end(); ++f) {
                // Whole numbers pass too: 1 is stored as 1.0f. Errors name the nested entry, as in
                // "floats._Glossiness".
                if (f.value().is_number()) m->SetFloat(f.key(), f.value().get<float>());
                else bad(key + "." + f.key(), "expected a number");
            }
        } else {
            bad(key, "unknown key");
        }
    }
    return m;
}

}  // namespace pw
