/*
 * Wraps the scene's strip manager, found once by Setup, and turns each call into a harmless no-op
 * or an empty answer when there is none.
 */
#include "game/modes/route_strips.h"

#include "engine/core/app.h"
#include "game/flight/airstrip_manager.h"

namespace pw {

void RouteStrips::Setup(App& app) {
    manager_ = app.FindObjectOfType<AirstripManager>();
    if (!manager_) Log::Error("RouteStrips: the scene has no AirstripManager; no strips");
}

int RouteStrips::Count() const { return manager_ ? int(manager_->airstrips.size()) : 0; }

Transform* RouteStrips::Target(int id) const {
    // Count is 0 without a manager, so passing this test also proves manager_ is set for the next
    // line.
    if (!Valid(id)) return nullptr;
    LandingStrip* strip = manager_->airstrips[size_t(id)].Get();
    // A strip entry can be null or have no spots, even at a valid index.
    if (!strip || strip->start_pos.empty()) return nullptr;
    return strip->start_pos[0].Get();
}

void RouteStrips::RegisterMode(GameObject& modeObj) {
    if (manager_) manager_->gameModeObj = &modeObj;
}

void RouteStrips::SetStartPosition(int strip, int pos, GameObject* vehicle, bool canChange) {
    if (manager_) manager_->SetStartPosition(strip, pos, vehicle, canChange);
}

}  // namespace pw
