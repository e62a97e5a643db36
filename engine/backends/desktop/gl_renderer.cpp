/*
 * Draws a frame of the app with one shader program: Render clears the drawable, lets each active
 * camera draw its sorted renderers and then its particles, and puts the screen labels on top.
 * Meshes and textures are uploaded when first drawn and kept in caches checked by version;
 * FreeUnused drops what a frame did not use. Lines, glyphs and particles are built in shared
 * scratch vectors and streamed through one dynamic vertex array, so each must be drawn before the
 * next is built. Init must succeed before Render, and the GL context must be current for every
 * call, the destructor included.
 */
#include "engine/backends/desktop/gl_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/backends/desktop/glyph_atlas.h"
#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/font.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"
#include "engine/render/text_mesh.h"
#include "engine/render/texture2d.h"

namespace pw {

namespace {

// Attribute slots shared by every draw.
enum : GLuint { kPosition = 0, kNormal = 1, kUv = 2, kColor = 3 };
// Fragment modes.
enum : int { kLit = 0, kUnlit = 1, kGlyphs = 2 };

// The layout locations must match the attribute slots above. Point size is worked out in pixels as
// size times scale over distance: 0.1 m at a scale of 935 and a distance of 5 gives about 19
// pixels. The 0.05 floor on w avoids a division by zero or a negative size for points at or behind
// the eye, and the clamp holds the result between 1 and 64.
const char* const kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uMvp;
uniform mat4 uNormalMatrix;
uniform float uPointSize;   // metres
uniform float uPointScale;  // pixels per metre at distance 1 (or everywhere when orthographic)
uniform int uOrtho;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    gl_Position = uMvp * vec4(aPosition, 1.0);
    vNormal = mat3(uNormalMatrix) * aNormal;
    vUv = aUv;
    vColor = aColor;
    float w = uOrtho == 1 ? 1.0 : max(gl_Position.w, 0.05);
    gl_PointSize = clamp(uPointSize * uPointScale / w, 1.0, 64.0);
}
)";

// The uMode literals repeat the fragment mode enum and must change with it. Glyph mode reads
// coverage from the red channel and ignores uUvTransform. Lit mode skips lighting when the normal
// is practically zero, which is how meshes without normals keep their plain colour. The light
// direction points the way the light travels, hence the minus sign in the dot product.
const char* const kFragmentShader = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform vec4 uUvTransform;  // scale xy, offset zw
uniform int uMode;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 fragColor;
void main() {
    if (uMode == 2) {
        float coverage = texture(uTexture, vUv).r;
        if (coverage < 0.02) discard;
        fragColor = vec4(uColor.rgb * vColor.rgb, uColor.a * vColor.a * coverage);
        return;
    }
    vec4 base = uColor * vColor * texture(uTexture, vUv * uUvTransform.xy + uUvTransform.zw);
    if (uMode == 0 && dot(vNormal, vNormal) > 1e-6) {
        float lambert = max(dot(normalize(vNormal), -uLightDirection), 0.0);
        base.rgb *= uAmbient + uLightColor * lambert;
    }
    fragColor = base;
}
)";

// A number in [0, 1) from an integer (a small integer hash).
float Hash01(uint64_t x) {
    // The shifts and multiplications spread each input bit over the word, so that neighbouring
    // integers give unrelated results. The same input gives the same number every time, which
    // DrawParticles depends on from frame to frame.
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ULL;
    x ^= x >> 33;
    // Keeps the top 24 bits, as many as a float holds exactly, so the largest result is (2^24 - 1)
    // / 2^24 and rounding can't bring it up to 1.
    return float(x >> 40) / float(1ULL << 24);
}

// Decides both the place in the draw order and the blending. No material counts as opaque; an
// alpha below 0.999 makes a material transparent whatever its queue.
bool Transparent(const Material* m) { return m && (m->renderQueue >= 3000 || m->color.a < 0.999f); }

}  // namespace

// Makes no GL calls; the program, the white texture and the dynamic buffers are created by Init.
GlRenderer::GlRenderer(const GlApi& gl) : gl_(gl) {}

// Deletes GL objects, so the context they were made in must still be current. The checks on the
// handles cover a renderer whose Init failed or never ran.
GlRenderer::~GlRenderer() {
    for (auto& [key, m] : meshes_) {
        gl_.DeleteBuffers(5, m.buffers);
        gl_.DeleteVertexArrays(1, &m.vao);
    }
    for (auto& [key, t] : textures_) gl_.DeleteTextures(1, &t.id);
    glyphs_.reset();
    if (white_) gl_.DeleteTextures(1, &white_);
    if (dynamicVao_) {
        gl_.DeleteBuffers(3, dynamicBuffers_);
        gl_.DeleteVertexArrays(1, &dynamicVao_);
    }
    if (program_) gl_.DeleteProgram(program_);
}

