// Material: the look of a renderer: a shader name, a main colour ("_Color"), a main texture
// ("_MainTex") with its offset and scale, named colours, floats and textures, and a render queue.
// State only headless; a drawing backend maps the shader name and properties to its programs.
// Reading a property that was never set gives a default (black for colours, 0 for floats, null
// for textures) without an error. Materials load from "<path>.material.json" under Resources:
//   {"shader": "Diffuse", "color": [1, 0, 0, 1], "mainTexture": "Textures/grass",
//    "mainTextureOffset": [0, 0], "mainTextureScale": [4, 4], "renderQueue": 2000,
//    "colors": {"_EmissionColor": [0, 0, 0]}, "floats": {"_Glossiness": 0.5}}
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/resources.h"
#include "engine/math/math.h"
#include "engine/render/texture2d.h"

namespace pw {

class App;

class Material final : public Asset {
public:
    Material() = default;
    explicit Material(std::string shaderName) : shader(std::move(shaderName)) {}

    std::string shader = "Standard";
    Color color = Color::White();
    Ref<Texture2D> mainTexture;
    Vector2 mainTextureOffset{0, 0};
    Vector2 mainTextureScale{1, 1};
    int renderQueue = 2000;

    // "_Color" is `color`; other names are kept by name.
    void SetColor(std::string_view property, Color c);
    Color GetColor(std::string_view property) const;
    void SetFloat(std::string_view property, float value);
    float GetFloat(std::string_view property) const;
    void SetInt(std::string_view property, int value) { SetFloat(property, float(value)); }
    int GetInt(std::string_view property) const { return int(GetFloat(property)); }
    // "_MainTex" is `mainTexture` (and its offset and scale).
    void SetTexture(std::string_view property, Texture2D* texture);
    Texture2D* GetTexture(std::string_view property) const;
    void SetTextureOffset(std::string_view property, Vector2 offset);
    Vector2 GetTextureOffset(std::string_view property) const;
    void SetTextureScale(std::string_view property, Vector2 scale);
    Vector2 GetTextureScale(std::string_view property) const;
    bool HasProperty(std::string_view property) const;

    // Takes every property of another material (its name stays).
    void CopyPropertiesFrom(const Material& other);
    // A copy with every property, named `newName`.
    std::unique_ptr<Material> Clone(std::string newName) const;

    const std::map<std::string, Color, std::less<>>& Colors() const { return colors_; }
    const std::map<std::string, float, std::less<>>& Floats() const { return floats_; }

private:
    struct TextureSlot {
        Ref<Texture2D> texture;
        Vector2 offset{0, 0};
        Vector2 scale{1, 1};
    };
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, TextureSlot, std::less<>> textures_;
};

// Builds a material from the JSON above; unknown keys and bad values are one error line each
// (naming `file`) and keep their defaults. Texture paths load through the App's resources.
std::unique_ptr<Material> MaterialFromJson(App& app, const std::string& text, const std::string& file);

}  // namespace pw
