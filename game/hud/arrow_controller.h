// ArrowController: the objective arrow, a 3D arrow that turns smoothly toward the current target.
// It hides while the game is paused (time scale below 0.1), while it has no target and, with the
// minimum distance in use, while the aircraft's arrow is nearer the target than `min_distance`
// (exactly at the distance nothing changes). Its renderer starts off; the HUD drives it through
// MyUpdate late in each frame once MainGui.SetupArrow has shown it. The game modes set its target.
//
// Guarantees: the turn is a spherical interpolation by frame time x `damping` of scaled time, so a
// target straight behind is reached over several frames, never at once (with the VR switch on it
// faces the target at once). A target at the arrow's own position leaves the rotation as it is.
#pragma once

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class Renderer;

class ArrowController final : public Behaviour {
public:
    Ref<Transform> target;        // set by the game modes
    float damping = 6;            // turn rate factor
    Ref<Renderer> arrow_mesh;     // the first renderer on the arrow or below, taken at creation
    bool enable_min_distance = false;
    float min_distance = 0;       // metres
    float dist = 0;               // metres; written each frame while enable_min_distance is set

    static void Reflect(TypeBuilder<ArrowController>& t);
    // The scene's arrow; when none is recorded, the scene is searched for one (shown or hidden).
    static ArrowController* Instance();

    void Awake() override;

    void SetTarget(Transform* trgt);
    void SetupMinimumDistance(float dst);
    void MyUpdate();
    void DisableRenderer();
    void EnableRender();
    // The arrow switched its renderer off itself.
    bool RenderDisabled() const { return disable_render_; }

private:
    Quaternion rotation_;
    bool disable_render_ = false;
    Ref<Transform> thisTransform_;
};

}  // namespace pw