// Returns a linked program that the caller owns, or 0 with the driver's log in `error`. Every
// failing path deletes what it had created.
GLuint GlRenderer::Compile(const char* vertex, const char* fragment, std::string& error) {
    auto stage = [&](GLenum kind, const char* source) -> GLuint {
        GLuint s = gl_.CreateShader(kind);
        gl_.ShaderSource(s, 1, &source, nullptr);
        gl_.CompileShader(s);
        GLint ok = 0;
        gl_.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            // Zero-filled so that the log reads as an empty string if the driver writes nothing; a
            // longer log is cut to fit.
            char log[1024] = {};
            gl_.GetShaderInfoLog(s, sizeof log, nullptr, log);
            error = std::string("shader: ") + log;
            gl_.DeleteShader(s);
            return 0;
        }
        return s;
    };
    GLuint vs = stage(GL_VERTEX_SHADER, vertex);
    if (!vs) return 0;
    GLuint fs = stage(GL_FRAGMENT_SHADER, fragment);
    if (!fs) {
        gl_.DeleteShader(vs);
        return 0;
    }
    GLuint p = gl_.CreateProgram();
    gl_.AttachShader(p, vs);
    gl_.AttachShader(p, fs);
    gl_.LinkProgram(p);
    // A shader attached to a program is only marked for deletion here and goes away with the
    // program, so a later DeleteProgram frees everything.
    gl_.DeleteShader(vs);
    gl_.DeleteShader(fs);
    GLint ok = 0;
    gl_.GetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        gl_.GetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("program: ") + log;
        gl_.DeleteProgram(p);
        return 0;
    }
    return p;
}

// Compiles first and returns before creating anything else, so a failure leaves only `error` to
// deal with. Locations can be asked for only after linking; a uniform that the driver dropped
// gives -1, which the glUniform calls ignore.
bool GlRenderer::Init(std::string& error) {
    program_ = Compile(kVertexShader, kFragmentShader, error);
    if (!program_) return false;
    auto u = [&](const char* name) { return gl_.GetUniformLocation(program_, name); };
    uniforms_.mvp = u("uMvp");
    uniforms_.normalMatrix = u("uNormalMatrix");
    uniforms_.color = u("uColor");
    uniforms_.texture = u("uTexture");
    uniforms_.uvTransform = u("uUvTransform");
    uniforms_.mode = u("uMode");
    uniforms_.lightDirection = u("uLightDirection");
    uniforms_.lightColor = u("uLightColor");
    uniforms_.ambient = u("uAmbient");
    uniforms_.pointSize = u("uPointSize");
    uniforms_.pointScale = u("uPointScale");
    uniforms_.ortho = u("uOrtho");

    // Stands in wherever there is no texture: the shader multiplies by the sample, and white
    // leaves the colour as it is.
    const uint8_t white[4] = {255, 255, 255, 255};
    gl_.GenTextures(1, &white_);
    gl_.BindTexture(GL_TEXTURE_2D, white_);
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // GL's default minifying filter wants mipmaps. With only level 0 present the texture would be
    // incomplete and would not sample as white.
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    gl_.GenVertexArrays(1, &dynamicVao_);
    gl_.GenBuffers(3, dynamicBuffers_);
    return true;
}

// Returns the GL copy of the mesh, refreshed only when the mesh's version has moved, and marks it
// as used so that FreeUnused keeps it this frame. It leaves vertex array 0 bound, so callers bind
// the result's own array afterwards.
GlRenderer::MeshUpload* GlRenderer::Upload(Mesh& mesh) {
    MeshUpload& u = meshes_[&mesh];
    u.used = true;
    if (u.mesh.Get() != &mesh) {
        // A new mesh, or another one that took the address of a destroyed one.
        u.mesh = &mesh;
        // A value no real version is expected to have, so the comparison below fails and the data
        // is uploaded again. The GL names already in the entry are reused.
        u.version = ~uint64_t(0);
    }
    if (u.version == mesh.Version() && u.vao) return &u;
    u.version = mesh.Version();
    if (!u.vao) {
        gl_.GenVertexArrays(1, &u.vao);
        gl_.GenBuffers(5, u.buffers);
    }
    const int n = mesh.VertexCount();
    gl_.BindVertexArray(u.vao);
    // Sources a slot from its buffer only if the array has exactly one entry per vertex. Otherwise
    // the slot is disabled and the draw reads the constant that DrawMesh sets, so a short array
    // can't make GL read past its end.
    auto attribute = [&](GLuint slot, GLuint buffer, const void* data, size_t count, GLint size) {
        if (count == size_t(n) && n > 0) {
            gl_.BindBuffer(GL_ARRAY_BUFFER, buffer);
            // The size is in bytes: 100 positions of 3 floats take 100 * 3 * 4 = 1200.
            gl_.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(count * size_t(size) * sizeof(float)), data, GL_STATIC_DRAW);
            gl_.VertexAttribPointer(slot, size, GL_FLOAT, GL_FALSE, 0, nullptr);
            gl_.EnableVertexAttribArray(slot);
        } else {
            gl_.DisableVertexAttribArray(slot);
        }
    };
    // The vectors are handed to GL as raw floats with stride 0, which is right only while these
    // types have no padding.
    static_assert(sizeof(Vector3) == 3 * sizeof(float) && sizeof(Vector2) == 2 * sizeof(float) &&
                  sizeof(Color) == 4 * sizeof(float));
    attribute(kPosition, u.buffers[0], mesh.Vertices().data(), mesh.Vertices().size(), 3);
    attribute(kNormal, u.buffers[1], mesh.Normals().data(), mesh.Normals().size(), 3);
    attribute(kUv, u.buffers[2], mesh.Uv().data(), mesh.Uv().size(), 2);
    attribute(kColor, u.buffers[3], mesh.Colors().data(), mesh.Colors().size(), 4);
    // Triangles are checked against the vertices when set, but the vertices may shrink later.
    std::vector<GLuint> indices;
    indices.reserve(mesh.Triangles().size());
    const auto& tris = mesh.Triangles();
    // Drops an incomplete triple at the end and any triangle that names a vertex past the last
    // one: with n = 4, (1, 2, 3) stays and (2, 3, 4) goes. An index out of range would make GL
    // read outside the vertex buffers.
    for (size_t t = 0; t + 2 < tris.size(); t += 3)
        if (tris[t] < n && tris[t + 1] < n && tris[t + 2] < n)
            for (size_t k = 0; k < 3; ++k) indices.push_back(GLuint(tris[t + k]));
    // The element buffer binding is stored in the vertex array, so this must happen while u.vao is
    // bound; DrawMesh then needs to bind only the array.
    gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, u.buffers[4]);
    gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(GLuint)), indices.data(), GL_STATIC_DRAW);
    u.indexCount = GLsizei(indices.size());
    gl_.BindVertexArray(0);
    return &u;
}

