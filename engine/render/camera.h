// Camera: a view into the scene. It looks along its transform's +z (x right, y up) from its
// transform's position; the transform's scale is ignored. Config fields are public and read at
// use time, so changing one takes effect at once.
//
// Spaces: viewport points run 0..1 across the camera's rect (origin bottom-left); screen points
// are pixels of the Screen (origin bottom-left) inside the camera's pixel rect; the z of a
// viewport or screen point is the distance along the camera's forward axis. Rays start on the
// near plane and point away from the camera (parallel to forward when orthographic).
// A custom projection set with SetProjectionMatrix replaces the one built from the fields until
// ResetProjectionMatrix.
#pragma once

#include <array>
#include <vector>

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/math/math.h"

namespace pw {

class RenderSystem;

// True unless the box lies wholly behind one of the planes (normals pointing in). Conservative: a
// box near a frustum corner may pass though it misses the volume.
bool BoundsInFrustum(const Plane planes[6], const Bounds& box);
// True when some point of the box is at most `distance` ahead of `position` along `forward`.
bool BoundsWithinDistance(Vector3 position, Vector3 forward, float distance, const Bounds& box);

// What a drawing backend clears the view to before drawing (state only headless).
enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera final : public Behaviour {
public:
    float fieldOfView = 60.0f;      // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    LayerMask cullingMask = LayerMask::All();
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view's height in metres
    float depth = 0.0f;             // drawing order: lower first
    Rect rect{0, 0, 1, 1};          // normalised viewport on the screen
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 0.0f};
    // Per layer: a distance beyond which objects of that layer are culled; 0 uses the far plane.
    std::array<float, kLayerCount> layerCullDistances{};
    int targetDisplay = 0;          // kept, not used: there is one display

    static void Reflect(TypeBuilder<Camera>& t);

    // The first enabled camera on an active object tagged "MainCamera" (scene order); null if none.
    static Camera* Main(App& app);
    // Enabled cameras on active objects, lowest depth first (scene order among equal depths).
    static std::vector<Camera*> AllCameras(App& app);

    // The pixel rect on the screen (rect clamped to 0..1, times the screen size).
    Rect PixelRect() const;
    float PixelWidth() const { return PixelRect().width; }
    float PixelHeight() const { return PixelRect().height; }
    // Width over height of the pixel rect (1 for an empty rect).
    float Aspect() const;

    Matrix4x4 ProjectionMatrix() const;
    void SetProjectionMatrix(const Matrix4x4& m);
    void ResetProjectionMatrix();
    // World to the camera's own space (x right, y up, z forward) and back.
    Matrix4x4 WorldToCameraMatrix() const;
    Matrix4x4 CameraToWorldMatrix() const;

    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    Ray ViewportPointToRay(Vector3 viewport) const;
    Ray ScreenPointToRay(Vector3 screen) const;

    // The six planes of the view volume, normals pointing in: left, right, bottom, top, near, far.
    // Kept from the last call while the camera's pose, view fields and screen size are the same.
    void CalculateFrustumPlanes(Plane out[6]) const;
    // True when the world box is inside the frustum, its layer is in the culling mask and it is
    // within the layer's cull distance.
    bool SeesBounds(const Bounds& worldBounds, int layer) const;

    void Awake() override;
    void OnDestroy() override;

private:
    friend class RenderSystem;
    Vector2 ScreenSize() const;
    // The view-space points on the near and far planes under a viewport point.
    void NearFar(Vector3 viewport, Vector3& nearView, Vector3& farView) const;

    RenderSystem* system_ = nullptr;
    bool customProjection_ = false;
    Matrix4x4 customMatrix_;
    uint64_t customVersion_ = 0;   // bumped by each SetProjectionMatrix

    // What the cached planes were made from.
    struct FrustumKey {
        uint64_t worldVersion = 0;  // 0: nothing cached
        float fieldOfView, nearClip, farClip, orthographicSize;
        bool orthographic, custom;
        Rect rect;
        Vector2 screen;
        // Counts the projections set (a small key: the view keys are made many times a frame);
        // compared only when one is the projection.
        uint64_t customVersion;
        bool operator==(const FrustumKey& o) const {
            return worldVersion == o.worldVersion && fieldOfView == o.fieldOfView && nearClip == o.nearClip &&
                   farClip == o.farClip && orthographicSize == o.orthographicSize &&
                   orthographic == o.orthographic && custom == o.custom && rect == o.rect && screen == o.screen &&
                   (!custom || customVersion == o.customVersion);
        }
    };
    // What the projection depends on (worldVersion left 0), or that and the pose.
    FrustumKey MakeProjectionKey() const;
    FrustumKey MakeFrustumKey() const;
    mutable FrustumKey frustumKey_;
    mutable Plane frustumPlanes_[6];
    // The inverse projection that viewport-to-world reads, made again when the projection changes.
    const Matrix4x4& InverseProjection() const;
    mutable FrustumKey inverseKey_;   // worldVersion 1 once cached
    mutable Matrix4x4 inverseProjection_;

public:
    // What placing points between the viewport and the world depends on: the camera's pose, its
    // view fields and the screen size. Under equal keys a viewport point lands on the same world
    // point, so a caller may keep what it placed.
    class ViewKey {
    public:
        bool operator==(const ViewKey&) const = default;

    private:
        friend class Camera;
        FrustumKey key_{};
    };
    ViewKey CurrentViewKey() const {
        ViewKey v;
        v.key_ = MakeFrustumKey();
        return v;
    }
};

}  // namespace pw
