/*
 * Places the vehicle on the take-off spots of a map's strips and keeps track of the current strip.
 * SetStartPosition and Landed make a strip current by taking over its counters and spots;
 * ChangeTakeOffPos then steps through those spots. Both placement routes end in MovePlane, which
 * needs the vehicle that SetStartPosition stored. The operations button is shown and hidden along
 * the way.
 */
#include "game/flight/airstrip_manager.h"

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "game/common/my_set_active_recursively.h"
#include "game/flight/flight_scene.h"
#include "game/flight/plane_controller.h"

namespace pw {

void AirstripManager::Reflect(TypeBuilder<AirstripManager>& t) {
    PW_FIELD(t, airstrips);
    PW_FIELD(t, starting_airstrip);
    PW_FIELD(t, sceneController);
    PW_FIELD(t, ops_button);
    PW_FIELD(t, gameModeObj);
    PW_FIELD(t, airstripMapSetup);
    PW_MESSAGE(t, ChangeTakeOffPos);
}

AirstripManager* AirstripManager::Instance() { return InstanceOf<AirstripManager>(); }

void AirstripManager::Awake() {
    GetApp().Instances().Set(this);
    if (!sceneController) sceneController = dynamic_cast<Behaviour*>(FindFlightScene(GetApp()));
}

// Overwrites the authored ids with the list index. An empty entry still uses up its index, so the
// ids after it keep matching their place in the list.
void AirstripManager::Start() {
    FindOpsButton();
    for (size_t i = 0; i < airstrips.size(); ++i)
        if (airstrips[i]) airstrips[i]->id = int(i);
}

// Keeps the button once found. Its users call this first each time, so a button that didn't exist
// at Start can still be picked up later.
void AirstripManager::FindOpsButton() {
    if (ops_button) return;
    // The HUD's button starts hidden, where a search of the active objects cannot see it.
    App& app = GetApp();
    ops_button = app.Find("Land_op_button");
    if (!ops_button)
        for (GameObject* g : app.AllSceneObjects(true))
            if (g->name == "Land_op_button") {
                ops_button = g;
                break;
            }
}

int AirstripManager::ValidStrip(int airS) const {
    // Must come first: falling back to strip 0 in an empty list would index past its end.
    if (airstrips.empty()) return -1;
    return airS >= 0 && airS < int(airstrips.size()) ? airS : 0;
}

void AirstripManager::ReadyLodAreas(int strip) {
    const LandingStrip* s = strip >= 0 ? airstrips[size_t(strip)].Get() : nullptr;
    if (!s) return;
    // Looked up again here in case the flight scene wasn't there yet at Awake.
    if (!sceneController) sceneController = dynamic_cast<Behaviour*>(FindFlightScene(GetApp()));
    auto* scene = dynamic_cast<IFlightScene*>(sceneController.Get());
    if (scene && scene->ReadyLodAreas(s->lod_area))
        Log::Info("AirstripManager    >>>>> sceneController.lodController.FindCloseLodAreas(" +
                  std::to_string(s->lod_area) + ");<<<<<<");
}

void AirstripManager::SetStartPosition(int airS, int pos, GameObject* vehicle, bool canChange_) {
    Log::Info("AirstripManager    >>>>> SetStartPosition() <<<<<<");
    canChange = canChange_;
    int k = ValidStrip(airS);
    if (k < 0) {
        Log::Error("AirstripManager: SetStartPosition(" + std::to_string(airS) + ", " + std::to_string(pos) +
                   ") in a scene without strips; the vehicle stays where it is");
        // Leaves before the vehicle and the strip are taken over, so those of an earlier placement
        // stay current.
        return;
    }
    // A run that starts on another strip leaves strip 0, where the vehicle first stood, able to
    // count a later landing.
    if (k != 0 && airstrips[0]) airstrips[0]->landed = false;
    FindOpsButton();
    if (canChange) MySetActiveRecursively(ops_button.Get(), true);
    ReadyLodAreas(k);
    // MovePlane works on vehicleRoot, so it must be set before the call at the end.
    vehicleRoot = vehicle;
    if (LandingStrip* s = airstrips[size_t(k)].Get()) {
        actual_runway = s->runway;
        actual_runway_pos = s->start_pos;
    } else {
        // An empty strip entry clears the data of the strip before it. MovePlane then finds no
        // spot, logs its error and doesn't move the vehicle to a spot of the wrong strip.
        actual_runway = {};
        actual_runway_pos.clear();
    }
    MovePlane(pos);
}

Transform* AirstripManager::GetStartPosition(int airS, int pos) {
    int k = ValidStrip(airS);
    if (k < 0) return nullptr;
    ReadyLodAreas(k);
    LandingStrip* s = airstrips[size_t(k)].Get();
    // Unlike a bad strip index, a bad spot index isn't replaced by 0; the caller gets null and has
    // to check for it.
    if (!s || pos < 0 || pos >= int(s->start_pos.size())) return nullptr;
    return s->start_pos[size_t(pos)].Get();
}

Rigidbody* AirstripManager::VehicleBody() const {
    GameObject* v = vehicleRoot.Get();
    if (!v) return nullptr;
    if (auto* rb = v->GetComponent<Rigidbody>()) return rb;
    return v->GetComponentInChildren<Rigidbody>();
}

bool AirstripManager::RunwayOpsButtonEnabled() const {
    Rigidbody* rb = VehicleBody();
    // Without a physics body there is no speed to judge, so ChangeTakeOffPos does nothing.
    if (!rb) return false;
    // Compares squares, 15 * 15 = 225, which saves the square root; a speed of exactly 15 is
    // already too fast.
    return rb->Velocity().SqrMagnitude() < kOpsMaxSpeed * kOpsMaxSpeed;
}

void AirstripManager::MovePlane(int id) {
    Transform* spot = id >= 0 && id < int(actual_runway_pos.size()) ? actual_runway_pos[size_t(id)].Get() : nullptr;
    if (!spot || !vehicleRoot) {
        Log::Error("AirstripManager    >>>>> MOVE PLANE <<<<<< ERROR    wrong position id or no vehicleRoot ");
        return;
    }
    Rigidbody* rb = VehicleBody();
    Transform& moved = rb ? rb->GetTransform() : vehicleRoot->GetTransform();
    // Kinematic during the move, so that forces don't act on the body while it is being placed.
    if (rb) rb->isKinematic = true;
    moved.SetPositionAndRotation(spot->Position(), spot->Rotation());
    if (rb) {
        // The body gets the same pose as its transform, so that physics and scene agree on where
        // the vehicle stands.
        rb->SetPosition(spot->Position());
        rb->SetRotation(spot->Rotation());
    }
    // Set here so that ChangeTakeOffPos, which resets the plane's timer after this call, does so
    // with the new spot's rotation already in place.
    if (PlaneController* plane = PlaneController::Instance()) plane->runwayRotation = spot->Rotation();
    if (rb) {
        rb->isKinematic = false;
        // Cleared once the body is dynamic again, so the vehicle starts at rest whatever its speed
        // was before.
        rb->SetVelocity({});
        rb->SetAngularVelocity({});
    }
}

void AirstripManager::ChangeTakeOffPos() {
    if (!RunwayOpsButtonEnabled()) return;
    if (actual_runway_pos.empty()) return;  // nowhere to go: no move, no alignment
    actual_take_off_pos += 1;
    // On four spots the index runs 1, 2, 3, 0, 1. The test is >= because the index is kept when
    // another strip becomes current: coming from spot 3 to a strip with two spots, 4 wraps to 0.
    if (actual_take_off_pos >= int(actual_runway_pos.size())) actual_take_off_pos = 0;
    MovePlane(actual_take_off_pos);
    if (PlaneController* plane = PlaneController::Instance()) plane->ResetKinematicTimer();
}

// Makes the given strip the current one, so the next ChangeTakeOffPos moves the vehicle among the
// spots of the strip it landed on. The spot index isn't changed here.
void AirstripManager::Landed(const RunwayInfo& runway, const std::vector<Ref<Transform>>& pos, int id) {
    actual_runway = runway;
    actual_runway_pos = pos;
    if (gameModeObj) gameModeObj->SendMessage("Landed", id);
    FindOpsButton();
    MySetActiveRecursively(ops_button.Get(), true);
}

void AirstripManager::TakeOff() {
    FindOpsButton();
    MySetActiveRecursively(ops_button.Get(), false);
    // ChangeTakeOffPos adds one before it moves, so this is the spot before the next one, not the
    // next one itself.
    actual_take_off_pos = 1;
}

}  // namespace pw