// Returns a texture name still owned by the cache or by the renderer. A non-null texture is also
// left bound on the active unit, while for null nothing is bound, so callers bind the result
// themselves.
GLuint GlRenderer::TextureFor(Texture2D* texture) {
    if (!texture) return white_;
    TextureUpload& u = textures_[texture];
    u.used = true;
    if (u.texture.Get() != texture) {
        u.texture = texture;
        u.version = ~uint64_t(0);
    }
    if (!u.id) gl_.GenTextures(1, &u.id);
    gl_.BindTexture(GL_TEXTURE_2D, u.id);
    if (u.version != texture->AppliedVersion()) {
        u.version = texture->AppliedVersion();
        const int w = texture->Width(), h = texture->Height();
        // The CPU copy is uploaded only if its size agrees with the dimensions, because TexImage2D
        // reads as much as they imply. A 256 x 256 texture has 65536 texels and needs that many
        // float colours or 262144 bytes.
        const size_t texels = size_t(w) * size_t(h);
        if (texture->Format() == TextureFormat::RGBAFloat && texture->Floats().size() == texels) {
            gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16F, w, h, 0, GL_RGBA, GL_FLOAT, texture->Floats().data());
        } else if (texture->Bytes().size() == texels * 4) {
            gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, texture->Bytes().data());
        } else {
            // No CPU copy to upload (made unreadable before the first draw): white.
            const uint8_t white[4] = {255, 255, 255, 255};
            gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        }
        // Only trilinear filtering uses mipmaps, so only then are they generated. The other modes
        // get a minifying filter that reads level 0 alone, without which the texture would be
        // incomplete.
        const bool mip = texture->filterMode == FilterMode::Trilinear;
        if (mip) gl_.GenerateMipmap(GL_TEXTURE_2D);
        const GLint mag = texture->filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mip ? GL_LINEAR_MIPMAP_LINEAR : mag);
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
        // Every wrap mode other than Repeat is drawn as clamped.
        const GLint wrap = texture->wrapMode == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    }
    return u.id;
}

