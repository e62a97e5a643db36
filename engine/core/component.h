// Component and Behaviour: the units of game logic that the engine calls.
// Callbacks, in their pinned order: Awake (on creation, or on the first activation of an inactive
// object), OnEnable, Start (before the component's first frame or physics step), then each frame
// FixedUpdate (per physics step), Update, LateUpdate; OnDisable, OnDestroy. Physics, visibility and
// pointer callbacks come from the systems that detect them. A component that does not override a
// callback is never called for it: the engine keeps one list per callback and learns at creation
// which ones the type overrides (so overriding callbacks must be public).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/object.h"
#include "engine/messages/message.h"
#include "engine/routines/routine.h"

namespace pw {

class App;
class GameObject;
class Transform;
class Collider;
struct Collision;
struct TypeInfo;

enum CallbackBits : uint32_t {
    kCbUpdate = 1u << 0,
    kCbLateUpdate = 1u << 1,
    kCbFixedUpdate = 1u << 2,
    kCbStart = 1u << 3,
    kCbTrigger = 1u << 4,     // any of the trigger enter, stay and exit callbacks
    kCbCollision = 1u << 5,   // any of the collision enter, stay and exit callbacks
    kCbVisibility = 1u << 6,  // OnBecameVisible or OnBecameInvisible
};

class Component : public Object {
public:
    Component();
    ~Component() override;

    GameObject& GetGameObject() const { return *gameObject_; }
    Transform& GetTransform() const;
    App& GetApp() const;
    const std::string& Name() const override;
    const TypeInfo* Type() const { return type_; }

    // Behaviour overrides; plain components are always enabled.
    virtual bool IsEnabled() const { return true; }
    // Enabled and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const;

    // ---- callbacks ----
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerStay(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}
    virtual void OnCollisionEnter(const Collision& c) {}
    virtual void OnCollisionStay(const Collision& c) {}
    virtual void OnCollisionExit(const Collision& c) {}
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}
    virtual void OnPointerDown() {}
    virtual void OnPointerUp() {}
    virtual void OnApplicationQuit() {}
    virtual void OnApplicationPause(bool paused) {}

    // ---- routines (stopped when this component is destroyed or its object deactivated) ----
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    // ---- messages (forwarded to the object) ----
    bool SendMessage(MessageId name, MessageRequire require = MessageRequire::Optional);
    template <class A>
    bool SendMessage(MessageId name, const A& value, MessageRequire require = MessageRequire::Optional);
    void BroadcastMessage(MessageId name, MessageRequire require = MessageRequire::Optional);
    template <class A>
    void BroadcastMessage(MessageId name, const A& value, MessageRequire require = MessageRequire::Optional);

    // ---- component look-up (forwarded to the object) ----
    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    bool CompareTag(std::string_view tag) const;

    // Engine bookkeeping.
    uint32_t callbacks_ = 0;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool pendingStart_ = false;
    bool destroyQueued_ = false;

private:
    friend class GameObject;
    friend class App;
    friend class RoutineScheduler;
    GameObject* gameObject_ = nullptr;
    const TypeInfo* type_ = nullptr;
    uint32_t routineCount_ = 0;              // live routines this component owns
    size_t routineIndex_ = 0;                // the scheduler's slot of its latest one (a hint)
    int32_t listSlot_[4] = {-1, -1, -1, -1};  // index in the App's per-callback lists, -1: none
};

class Behaviour : public Component {
public:
    bool IsEnabled() const override { return enabled_; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on);

private:
    bool enabled_ = true;
};

// Which per-frame, contact and visibility callbacks a type overrides, known at compile time.
template <class T>
constexpr uint32_t CallbackMaskOf() {
    uint32_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) m |= kCbUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) m |= kCbLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) m |= kCbFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::Start), void (Component::*)()>) m |= kCbStart;
    using TriggerFn = void (Component::*)(Collider&);
    using CollisionFn = void (Component::*)(const Collision&);
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), TriggerFn> ||
                  !std::is_same_v<decltype(&T::OnTriggerStay), TriggerFn> ||
                  !std::is_same_v<decltype(&T::OnTriggerExit), TriggerFn>)
        m |= kCbTrigger;
    if constexpr (!std::is_same_v<decltype(&T::OnCollisionEnter), CollisionFn> ||
                  !std::is_same_v<decltype(&T::OnCollisionStay), CollisionFn> ||
                  !std::is_same_v<decltype(&T::OnCollisionExit), CollisionFn>)
        m |= kCbCollision;
    if constexpr (!std::is_same_v<decltype(&T::OnBecameVisible), void (Component::*)()> ||
                  !std::is_same_v<decltype(&T::OnBecameInvisible), void (Component::*)()>)
        m |= kCbVisibility;
    return m;
}

}  // namespace pw
