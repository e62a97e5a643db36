// engine/render: what the game reads and writes about presentation, kept as state and computed
// headless: cameras (projection, world/viewport/screen conversions, screen-point rays, culling
// masks, orthographic views), renderers (materials, world bounds, visibility from the cameras with
// OnBecameVisible/OnBecameInvisible), meshes and the primitive meshes, textures (PNG/JPG through
// stb_image) and materials (JSON), 3D text measured with real glyph advances (stb_truetype),
// screen-space labels, particles (counts from rates, bursts and lifetimes), line and trail
// renderers, projectors, lights, and the screen, quality and application settings.
//
// Guarantees: every result is a deterministic function of the App's state (no GPU, no clock, no
// process-wide state: fonts, primitive meshes and settings belong to the App's RenderSystem).
// Visibility is decided once a frame after LateUpdate. Bad input (an unknown primitive, a bad
// pixel count, a material file with unknown keys) is one error line and a default.
//
// Not here: no drawing (a desktop backend reads this state), no ray casts against colliders from
// screen points (the rays are here; physics casts them), no skinning, no particle positions, no
// kerning, no culling by occlusion.
#pragma once

#include "engine/render/camera.h"
#include "engine/render/font.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/projector.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/render/texture2d.h"
#include "engine/render/trail_renderer.h"

namespace pw {

class App;

// Adds the RenderSystem, registers the render component types under their class names, and adds
// the resource loaders for textures ("<path>.png" / ".jpg" / ".jpeg") and materials
// ("<path>.material.json") under <content>/Resources. Calling it again does nothing.
void RegisterRender(App& app);

// The App's RenderSystem, or null before RegisterRender.
RenderSystem* GetRenderSystem(App& app);

}  // namespace pw