// Frees the uploads that were not drawn since the last call, or whose owner is gone, and clears
// the mark on the rest for the next frame. It has to run after all cameras, since one of them may
// be the only one to see a mesh. Something that leaves the view for a frame is freed and uploaded
// anew when it returns.
void GlRenderer::FreeUnused() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (!it->second.used || !it->second.mesh) {
            gl_.DeleteBuffers(5, it->second.buffers);
            gl_.DeleteVertexArrays(1, &it->second.vao);
            // erase hands back the next entry; the loop header doesn't advance, because the erased
            // iterator is no longer valid.
            it = meshes_.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (!it->second.used || !it->second.texture) {
            gl_.DeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
}

// The first active directional light in the system's list lights the whole scene, and later ones
// are ignored. Without one, the defaults of Lighting apply with their direction brought to unit
// length.
GlRenderer::Lighting GlRenderer::FindLight(const RenderSystem& rs) const {
    Lighting l;
    l.direction = l.direction.Normalized();
    for (const Ref<Light>& ref : rs.Lights())
        if (Light* light = ref.Get(); light && light->IsActiveAndEnabled() && light->type == LightType::Directional) {
            l.direction = light->GetTransform().Forward();
            l.color = light->color * light->intensity;
            break;
        }
    return l;
}

// Sets every piece of GL state it depends on instead of trusting what the previous frame left. The
// order matters: clear, rebuild the atlas if needed, select the program, draw the cameras, then
// the labels, and free unused uploads last.
void GlRenderer::Render(App& app, int drawableWidth, int drawableHeight) {
    // The system is looked up once per app and kept, so a RenderSystem added to or removed from
    // the same app later is not noticed here.
    if (app_ != &app) {
        app_ = &app;
        system_ = app.GetSystem<RenderSystem>();
    }
    gl_.BindVertexArray(0);
    gl_.Disable(GL_SCISSOR_TEST);
    gl_.Viewport(0, 0, drawableWidth, drawableHeight);
    // A clear leaves depth untouched while depth writes are off, and the labels of the previous
    // frame end with them off.
    gl_.DepthMask(GL_TRUE);
    if (system_) system_->ActiveCameras(cameras_);
    else cameras_.clear();
    // The whole drawable is cleared once: by the first camera when its view covers it and clears
    // colour and depth, else here.
    if (cameras_.empty() || !CoversAndClears(*cameras_.front(), drawableWidth, drawableHeight)) {
        gl_.ClearColor(0, 0, 0, 1);
        gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // The atlas belongs to one font: when the system's font generation changes it is rebuilt here,
    // before any text is drawn with it.
    if (system_ && (!glyphs_ || glyphFontGeneration_ != system_->FontGeneration())) {
        glyphs_ = std::make_unique<GlyphAtlas>(gl_, system_->FontPath());
        glyphFontGeneration_ = system_->FontGeneration();
    }
    const Lighting light = system_ ? FindLight(*system_) : Lighting{};
    gl_.UseProgram(program_);
    gl_.Uniform1i(uniforms_.texture, 0);
    gl_.ActiveTexture(GL_TEXTURE0);
    // Without this GL ignores the gl_PointSize written by the vertex shader, and particles would
    // all have the fixed point size.
    gl_.Enable(GL_PROGRAM_POINT_SIZE);
    // Closed meshes are drawn from the front only (see DrawMesh). Our triangles are clockwise seen
    // from the front; the view keeps x right and y up on screen (only depth flips), so they are
    // clockwise on screen too.
    gl_.FrontFace(GL_CW);
    gl_.CullFace(GL_BACK);
    gl_.Disable(GL_CULL_FACE);
    // Brings the cached flag in line with the Disable just above; SetCulling skips calls on the
    // strength of it.
    cullOn_ = false;
    for (Camera* camera : cameras_) DrawCamera(app, *camera, drawableWidth, drawableHeight, light);
    SetCulling(false);
    DrawScreenLabels(app, drawableWidth, drawableHeight);
    gl_.Disable(GL_SCISSOR_TEST);
    gl_.BindVertexArray(0);
    gl_.UseProgram(0);
    FreeUnused();
}

// Draws one camera into its own part of the drawable: viewport and clear, uniforms shared by all
// its draws, then collect, sort and draw the renderers, and particles last. A camera whose
// rectangle rounds to no pixels draws and clears nothing.
void GlRenderer::DrawCamera(App& app, Camera& camera, int drawableWidth, int drawableHeight, const Lighting& light) {
    const Rect r = camera.PixelRect();
    // The camera's rect is in Screen pixels; the Screen follows the drawable, but scale anyway in
    // case the game set another resolution.
    float sx = 1, sy = 1;
    if (RenderSystem* rs = system_) {
        // With a Screen 1280 wide and a drawable 2560 wide, sx is 2 and a camera starting at x =
        // 100 starts at pixel 200. The max avoids a division by zero for an empty Screen.
        sx = float(drawableWidth) / float(std::max(1, rs->GetScreen().width));
        sy = float(drawableHeight) / float(std::max(1, rs->GetScreen().height));
    }
    const GLint x = GLint(std::lround(r.xMin() * sx)), y = GLint(std::lround(r.yMin() * sy));
    const GLsizei w = GLsizei(std::lround(std::fabs(r.width) * sx)), h = GLsizei(std::lround(std::fabs(r.height) * sy));
    if (w <= 0 || h <= 0) return;
    gl_.Viewport(x, y, w, h);
    // The viewport does not limit glClear; the scissor does, and so keeps this camera from wiping
    // the others' areas.
    gl_.Scissor(x, y, w, h);
    gl_.Enable(GL_SCISSOR_TEST);
    GLbitfield clear = 0;
    switch (camera.clearFlags) {
        // No sky is drawn: a Skybox camera clears to its background colour just like SolidColor.
        case CameraClearFlags::Skybox:
        case CameraClearFlags::SolidColor: clear = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT; break;
        case CameraClearFlags::Depth: clear = GL_DEPTH_BUFFER_BIT; break;
        case CameraClearFlags::Nothing: break;
    }
    const Color bg = camera.backgroundColor;
    gl_.ClearColor(bg.r, bg.g, bg.b, 1.0f);
    gl_.DepthMask(GL_TRUE);
    if (clear) gl_.Clear(clear);

    View view;
    view.viewProjection = camera.ProjectionMatrix() * camera.WorldToCameraMatrix();
    view.orthographic = camera.orthographic;
    // Pixels per metre for point sizes. With h = 1080, an orthographic size of 5 gives 1080 / 10 =
    // 108, and a 60 degree field of view gives 1080 / (2 * 0.577), about 935 at distance 1. The
    // floor keeps an orthographic size of zero from dividing by zero.
    view.pointScale = camera.orthographic
                          ? float(h) / (2.0f * std::max(camera.orthographicSize, 1e-4f))
                          : float(h) / (2.0f * std::tan(camera.fieldOfView * 0.5f * Mathf::Deg2Rad));
    // Passes the address of x as an array of three, relying on Vector3 being three packed floats,
    // as Upload asserts.
    gl_.Uniform3fv(uniforms_.lightDirection, 1, &light.direction.x);
    const float lightColor[3] = {light.color.r, light.color.g, light.color.b};
    gl_.Uniform3fv(uniforms_.lightColor, 1, lightColor);
    const float ambient[3] = {0.38f, 0.4f, 0.45f};
    gl_.Uniform3fv(uniforms_.ambient, 1, ambient);
    gl_.Uniform1i(uniforms_.ortho, view.orthographic ? 1 : 0);
    gl_.Uniform1f(uniforms_.pointScale, view.pointScale);
    gl_.Uniform1f(uniforms_.pointSize, 0);
    // Needed for every frame, since DrawScreenLabels turns the depth test off.
    gl_.Enable(GL_DEPTH_TEST);
    gl_.DepthFunc(GL_LEQUAL);

    const LayerMask mask = camera.cullingMask;
    auto sees = [&](const Component& c) { return mask.Contains(c.GetGameObject().Layer()); };
    // What this camera draws: renderers the visibility pass found visible, on its layers and in
    // its frustum. Opaque ones first, by queue, sorting order, then nearest first (fewer shaded
    // fragments under the depth test); then the transparent ones by queue, sorting order, then
    // farthest first, so that nearer ones blend over them.
    Plane planes[6];
    camera.CalculateFrustumPlanes(planes);
    const Vector3 eye = camera.GetTransform().Position();
    const Vector3 forward = camera.GetTransform().Forward();
    draws_.clear();
    if (system_)
        for (Renderer* rr : system_->Renderers()) {
            if (!rr || !rr->IsVisible() || !rr->IsActiveAndEnabled() || !sees(*rr)) continue;
            Draw d;
            d.renderer = rr;
            d.material = rr->SharedMaterial();
            Bounds b;
            if (!rr->ComputeWorldBounds(b) || !BoundsInFrustum(planes, b)) continue;
            if (auto* mr = dynamic_cast<MeshRenderer*>(rr)) {
                MeshFilter* filter = mr->Filter();
                // A mesh takes precedence over text on the same renderer; with neither there is
                // nothing to draw.
                d.mesh = filter ? filter->SharedMesh() : nullptr;
                if (!d.mesh) d.text = mr->Text();
                if (!d.mesh && !d.text) continue;
            } else if (auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(rr)) {
                d.mesh = skinned->sharedMesh.Get();
                if (!d.mesh) continue;
            } else if (auto* line = dynamic_cast<LineRenderer*>(rr)) {
                d.line = line;
            } else {
                continue;
            }
            // Text counts as transparent whatever its material, because glyph edges are blended. A
            // renderer without a material sorts in queue 2000.
            d.transparent = Transparent(d.material) || d.text;
            d.queue = d.material ? d.material->renderQueue : 2000;
            // Distance along the view direction to the centre of the bounds, not the straight-line
            // distance, so objects side by side on a plane facing the camera compare as equal.
            d.depth = Vector3::Dot(b.center - eye, forward);
            // The position in the list settles complete ties. std::sort isn't stable, and without
            // this equal draws could swap places between frames and flicker.
            d.order = int(draws_.size());
            draws_.push_back(d);
        }
    std::sort(draws_.begin(), draws_.end(), [](const Draw& a, const Draw& b) {
        if (a.transparent != b.transparent) return !a.transparent;
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.renderer->sortingOrder != b.renderer->sortingOrder) return a.renderer->sortingOrder < b.renderer->sortingOrder;
        // Depths 3 and 8 are drawn as 3, 8 when opaque and as 8, 3 when transparent.
        if (a.depth != b.depth) return a.transparent ? a.depth > b.depth : a.depth < b.depth;
        return a.order < b.order;
    });
    for (const Draw& d : draws_) {
        const Matrix4x4& model = d.renderer->GetTransform().LocalToWorldMatrix();
        if (d.mesh) DrawMesh(view, *d.mesh, model, d.material);
        else if (d.text) DrawText(app, view, *d.text, model, d.material);
        else if (d.line) DrawLine(view, *d.line);
    }
    // Particles blend over everything drawn before them and are not sorted against the transparent
    // renderers. They are tested for layer and activity, but not against the frustum.
    if (system_)
        for (const Ref<ParticleSystem>& ref : system_->ParticleSystems())
            if (ParticleSystem* ps = ref.Get(); ps && ps->IsActiveAndEnabled() && sees(*ps) && ps->ParticleCount() > 0)
                DrawParticles(view, *ps);
    // The last draw may have left blending on and depth writes off; the next camera's depth clear
    // needs the writes back.
    gl_.DepthMask(GL_TRUE);
    gl_.Disable(GL_BLEND);
}

// Tells Render whether its own clear can be skipped. This uses the camera's fractional rect, where
// 0 to 1 spans the drawable, not the pixel rectangle that DrawCamera uses.
bool GlRenderer::CoversAndClears(const Camera& camera, int drawableWidth, int drawableHeight) const {
    if (camera.clearFlags != CameraClearFlags::Skybox && camera.clearFlags != CameraClearFlags::SolidColor) return false;
    const Rect r = camera.rect;
    return r.xMin() <= 0 && r.yMin() <= 0 && r.xMax() >= 1 && r.yMax() >= 1 && drawableWidth > 0 && drawableHeight > 0;
}

// Avoids repeated GL calls by remembering the state. Culling must be switched only through here
// while drawing, or cullOn_ stops matching GL and a needed call is skipped.
void GlRenderer::SetCulling(bool on) {
    if (on == cullOn_) return;
    cullOn_ = on;
    if (on) gl_.Enable(GL_CULL_FACE);
    else gl_.Disable(GL_CULL_FACE);
}

// Normals use the inverse transpose so that they stay perpendicular to a surface scaled unevenly:
// a scale of (2, 1, 1) multiplies them by (0.5, 1, 1), and the shader normalizes the result. The
// matrices are passed untransposed, so m must hold its columns one after another.
void GlRenderer::SetModel(const View& view, const Matrix4x4& model) {
    const Matrix4x4 mvp = view.viewProjection * model;
    const Matrix4x4 normal = model.Inverse().Transpose();
    gl_.UniformMatrix4fv(uniforms_.mvp, 1, GL_FALSE, mvp.m);
    gl_.UniformMatrix4fv(uniforms_.normalMatrix, 1, GL_FALSE, normal.m);
}

// Sets colour, mode, blending, depth writes and texture for the next draw, always in full, so
// nothing carries over from the draw before. In glyph mode it returns before the texture, which
// DrawGlyphs binds.
void GlRenderer::SetMaterialState(const Material* material, Color tint, int mode) {
    Color c = material ? material->color : Color::White();
    c = Color(c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a);
    const float color[4] = {c.r, c.g, c.b, c.a};
    gl_.Uniform4fv(uniforms_.color, 1, color);
    gl_.Uniform1i(uniforms_.mode, mode);
    const bool blend = mode == kGlyphs || c.a < 0.999f || Transparent(material);
    if (blend) {
        gl_.Enable(GL_BLEND);
        gl_.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Blended surfaces are tested against depth but don't write it, so that they can't hide
        // other blended ones drawn later.
        gl_.DepthMask(GL_FALSE);
    } else {
        gl_.Disable(GL_BLEND);
        gl_.DepthMask(GL_TRUE);
    }
    if (mode == kGlyphs) return;
    Vector2 scale{1, 1}, offset{0, 0};
    Texture2D* texture = material ? material->mainTexture.Get() : nullptr;
    if (texture) {
        scale = material->mainTextureScale;
        offset = material->mainTextureOffset;
    }
    const float st[4] = {scale.x, scale.y, offset.x, offset.y};
    gl_.Uniform4fv(uniforms_.uvTransform, 1, st);
    gl_.BindTexture(GL_TEXTURE_2D, TextureFor(texture));
}

void GlRenderer::DrawMesh(const View& view, Mesh& mesh, const Matrix4x4& model, const Material* material) {
    if (mesh.VertexCount() == 0 || mesh.Triangles().empty()) return;
    // Must come before the vertex array is bound below, because Upload ends by unbinding it.
    // indexCount is 0 when every triangle was dropped.
    MeshUpload* u = Upload(mesh);
    if (!u || u->indexCount == 0) return;
    SetModel(view, model);
    SetMaterialState(material, Color::White(), kLit);
    // A closed mesh's back faces are hidden behind its front ones; an open one (a plane, a
    // loaded mesh) is seen from both sides.
    SetCulling(mesh.closed);
    gl_.BindVertexArray(u->vao);
    // Missing arrays read these constants.
    if (mesh.Normals().size() != size_t(mesh.VertexCount())) gl_.VertexAttrib3f(kNormal, 0, 0, 0);
    // These constants belong to the context, not to the vertex array, and other draws change them,
    // so they are set for each draw. A zero normal turns lighting off in the shader, and a white
    // colour leaves the material's colour alone.
    if (mesh.Uv().size() != size_t(mesh.VertexCount())) gl_.VertexAttrib2f(kUv, 0, 0);
    if (mesh.Colors().size() != size_t(mesh.VertexCount())) gl_.VertexAttrib4f(kColor, 1, 1, 1, 1);
    gl_.DrawElements(GL_TRIANGLES, u->indexCount, GL_UNSIGNED_INT, nullptr);
    gl_.BindVertexArray(0);
}

// Uploads and draws one batch of 3 floats per position, 4 per colour and, if given, 2 per texture
// coordinate. All arrays must describe the same number of vertices, as only the positions are
// counted. SetModel and the material state have to be set beforehand.
void GlRenderer::DrawDynamic(GLenum mode, const std::vector<float>& positions, const std::vector<float>& colors,
                             const std::vector<float>* uvs) {
    if (positions.empty()) return;
    gl_.BindVertexArray(dynamicVao_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, dynamicBuffers_[0]);
    // Replaces the whole buffer on each call, so GL can give it new storage while an earlier draw
    // still reads the old contents.
    gl_.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(positions.size() * sizeof(float)), positions.data(), GL_STREAM_DRAW);
    gl_.VertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    gl_.EnableVertexAttribArray(kPosition);
    gl_.BindBuffer(GL_ARRAY_BUFFER, dynamicBuffers_[1]);
    gl_.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(colors.size() * sizeof(float)), colors.data(), GL_STREAM_DRAW);
    gl_.VertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, 0, nullptr);
    gl_.EnableVertexAttribArray(kColor);
    if (uvs) {
        gl_.BindBuffer(GL_ARRAY_BUFFER, dynamicBuffers_[2]);
        gl_.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(uvs->size() * sizeof(float)), uvs->data(), GL_STREAM_DRAW);
        gl_.VertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        gl_.EnableVertexAttribArray(kUv);
    } else {
        // The vertex array is shared with glyph batches, which leave this slot enabled on their
        // own buffer; a longer line or particle batch would read past its end.
        gl_.DisableVertexAttribArray(kUv);
        gl_.VertexAttrib2f(kUv, 0, 0);
    }
    gl_.DisableVertexAttribArray(kNormal);
    gl_.VertexAttrib3f(kNormal, 0, 0, 0);
    // Three floats make a vertex: the 18 floats of one glyph give 6.
    gl_.DrawArrays(mode, 0, GLsizei(positions.size() / 3));
    gl_.BindVertexArray(0);
}

