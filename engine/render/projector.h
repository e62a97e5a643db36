// Projector: projects a material onto the geometry in its view volume (a blob shadow, a decal).
// State only headless; the view volume is built like a camera's (looking along +z), and objects
// on `ignoreLayers` are not projected on. Config fields are public and read at use time.
#pragma once

#include "engine/core/game_object.h"
#include "engine/math/math.h"
#include "engine/render/material.h"

namespace pw {

class Projector final : public Behaviour {
public:
    Ref<Material> material;
    float fieldOfView = 60.0f;      // vertical, degrees
    float aspectRatio = 1.0f;
    bool orthographic = false;
    float orthographicSize = 10.0f;  // half height, metres
    float nearClipPlane = 0.1f;
    float farClipPlane = 100.0f;
    LayerMask ignoreLayers = LayerMask::None();

    static void Reflect(TypeBuilder<Projector>& t) {
        PW_FIELD(t, material);
        PW_FIELD(t, fieldOfView);
        PW_FIELD(t, aspectRatio);
        PW_FIELD(t, orthographic);
        PW_FIELD(t, orthographicSize);
        PW_FIELD(t, nearClipPlane);
        PW_FIELD(t, farClipPlane);
        PW_FIELD(t, ignoreLayers);
    }

    // The projection of the view volume (as Camera::ProjectionMatrix).
    Matrix4x4 ProjectionMatrix() const {
        if (orthographic)
            return Matrix4x4::Ortho(-orthographicSize * aspectRatio, orthographicSize * aspectRatio, -orthographicSize,
                                    orthographicSize, nearClipPlane, farClipPlane);
        return Matrix4x4::Perspective(fieldOfView, aspectRatio, nearClipPlane, farClipPlane);
    }
    // Whether objects on this layer receive the projection.
    bool ProjectsOnLayer(int layer) const { return !ignoreLayers.Contains(layer); }
};

}  // namespace pw
