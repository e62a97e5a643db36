// AirstripManager (stand-in): the map's landing strips, in list order (a strip's `id` is its
// index), and the object that hears "Landed" with the strip index (`gameModeObj`).
// SetStartPosition places a vehicle on a strip's take-off spot; an out-of-range strip falls back
// to strip 0, an out-of-range spot or no vehicle logs and moves nothing. The landing reports, the
// runway-operations button and the level-of-detail areas come with the full strip manager.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/type_registry.h"
#include "game/flight/landing_strip.h"

namespace pw {

class AirstripManager : public Behaviour {
public:
    std::vector<Ref<LandingStrip>> airstrips;
    Ref<GameObject> gameModeObj;  // hears "Landed" with the strip index

    static void Reflect(TypeBuilder<AirstripManager>& t) {
        PW_FIELD(t, airstrips);
        PW_FIELD(t, gameModeObj);
    }

    void Awake() override {
        for (size_t i = 0; i < airstrips.size(); ++i)
            if (airstrips[i]) airstrips[i]->id = int(i);
    }

    void SetStartPosition(int strip, int pos, GameObject* vehicle, bool canChange) {
        Log::Info("AirstripManager: SetStartPosition(" + std::to_string(strip) + ", " + std::to_string(pos) + ", " +
                  (canChange ? "true" : "false") + ")");
        if (airstrips.empty()) {
            Log::Error("AirstripManager: no strips");
            return;
        }
        if (strip < 0 || strip >= int(airstrips.size()) || !airstrips[size_t(strip)]) strip = 0;
        LandingStrip* s = airstrips[size_t(strip)].Get();
        if (!s || !vehicle || pos < 0 || pos >= int(s->start_pos.size()) || !s->start_pos[size_t(pos)]) {
            Log::Error("AirstripManager: start position " + std::to_string(pos) + " of strip " + std::to_string(strip) +
                       " is out of range, or no vehicle");
            return;
        }
        Transform& spot = *s->start_pos[size_t(pos)];
        vehicle->GetTransform().SetPositionAndRotation(spot.Position(), spot.Rotation());
        if (auto* rb = vehicle->GetComponent<Rigidbody>()) {
            rb->SetVelocity(Vector3{});
            rb->SetAngularVelocity(Vector3{});
        }
    }
};

}  // namespace pw