void GlRenderer::DrawLine(const View& view, const LineRenderer& line) {
    const size_t n = line.positions.size();
    if (n < 2) return;
    auto& p = scratchPositions_;
    auto& c = scratchColors_;
    p.clear();
    c.clear();
    // A closed line repeats its first point at the end: 3 points give count = 4, and i % n brings
    // index 3 back to point 0.
    const size_t count = line.loop ? n + 1 : n;
    for (size_t i = 0; i < count; ++i) {
        const Vector3 v = line.positions[i % n];
        // The gradient runs by point index, not by length: 3 open points get t = 0, 0.5 and 1
        // however far apart they are.
        const float t = count > 1 ? float(i) / float(count - 1) : 0.0f;
        const Color k = Color::Lerp(line.startColor, line.endColor, t);
        p.insert(p.end(), {v.x, v.y, v.z});
        c.insert(c.end(), {k.r, k.g, k.b, k.a});
    }
    SetModel(view, line.useWorldSpace ? Matrix4x4::Identity() : line.GetTransform().LocalToWorldMatrix());
    SetMaterialState(line.SharedMaterial(), Color::White(), kUnlit);
    SetCulling(false);
    DrawDynamic(GL_LINE_STRIP, p, c, nullptr);
}

// Adds two triangles per drawn character to the scratch vectors without clearing them, which the
// caller does first. Font measures are in em and become box units when multiplied by `em`; y grows
// upwards. `extent` must have been measured from the same text, since its line count and widths
// steer the loop and the alignment.
void GlRenderer::AppendGlyphs(const FontMetrics& font, const std::string& shown, const TextExtent& extent,
                              const Bounds& box, float em, float lineSpacing, float tabSize, TextAlignment alignment,
                              Color color) {
    auto& p = scratchPositions_;
    auto& c = scratchColors_;
    auto& uv = scratchUvs_;
    const float lineStep = font.LineHeight() * lineSpacing;
    size_t lineStart = 0;
    // The <= lets an empty last line through: for "a\n" the second line starts at 2, which equals
    // the size, and draws nothing.
    for (int line = 0; line < extent.lineCount && lineStart <= shown.size(); ++line) {
        size_t lineEnd = shown.find('\n', lineStart);
        if (lineEnd == std::string::npos) lineEnd = shown.size();
        const float width = line < int(extent.lineWidths.size()) ? extent.lineWidths[size_t(line)] * em : 0.0f;
        float penX = box.min().x;
        if (alignment == TextAlignment::Center) penX = box.center.x - width * 0.5f;
        else if (alignment == TextAlignment::Right) penX = box.max().x - width;
        const float baseline = box.max().y - (glyphs_->Ascent() + float(line) * lineStep) * em;
        for (size_t i = lineStart; i < lineEnd; ++i) {
            const unsigned char ch = static_cast<unsigned char>(shown[i]);
            if (ch == '\t') {
                penX += font.Advance(' ') * tabSize * em;
                continue;
            }
            if ((ch & 0xC0) == 0x80) continue;  // UTF-8 continuation bytes: the lead byte drew '?'
            // Anything outside ASCII is drawn as one '?': a two-byte character gives it for the
            // lead byte, and the second byte is skipped above.
            const uint32_t cp = ch < 0x80 ? ch : uint32_t('?');
            const GlyphAtlas::Quad& g = glyphs_->Glyph(cp);
            const float x0 = penX + g.x0 * em, x1 = penX + g.x1 * em;
            const float y0 = baseline + g.y0 * em, y1 = baseline + g.y1 * em;
            const float corners[6][4] = {{x0, y0, g.u0, g.v0}, {x1, y0, g.u1, g.v0}, {x1, y1, g.u1, g.v1},
                                         {x0, y0, g.u0, g.v0}, {x1, y1, g.u1, g.v1}, {x0, y1, g.u0, g.v1}};
            for (auto& q : corners) {
                p.insert(p.end(), {q[0], q[1], 0.0f});
                uv.insert(uv.end(), {q[2], q[3]});
                c.insert(c.end(), {color.r, color.g, color.b, color.a});
            }
            // The layout's own advances, so the drawn text fills the measured box.
            penX += font.Advance(cp) * em;
        }
        lineStart = lineEnd + 1;
    }
}

