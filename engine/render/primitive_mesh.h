// The built-in primitive meshes, made once per App (by its RenderSystem) and shared by every
// MeshFilter that names them. Sizes: cube 1 m on each side; sphere 1 m across; cylinder 2 m tall
// (y) and 1 m across, with caps; capsule 2 m tall and 1 m across (hemispherical ends); plane
// 10 x 10 m on XZ facing up (+y), 10 x 10 cells; quad 1 x 1 m on XY facing -z (toward a camera
// that looks along +z at it). All are centred on the origin.
#pragma once

#include <memory>
#include <string_view>

#include "engine/render/mesh.h"

namespace pw {

class App;

// Box is the cube under the name content uses.
enum class PrimitiveType { Cube, Box = Cube, Sphere, Cylinder, Capsule, Plane, Quad };
inline constexpr int kPrimitiveTypeCount = 6;

// The App's shared mesh for a primitive; null (with an error line) when the App has no render
// system.
Mesh* PrimitiveMesh(App& app, PrimitiveType type);

// "box"/"cube", "sphere", "cylinder", "capsule", "plane", "quad", in any letter case. False for
// another name.
bool ParsePrimitiveType(std::string_view name, PrimitiveType& out);
const char* PrimitiveName(PrimitiveType type);

// Builds a new mesh of the primitive (the RenderSystem caches these).
std::unique_ptr<Mesh> BuildPrimitiveMesh(PrimitiveType type);

}  // namespace pw
