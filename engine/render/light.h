// Light: a light source's settings (state only headless; a drawing backend lights with them).
// Config fields are public and read at use time.
#pragma once

#include "engine/core/game_object.h"
#include "engine/math/math.h"

namespace pw {

enum class LightType { Spot, Directional, Point, Area };
enum class LightShadows { None, Hard, Soft };

class Light final : public Behaviour {
public:
    LightType type = LightType::Point;
    Color color = Color::White();
    float intensity = 1.0f;
    float range = 10.0f;       // metres (point and spot)
    float spotAngle = 30.0f;   // degrees, the full cone
    LightShadows shadows = LightShadows::None;
    float shadowStrength = 1.0f;
    LayerMask cullingMask = LayerMask::All();

    static void Reflect(TypeBuilder<Light>& t) {
        PW_FIELD(t, type);
        PW_FIELD(t, color);
        PW_FIELD(t, intensity);
        PW_FIELD(t, range);
        PW_FIELD(t, spotAngle);
        PW_FIELD(t, shadows);
        PW_FIELD(t, shadowStrength);
        PW_FIELD(t, cullingMask);
    }

    void Awake() override;  // joins the RenderSystem's list (render_system.cpp)
};

}  // namespace pw