// Draws what AppendGlyphs left in the scratch vectors. The model matrix must already be set. The
// tint multiplies the colour stored in each vertex.
void GlRenderer::DrawGlyphs(Color tint) {
    SetMaterialState(nullptr, Color::White(), kGlyphs);
    const float color[4] = {tint.r, tint.g, tint.b, tint.a};
    gl_.Uniform4fv(uniforms_.color, 1, color);
    gl_.BindTexture(GL_TEXTURE_2D, glyphs_->Texture());
    DrawDynamic(GL_TRIANGLES, scratchPositions_, scratchColors_, &scratchUvs_);
}

// The text's own colour goes into the vertices and the material's colour is applied as a tint.
// Culling is off, so the text shows from behind as well.
void GlRenderer::DrawText(App& app, const View& view, const TextMesh& text, const Matrix4x4& model,
                          const Material* material) {
    if (!glyphs_ || !glyphs_->Ok() || text.text.empty()) return;
    RenderSystem* rs = system_;
    if (!rs) return;
    const FontMetrics& font = rs->Font();
    // The text mesh keeps its own measure until its text changes: a steady text allocates nothing.
    const TextExtent& extent = text.Measure();
    const bool tagged = text.richText && text.text.find('<') != std::string::npos;  // no '<', no tags
    if (tagged) scratchText_ = StripRichText(text.text);
    const std::string& shown = tagged ? scratchText_ : text.text;
    scratchPositions_.clear();
    scratchColors_.clear();
    scratchUvs_.clear();
    AppendGlyphs(font, shown, extent, text.LocalBounds(), text.EmSize(), text.lineSpacing, text.tabSize, text.alignment,
                 text.color);
    SetModel(view, model);
    SetCulling(false);
    DrawGlyphs(material ? material->color : Color::White());
}

