/*
 * Turns each touch of the frame into messages to the colliders under it. LateUpdate hands the
 * touches one by one to HandleTouch, which picks a step by phase: Began casts the ray and stores a
 * Finger with its colliders, MovedOrRested finds that record again by fingerId, and Ended removes
 * it and sends the closing messages. Handlers run inside these loops and may change the list or
 * destroy a control, so the order of storing, copying and removing matters.
 */
#include "game/controls/finger_manager.h"

#include <algorithm>

#include "engine/core/app.h"
#include "engine/input/input_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_api.h"
#include "engine/render/camera.h"

namespace pw {

namespace {
constexpr float kSingleRayLength = 100.0f;  // metres, the reach of a touch outside goTrought
}

void FingerManager::Reflect(TypeBuilder<FingerManager>& t) {
    PW_FIELD(t, guiCamera);
    PW_FIELD(t, goTrought);
    PW_MESSAGE(t, MyChangeCamera);
    // A second handler under the same name, for senders whose argument is a Ref and not a raw
    // pointer.
    t.Message("MyChangeCamera", &FingerManager::MyChangeCameraRef);
}

void FingerManager::Awake() {
    // A camera set in the scene data wins over the lookup by name.
    if (guiCamera) return;
    if (GameObject* gui = GetApp().Find("Camera_gui")) guiCamera = gui->GetComponent<Camera>();
}

void FingerManager::MyChangeCamera(Camera* camera) { guiCamera = camera; }

void FingerManager::MyChangeCameraRef(const Ref<Camera>& camera) { guiCamera = camera; }

void FingerManager::LateUpdate() {
    if (!guiCamera || !guiCamera->IsActiveAndEnabled()) return;
    InputSystem* input = GetApp().GetSystem<InputSystem>();
    if (!input || input->TouchCount() == 0) return;
    for (int i = 0; i < input->TouchCount(); ++i) HandleTouch(input->GetTouch(i));
}

void FingerManager::HandleTouch(const Touch& touch) {
    switch (touch.phase) {
        case TouchPhase::Began: Began(touch); break;
        case TouchPhase::Moved:
            if (touchedSomething) MovedOrRested(touch, false);
            break;
        case TouchPhase::Stationary:
            if (touchedSomething) MovedOrRested(touch, true);
            break;
        // A cancelled touch ends like a lift, whatever the flag says: a finger left in the list
        // would keep its button held (a fire button would keep firing).
        case TouchPhase::Ended:
        case TouchPhase::Canceled: Ended(touch); break;
    }
}

// Stores the receiver before the call, so a handler that reads `to` finds itself there. After a
// control's message and the dispatcher's copy, `to` is the dispatcher's own object; storedTo still
// names the control.
void FingerManager::Send(GameObject& target, MessageId name, const Touch& touch) {
    to = &target;
    target.SendMessage(name, touch);
}

void FingerManager::Began(const Touch& touch) {
    Finger finger;
    finger.touch = touch;
    to = nullptr;
    touchedSomething = false;
    // Checked again although LateUpdate has done so: a handler run for an earlier touch of the
    // same frame may have replaced the camera with null. The touch then leaves no record.
    if (!guiCamera) return;
    ray = guiCamera->ScreenPointToRay({touch.position.x, touch.position.y, 0});
    auto began = [&](const RaycastHit& h) {
        if (!h.collider) return;
        finger.colliders.emplace_back(h.collider);
        GameObject& target = h.collider->GetGameObject();
        storedTo = &target;
        Send(target, "FingerBegin", touch);
        Send(GetGameObject(), "FingerBegin", touch);
    };
    if (goTrought) {
        hits = Physics::RaycastAll(ray.origin, ray.direction);
        for (const RaycastHit& h : hits) began(h);
    } else if (Physics::Raycast(ray.origin, ray.direction, hit, kSingleRayLength)) {
        touchedSomething = true;
        began(hit);
    }
    // Stored after the messages, so a "FingerBegin" handler sees the list without this finger. A
    // touch that hit nothing is stored too, with no colliders.
    fingers.push_back(std::move(finger));
}

void FingerManager::MovedOrRested(const Touch& touch, bool rested) {
    const MessageId name = rested ? MessageId("FingerStatic") : MessageId("FingerMove");
    // Indexed, with the size read again on each pass, because a handler may shrink the list while
    // the loop runs.
    for (size_t f = 0; f < fingers.size(); ++f) {
        if (fingers[f].touch.fingerId != touch.fingerId) continue;
        fingers[f].moved = true;
        // Copied: a handler may end the finger's messages by changing the list.
        const std::vector<Ref<Collider>> colliders = fingers[f].colliders;
        for (const Ref<Collider>& c : colliders) {
            if (!c) continue;
            GameObject& target = c->GetGameObject();
            Send(target, name, touch);
            if (rested) target.SendMessage("Select", touch);
            Send(GetGameObject(), name, touch);
        }
    }
}

void FingerManager::Ended(const Touch& touch) {
    touchedSomething = false;
    if (guiCamera) {
        ray = guiCamera->ScreenPointToRay({touch.position.x, touch.position.y, 0});
        hits = Physics::RaycastAll(ray.origin, ray.direction);
    } else {
        // Without a ray, hits left from an earlier touch would be counted below as hits of this
        // one.
        hits.clear();
    }
    for (size_t f = 0; f < fingers.size();) {
        if (fingers[f].touch.fingerId != touch.fingerId) {
            ++f;
            continue;
        }
        const std::vector<Ref<Collider>> colliders = std::move(fingers[f].colliders);
        // Removed first (the last finger moves into this slot, which is examined again), so a
        // handler that reads the list sees it without this finger.
        fingers[f] = std::move(fingers.back());
        fingers.pop_back();
        for (const Ref<Collider>& c : colliders) {
            if (!c) continue;
            GameObject& target = c->GetGameObject();
            int times = 0;
            for (const RaycastHit& h : hits) times += h.collider == c.Get();
            // One pair of messages for each time the lifting ray hits this collider, but at least
            // one. A finger that slid off the control counts 0 and still sends one pair; a
            // collider found twice in hits sends two.
            for (int n = 0; n < std::max(times, 1); ++n) {
                // An earlier "FingerEnd" may have destroyed the control, which ends the repeats.
                if (!c) break;
                Send(target, "FingerEnd", touch);
                Send(GetGameObject(), "FingerEnd", touch);
            }
        }
    }
}

}  // namespace pw
