// FixedCamera: the fixed view (single instance). Standing where the main camera controller has put
// it, it turns towards its target each late step (spherical interpolation by frame time times
// `damping`) and zooms by distance: the widest view at `min_dist` and nearer, the narrowest at
// `max_dist` and farther, linear between. The rocket launch widens the range (SetDist) and puts it
// back (RestoreDist).
//
// Guarantees: a zero range (min_dist == max_dist) never divides by zero: inside it the view is the
// widest one.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class Camera;

class FixedCamera : public Behaviour {
public:
    static FixedCamera* Instance();

    Ref<Transform> target;
    float damping = 6;
    bool smooth = true;
    int cameraMode = 0;               // the rig works only at 0 or below
    float target_distance = 0;
    float min_dist = 10, max_dist = 60;
    float max_field_of_view = 60, min_field_of_view = 20;
    int mainField = 30;
    Ref<Camera> skyCamera;
    std::vector<Ref<Camera>> otherCameras;
    float dist = 0;
    Quaternion rotation = Quaternion::Identity();
    float w_fow = 0;
    float fow_diff = 0;
    float dist_diff = 0;
    float dist_norm = 0;
    float rec_minDist = 0, rec_maxDist = 0;

    static void Reflect(TypeBuilder<FixedCamera>& t);
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    void SetDist(float min, float max);
    void RestoreDist();
    void ProHeli() { mainField = 40; }
    // The field of view for a distance to the target, by the current range.
    float FieldOfViewAt(float d);
};

}  // namespace pw
