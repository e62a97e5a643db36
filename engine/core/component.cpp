/*
 * Passes a component's requests on to its game object, and its coroutines to the App's scheduler.
 * The object pointer is null until the object attaches the component, so a constructor must not
 * call these methods; SetEnabled alone returns before using it, while awoken_ is false.
 */
#include "engine/core/app.h"

namespace pw {

Component::Component() = default;
Component::~Component() = default;

Transform& Component::GetTransform() const { return gameObject_->GetTransform(); }
App& Component::GetApp() const { return gameObject_->GetApp(); }
const std::string& Component::Name() const { return gameObject_->name; }

bool Component::IsActiveAndEnabled() const {
    return !IsDestroyed() && IsEnabled() && gameObject_->ActiveInHierarchy();
}

bool Component::CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }

RoutineHandle Component::StartCoroutine(Routine routine) {
    // A finished routine yields 0 without an error, even on an inactive object; StopCoroutine
    // ignores a 0 handle.
    if (routine.Done()) return 0;
    if (IsDestroyed() || !gameObject_->ActiveInHierarchy()) {
        Log::Error("Coroutine couldn't be started because the game object '" + gameObject_->name +
                   "' is inactive");
        return 0;
    }
    App& app = GetApp();
    return app.Routines().Start(this, std::move(routine), app.Clock());
}

void Component::StopCoroutine(RoutineHandle handle) {
    if (handle) GetApp().Routines().Stop(handle);
}

void Component::StopAllCoroutines() { GetApp().Routines().StopAllFor(this); }

bool Component::SendMessage(MessageId name, MessageRequire require) { return gameObject_->SendMessage(name, require); }
void Component::BroadcastMessage(MessageId name, MessageRequire require) { gameObject_->BroadcastMessage(name, require); }

void Behaviour::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Before Awake only the flag changes and the App is not told.
    if (IsDestroyed() || !awoken_) return;
    App& app = GetApp();
    if (on && GetGameObject().ActiveInHierarchy()) app.EnableComponent(*this);
    if (!on) app.DisableComponent(*this);
}

}  // namespace pw