// Runs after all cameras with its own viewport over the whole drawable, and without a depth test,
// so labels cover the scene and later labels cover earlier ones.
void GlRenderer::DrawScreenLabels(App& app, int drawableWidth, int drawableHeight) {
    RenderSystem* rs = system_;
    if (!rs || !glyphs_ || !glyphs_->Ok() || drawableWidth <= 0 || drawableHeight <= 0) return;
    const auto& labels = rs->Labels();
    if (labels.empty()) return;
    gl_.Viewport(0, 0, drawableWidth, drawableHeight);
    gl_.Disable(GL_SCISSOR_TEST);
    gl_.Disable(GL_DEPTH_TEST);
    View view;
    // One unit is one pixel, with the origin at the bottom left.
    view.viewProjection = Matrix4x4::Ortho(0, float(drawableWidth), 0, float(drawableHeight), -1, 1);
    const FontMetrics& font = rs->Font();
    for (const Ref<UIText>& ref : labels) {
        UIText* label = ref.Get();
        if (!label || !label->IsActiveAndEnabled() || label->text.empty()) continue;
        const std::string shown = label->richText ? StripRichText(label->text) : label->text;
        TextLayoutOptions options;
        options.lineSpacing = label->lineSpacing;
        // The tags were already stripped above if the label uses them; what is left is measured as
        // it will be drawn.
        options.richText = false;
        const TextExtent extent = MeasureText(font, shown, options);
        const float em = float(std::max(1, label->fontSize));
        const Bounds box = AnchoredBounds(label->alignment, extent.width * em, extent.height * em);
        // Takes the alignment values to run row by row as left, centre, right: 5 % 3 = 2 means
        // right. The box is placed by the full alignment, the lines inside it by the column alone.
        const int column = int(label->alignment) % 3;
        const TextAlignment lines = column == 0 ? TextAlignment::Left : column == 1 ? TextAlignment::Center : TextAlignment::Right;
        scratchPositions_.clear();
        scratchColors_.clear();
        scratchUvs_.clear();
        AppendGlyphs(font, shown, extent, box, em, label->lineSpacing, 4.0f, lines, label->color);
        // A label's position is in pixels from the centre of the screen.
        const Vector3 at = label->GetTransform().Position();
        // On an 800 x 600 drawable a label at (10, -20) has its anchor at pixel (410, 280),
        // counted from the bottom left.
        SetModel(view, Matrix4x4::Translate({float(drawableWidth) * 0.5f + at.x, float(drawableHeight) * 0.5f + at.y, 0}));
        DrawGlyphs(Color::White());
    }
}

