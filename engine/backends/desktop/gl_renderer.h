// GlRenderer: draws an App's scene with OpenGL 3.3 core into the current context. For each
// enabled camera on an active object, lowest depth first: the viewport from its rect, the clear
// its flags ask for, then every enabled renderer on an active object whose layer is in the
// camera's culling mask: meshes (lambert shading from the scene's first directional light or a
// default sun, material colour and main texture with offset and scale), line renderers as lines,
// 3D text as quads from a glyph atlas of the App's text font, screen-space labels (UIText) over
// everything, and particles as points scattered
// around their emitter (the simulation keeps counts only, so the scatter is a deterministic
// function of the particle's index).
//
// Meshes and textures are uploaded on first use and again when their version changes; uploads
// of destroyed ones are freed at the next frame. The camera's projection already maps our
// left-handed view space (z forward) onto GL's clip space, so no further flip is needed here.
// Closed meshes (Mesh::closed: the box, sphere, capsule and cylinder) hide their back faces;
// others are drawn from both sides. Only renderers that the visibility pass found visible and that
// lie in the camera's frustum are drawn; opaque ones nearest first, transparent ones farthest
// first. The drawable is cleared once a frame.
//
// Not drawn: shadows, skinning (skinned meshes draw their bind pose), trails, projectors, point
// and spot lights, rich-text colours and styles, line widths (lines are one pixel), skyboxes
// (a skybox clear is the camera's background colour).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/backends/desktop/gl_api.h"
#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/render/font.h"
#include "engine/render/text_mesh.h"

namespace pw {

class App;
class Camera;
class Mesh;
class Material;
class Texture2D;
class MeshRenderer;
class SkinnedMeshRenderer;
class LineRenderer;
class ParticleSystem;
class GlyphAtlas;
class Renderer;
class RenderSystem;

class GlRenderer {
public:
    explicit GlRenderer(const GlApi& gl);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Compiles the programs; false with the compiler's words in `error`.
    bool Init(std::string& error);
    // Draws every camera's view into the back buffer of the drawable of this size (pixels).
    void Render(App& app, int drawableWidth, int drawableHeight);
    // Reads the back buffer (RGBA, top row first).
    std::vector<uint8_t> ReadPixels(int width, int height);

    size_t CachedMeshCount() const { return meshes_.size(); }

private:
    struct MeshUpload {
        Ref<Mesh> mesh;
        uint64_t version = ~uint64_t(0);
        GLuint vao = 0;
        GLuint buffers[5] = {0, 0, 0, 0, 0};  // positions, normals, uv, colours, indices
        GLsizei indexCount = 0;
        bool used = false;
    };
    struct TextureUpload {
        Ref<Texture2D> texture;
        uint64_t version = ~uint64_t(0);
        GLuint id = 0;
        bool used = false;
    };
    struct Lighting {
        Vector3 direction{0.3f, -1.0f, 0.5f};  // where the light travels, world space
        Color color{1, 1, 1, 1};
    };
    struct View {
        Matrix4x4 viewProjection;
        float pointScale = 1;   // pixels per metre at distance 1 (perspective) or anywhere (ortho)
        bool orthographic = false;
    };

    GLuint Compile(const char* vertex, const char* fragment, std::string& error);
    MeshUpload* Upload(Mesh& mesh);
    GLuint TextureFor(Texture2D* texture);
    void FreeUnused();
    Lighting FindLight(const RenderSystem& rs) const;
    // True when the camera's view covers the drawable and clears its colour and depth.
    bool CoversAndClears(const Camera& camera, int drawableWidth, int drawableHeight) const;
    void SetCulling(bool on);
    void DrawCamera(App& app, Camera& camera, int drawableWidth, int drawableHeight, const Lighting& light);
    void DrawMesh(const View& view, Mesh& mesh, const Matrix4x4& model, const Material* material);
    void DrawLine(const View& view, const LineRenderer& line);
    void DrawText(App& app, const View& view, const TextMesh& text, const Matrix4x4& model, const Material* material);
    void DrawParticles(const View& view, const ParticleSystem& particles);
    // Screen-space labels over every camera: a label's position is in pixels from the screen's
    // centre, its alignment anchors the text there, its font size is in pixels.
    void DrawScreenLabels(App& app, int drawableWidth, int drawableHeight);
    // Adds the quads of laid-out text (in the box, em in the box's units) to the scratch arrays.
    void AppendGlyphs(const FontMetrics& font, const std::string& shown, const TextExtent& extent, const Bounds& box,
                      float em, float lineSpacing, float tabSize, TextAlignment alignment, Color color);
    void DrawGlyphs(Color tint);
    // Streams positions and colours through the dynamic buffers and draws them as `mode`.
    void DrawDynamic(GLenum mode, const std::vector<float>& positions, const std::vector<float>& colors,
                     const std::vector<float>* uvs);
    void SetMaterialState(const Material* material, Color tint, int mode);
    void SetModel(const View& view, const Matrix4x4& model);

    const GlApi& gl_;
    GLuint program_ = 0;
    struct {
        GLint mvp = -1, model = -1, normalMatrix = -1, color = -1, texture = -1, uvTransform = -1, mode = -1,
              lightDirection = -1, lightColor = -1, ambient = -1, pointSize = -1, pointScale = -1, ortho = -1;
    } uniforms_;
    GLuint white_ = 0;
    GLuint dynamicVao_ = 0;
    GLuint dynamicBuffers_[3] = {0, 0, 0};  // positions, colours, uv
    std::unordered_map<const Mesh*, MeshUpload> meshes_;
    std::unordered_map<const Texture2D*, TextureUpload> textures_;
    std::unique_ptr<GlyphAtlas> glyphs_;
    uint64_t glyphFontGeneration_ = 0;
    // Scratch arrays reused each frame.
    std::vector<float> scratchPositions_, scratchColors_, scratchUvs_;
    std::string scratchText_;  // a rich text without its tags
    struct Draw {
        Renderer* renderer = nullptr;
        const Material* material = nullptr;
        Mesh* mesh = nullptr;
        const TextMesh* text = nullptr;
        const LineRenderer* line = nullptr;
        bool transparent = false;
        int queue = 2000;
        float depth = 0;  // of the bounds' centre along the camera's forward axis
        int order = 0;    // in the RenderSystem's list: the last tie-break
    };
    std::vector<Draw> draws_;
    std::vector<Camera*> cameras_;
    // The App last drawn and its RenderSystem, looked up once.
    App* app_ = nullptr;
    RenderSystem* system_ = nullptr;
    bool cullOn_ = false;
};

}  // namespace pw