// Computes every position afresh from hashes and the playback time; no state is kept per particle,
// so the same time gives the same picture.
void GlRenderer::DrawParticles(const View& view, const ParticleSystem& ps) {
    const int count = ps.ParticleCount();
    auto& p = scratchPositions_;
    auto& c = scratchColors_;
    p.clear();
    c.clear();
    // Each particle sits on its own direction from the emitter, at a distance that a particle of
    // mean speed covers in part of its life; the spread breathes with the system's time so that
    // a playing system moves.
    const float reach = std::max(0.05f, ps.startSpeed.Mean() * ps.startLifetime.Mean() * 0.35f);
    const float phase = ps.PlaybackTime();
    const uint64_t seed = ps.GetGameObject().InstanceId() * 0x9E3779B97F4A7C15ULL;
    const Vector3 origin = ps.GetTransform().Position();
    const Color k = ps.startColor;
    for (int i = 0; i < count; ++i) {
        // Steps of 4 give each particle its own keys, of which h, h + 1 and h + 2 are used, so
        // neighbours share no random number.
        const uint64_t h = seed + uint64_t(i) * 4;
        // An even z together with an even angle spreads the directions evenly over the sphere;
        // picking two angles would crowd them at the poles.
        const float z = 2.0f * Hash01(h) - 1.0f;
        const float a = 2.0f * Mathf::PI * Hash01(h + 1);
        const float rxy = std::sqrt(std::max(0.0f, 1.0f - z * z));
        // Each particle starts at its own point of the cycle and wraps around: 0.7 plus a phase of
        // 1 over a lifetime of 2 is 1.2, which becomes 0.2.
        float t = Hash01(h + 2) + phase / std::max(0.1f, ps.startLifetime.Mean());
        t -= std::floor(t);
        const Vector3 d{rxy * std::cos(a), rxy * std::sin(a), z};
        const Vector3 v = origin + d * (reach * t);
        p.insert(p.end(), {v.x, v.y, v.z});
        // Opacity falls from full at the emitter towards 40 percent at full reach.
        c.insert(c.end(), {k.r, k.g, k.b, k.a * (1.0f - 0.6f * t)});
    }
    SetModel(view, Matrix4x4::Identity());
    // The alpha of 0.99 is just below the 0.999 limit in SetMaterialState, which turns on blending
    // and stops depth writes without a material.
    SetMaterialState(nullptr, Color(1, 1, 1, 0.99f), kUnlit);  // blended
    SetCulling(false);
    gl_.BindTexture(GL_TEXTURE_2D, white_);
    const float st[4] = {1, 1, 0, 0};
    gl_.Uniform4fv(uniforms_.uvTransform, 1, st);
    gl_.Uniform1f(uniforms_.pointSize, ps.startSize.Mean());
    DrawDynamic(GL_POINTS, p, c, nullptr);
    gl_.Uniform1f(uniforms_.pointSize, 0);
}

// Returns tightly packed RGBA rows, top row first. It reads the back buffer, whose contents are
// undefined after a swap, so it must be called between Render and the swap.
std::vector<uint8_t> GlRenderer::ReadPixels(int width, int height) {
    std::vector<uint8_t> rows(size_t(width) * size_t(height) * 4);
    gl_.Finish();
    gl_.ReadBuffer(GL_BACK);
    gl_.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl_.ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL's first row is the bottom one; image files start at the top.
    const size_t stride = size_t(width) * 4;
    // Swaps rows from both ends inwards, in place. With a height of 5, rows 0 and 4 and rows 1 and
    // 3 change places, and the middle one stays.
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(rows.begin() + std::ptrdiff_t(size_t(y) * stride),
                         rows.begin() + std::ptrdiff_t(size_t(y + 1) * stride),
                         rows.begin() + std::ptrdiff_t(size_t(height - 1 - y) * stride));
    return rows;
}

}  // namespace pw
